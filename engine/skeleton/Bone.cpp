/*
 * Turns a bone's local pose into the 2x2 matrix and offset that place it in skeleton space.
 * setToSetupPose refills the local pose from the bone data, and updateWorldTransform combines that
 * pose with the parent's finished matrix, so a parent has to be updated before its children. The
 * getters read rotation and scale back out of the last computed matrix and do not see later
 * changes to the local pose.
 */
#include "engine/skeleton/Bone.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kDegRad = static_cast<float>(M_PI) / 180.0f;
}

void Bone::setToSetupPose() {
    x = _data->x;
    y = _data->y;
    rotation = _data->rotation;
    scaleX = _data->scaleX;
    scaleY = _data->scaleY;
    shearX = _data->shearX;
    shearY = _data->shearY;
}

void Bone::updateWorldTransform(float skeletonX, float skeletonY, float ssx, float ssy) {
    // The matrix columns are the bone's x and y axes, and each shear turns just its own axis.
    // Rotation 0 without shear gives la = scaleX, ld = scaleY and lb, lc about 0.
    const float rx = (rotation + shearX) * kDegRad;
    const float ry = (rotation + 90 + shearY) * kDegRad;
    const float la = std::cos(rx) * scaleX, lb = std::cos(ry) * scaleY;
    const float lc = std::sin(rx) * scaleX, ld = std::sin(ry) * scaleY;

    if (!_parent) {
        a = ssx * la;
        b = ssx * lb;
        c = ssy * lc;
        d = ssy * ld;
        worldX = ssx * x + skeletonX;
        worldY = ssy * y + skeletonY;
        return;
    }

    const Bone& p = *_parent;
    // The position uses the parent's full matrix in every mode; the modes below change only the
    // axes.
    worldX = p.a * x + p.b * y + p.worldX;
    worldY = p.c * x + p.d * y + p.worldY;

    float pa = p.a, pb = p.b, pc = p.c, pd = p.d;
    if (_data->transformMode != TransformMode::Normal) {
        // Work without the skeleton's own flip/scale, drop what the mode says,
        // then put the skeleton's scale back on top.
        const float isx = ssx != 0 ? 1 / ssx : 0, isy = ssy != 0 ? 1 / ssy : 0;
        pa *= isx;
        pb *= isx;
        pc *= isy;
        pd *= isy;
        switch (_data->transformMode) {
            case TransformMode::OnlyTranslation:
                pa = 1, pb = 0, pc = 0, pd = 1;
                break;
            case TransformMode::NoRotationOrReflection: {
                // Upper-triangular part of the parent (its scale and shear, rotation removed).
                const float sx = std::sqrt(pa * pa + pc * pc);
                if (sx > 1e-5f) {
                    // A parent turned 90 degrees with scales 2 and 3 has pa 0, pb -3, pc 2, pd 0:
                    // sx is 2, det 6 and k 0, leaving pa 2 and pd 3. The absolute value drops a
                    // reflection.
                    const float det = pa * pd - pb * pc;
                    const float k = (pa * pb + pc * pd) / sx;
                    pa = sx, pb = k, pc = 0, pd = std::fabs(det) / sx;
                } else {
                    const float sy = std::sqrt(pb * pb + pd * pd);
                    pa = 0, pb = 0, pc = 0, pd = sy;
                }
                break;
            }
            case TransformMode::NoScale:
            case TransformMode::NoScaleOrReflection: {
                // The parent's rotation only: an orthonormal frame along its x axis.
                const float len = std::sqrt(pa * pa + pc * pc);
                float ux = 1, uy = 0;
                if (len > 1e-5f) ux = pa / len, uy = pc / len;
                // A negative determinant means the parent mirrors; only NoScale keeps that, by
                // negating the y axis.
                const bool reflect =
                    _data->transformMode == TransformMode::NoScale && (pa * pd - pb * pc) < 0;
                pa = ux, pc = uy;
                pb = reflect ? uy : -uy;
                pd = reflect ? -ux : ux;
                break;
            }
            case TransformMode::Normal:
                break;
        }
        pa *= ssx;
        pb *= ssx;
        pc *= ssy;
        pd *= ssy;
    }
    a = pa * la + pb * lc;
    b = pa * lb + pb * ld;
    c = pc * la + pd * lc;
    d = pc * lb + pd * ld;
}

// Angle of the world x axis, within -180 to 180 degrees.
float Bone::getWorldRotationX() const {
    return std::atan2(c, a) / kDegRad;
}
float Bone::getWorldScaleX() const {
    return std::sqrt(a * a + c * c);
}
float Bone::getWorldScaleY() const {
    return std::sqrt(b * b + d * d);
}

}  // namespace engine
