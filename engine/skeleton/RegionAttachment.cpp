/*
 * Places a textured rectangle in two stages. update works out the four corners in bone space and
 * their page coordinates, and has to run again after the placement, size or region changes.
 * computeWorldVertices reads only the stored corners and the bone's current world matrix, so the
 * bone must be updated first.
 */
#include "engine/skeleton/RegionAttachment.h"

#include <cmath>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Bone.h"

namespace engine {

void RegionAttachment::update(const AtlasRegion* atlasRegion, int pageWidth, int pageHeight) {
    region = atlasRegion;
    // Picture space: the original (unstripped) picture maps onto width x height
    // centred on the attachment's origin. A stripped region covers only its
    // packed part, so the quad shrinks by the stripped margins.
    float origW = width, origH = height, packedX = 0, packedY = 0, packedW = width, packedH = height;
    if (region && region->originalWidth > 0 && region->originalHeight > 0) {
        origW = static_cast<float>(region->originalWidth);
        origH = static_cast<float>(region->originalHeight);
        packedX = static_cast<float>(region->offsetX);
        packedY = static_cast<float>(region->offsetY);
        packedW = static_cast<float>(region->width);
        packedH = static_cast<float>(region->height);
    }
    // Scale from picture pixels to bone units. A zero size collapses the quad instead of dividing
    // by zero.
    float sx = origW > 0 ? width / origW * scaleX : 0;
    float sy = origH > 0 ? height / origH * scaleY : 0;
    // With width 50, an original width of 100, offsetX 10, a packed width of 60 and scaleX 1, sx
    // is 0.5, left is (-50 + 10) * 0.5 = -20 and right is 10.
    float left = (-origW / 2 + packedX) * sx;
    float bottom = (-origH / 2 + packedY) * sy;
    float right = left + packedW * sx;
    float top = bottom + packedH * sy;

    float rad = rotation * static_cast<float>(M_PI) / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    // Scale is already in lx and ly; rotation comes next and x, y last, so the quad turns about
    // its own origin.
    auto place = [&](int corner, float lx, float ly) {
        offsets[corner * 2] = lx * c - ly * s + x;
        offsets[corner * 2 + 1] = lx * s + ly * c + y;
    };
    place(BottomLeft, left, bottom);
    place(TopLeft, left, top);
    place(TopRight, right, top);
    place(BottomRight, right, bottom);

    if (!region) {
        for (float& u : uvs) u = 0;
        return;
    }
    // The same corners in pixels of the original picture from its top-left.
    float l = static_cast<float>(region->offsetX), r = l + region->width;
    // offsetY counts from the bottom but pageUV wants pixels from the top: original height 100,
    // offsetY 10 and height 60 give b = 90 and t = 30.
    float b = static_cast<float>(region->originalHeight - region->offsetY), t = b - region->height;
    // The pairs follow the Corner order, so each UV belongs to the offset with the same index.
    region->pageUV(l, b, pageWidth, pageHeight, uvs[0], uvs[1]);
    region->pageUV(l, t, pageWidth, pageHeight, uvs[2], uvs[3]);
    region->pageUV(r, t, pageWidth, pageHeight, uvs[4], uvs[5]);
    region->pageUV(r, b, pageWidth, pageHeight, uvs[6], uvs[7]);
}

// The buffer needs 3 * stride + 2 floats, which is 8 for the default stride.
void RegionAttachment::computeWorldVertices(const Bone& bone, float* out, int stride) const {
    for (int i = 0; i < 4; ++i) {
        float ox = offsets[i * 2], oy = offsets[i * 2 + 1];
        out[i * stride] = bone.a * ox + bone.b * oy + bone.worldX;
        out[i * stride + 1] = bone.c * ox + bone.d * oy + bone.worldY;
    }
}

}  // namespace engine
