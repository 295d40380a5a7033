/*
 * Fills triangles row by row into a caller's ARGB buffer. drawTriangles checks the indices and
 * hands each triangle on to be snapped to a 1/16 pixel grid, where integer edge functions give the
 * run of covered pixels in a row. A triangle of one colour sends its runs to flatSpan, which picks
 * a loop compiled for the blend mode and the kind of sampling; one with differing vertex colours
 * is interpolated pixel by pixel. Texture coordinates travel as 1/256 texel between these stages.
 * setTarget must come before setClip, because it resets the clip.
 */
#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kSubBits = 4;  // 1/16 pixel
constexpr int kSub = 1 << kSubBits;

// Rounded a * b / 255 without a division, for inputs from 0 to 255. For 255 * 255: t = 65153, t >>
// 8 = 254, and 65407 >> 8 = 255, so full times full stays full.
inline uint32_t mul255(uint32_t a, uint32_t b) {
    uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Bilinear (or nearest) sample at texel coordinates scaled by 256, clamped to the edges.
inline __attribute__((always_inline)) uint32_t sample(const RasterTexture& t, int32_t u256, int32_t v256) {
    if (!t.bilinear) {
        int x = std::clamp(u256 >> 8, 0, t.width - 1), y = std::clamp(v256 >> 8, 0, t.height - 1);
        return t.pixels[size_t(y) * t.width + x];
    }
    // Texel centres lie at half texels, so half a texel is taken off before splitting into index
    // and fraction. At u256 = 384 (1.5 texels) this leaves 256: x0 = 1 and fx = 0, which is texel
    // 1 unmixed. At u256 = 0, x0 is -1 and the clamp below makes both columns 0.
    u256 -= 128;
    v256 -= 128;
    int x0 = u256 >> 8, y0 = v256 >> 8;
    uint32_t fx = uint32_t(u256 & 255), fy = uint32_t(v256 & 255);
    int x1 = x0 + 1, y1 = y0 + 1;
    if (x0 < 0 || y0 < 0 || x1 >= t.width || y1 >= t.height) {
        // At the picture's edge: clamp (the common interior case skips this).
        x1 = std::clamp(x1, 0, t.width - 1);
        y1 = std::clamp(y1, 0, t.height - 1);
        x0 = std::clamp(x0, 0, t.width - 1);
        y0 = std::clamp(y0, 0, t.height - 1);
    }
    const uint32_t* r0 = t.pixels + size_t(y0) * t.width;
    const uint32_t* r1 = t.pixels + size_t(y1) * t.width;
    uint32_t p00 = r0[x0], p10 = r0[x1], p01 = r1[x0], p11 = r1[x1];
    // Four equal texels would blend to the same value, so plain areas skip the arithmetic.
    if (p00 == p10 && p00 == p01 && p00 == p11) return p00;
    // Two channels at a time (0x00FF00FF masks).
    auto lerp2 = [](uint32_t a, uint32_t b, uint32_t f) {
        uint32_t ag = (a >> 8) & 0x00FF00FF, rb = a & 0x00FF00FF;
        uint32_t bag = (b >> 8) & 0x00FF00FF, brb = b & 0x00FF00FF;
        // The weights add up to 256, so a channel reaches at most 255 * 256 = 65280 and stays
        // inside its 16-bit lane without carrying into its neighbour.
        uint32_t ag2 = ((ag * (256 - f) + bag * f) >> 8) & 0x00FF00FF;
        uint32_t rb2 = ((rb * (256 - f) + brb * f) >> 8) & 0x00FF00FF;
        return (ag2 << 8) | rb2;
    };
    return lerp2(lerp2(p00, p10, fx), lerp2(p01, p11, fx), fy);
}

// Mixes one source pixel with straight alpha into *d. Normal also builds up the target's alpha;
// the other three modes leave it as it was. Zero source alpha changes nothing in all four modes,
// which lets callers skip such pixels early.
inline __attribute__((always_inline)) void blendPixel(uint32_t* d, uint32_t sr, uint32_t sg, uint32_t sb, uint32_t sa, BlendMode mode) {
    if (sa == 0) return;
    uint32_t dv = *d;
    uint32_t dr = (dv >> 16) & 255, dg = (dv >> 8) & 255, db = dv & 255, da = dv >> 24;
    uint32_t r, g, b, a;
    switch (mode) {
        case BlendMode::Normal:
            if (sa == 255) {
                *d = 0xFF000000u | (sr << 16) | (sg << 8) | sb;
                return;
            }
            r = mul255(sr, sa) + mul255(dr, 255 - sa);
            g = mul255(sg, sa) + mul255(dg, 255 - sa);
            b = mul255(sb, sa) + mul255(db, 255 - sa);
            a = sa + mul255(da, 255 - sa);
            break;
        case BlendMode::Additive:
            r = std::min(255u, dr + mul255(sr, sa));
            g = std::min(255u, dg + mul255(sg, sa));
            b = std::min(255u, db + mul255(sb, sa));
            a = da;
            break;
        case BlendMode::Multiply:
            // The source colour multiplies what is below, weighted by its alpha.
            r = mul255(mul255(sr, dr), sa) + mul255(dr, 255 - sa);
            g = mul255(mul255(sg, dg), sa) + mul255(dg, 255 - sa);
            b = mul255(mul255(sb, db), sa) + mul255(db, 255 - sa);
            a = da;
            break;
        case BlendMode::Screen:
        default: {
            // Screen works on the source already weighted by its alpha: p + d * (255 - p) / 255.
            // Since p fades to 0 with the alpha, a faint source leaves the target nearly
            // unchanged.
            uint32_t pr = mul255(sr, sa), pg = mul255(sg, sa), pb = mul255(sb, sa);
            r = pr + mul255(dr, 255 - pr);
            g = pg + mul255(dg, 255 - pg);
            b = pb + mul255(db, 255 - pb);
            a = da;
            break;
        }
    }
    *d = (std::min(255u, a) << 24) | (std::min(255u, r) << 16) | (std::min(255u, g) << 8) | std::min(255u, b);
}


// What a run of pixels of one flat-coloured triangle needs.
struct SpanSetup {
    const RasterTexture* tex;
    BlendMode blend;
    bool flat;
    Color4B color;
};

// The mode is a template argument, so the choice is made when compiling and not per pixel. Normal
// gets its own packed arithmetic; the other modes go through blendPixel with a constant mode.
template <BlendMode M>
inline __attribute__((always_inline)) void blendFixed(uint32_t* d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if constexpr (M == BlendMode::Normal) {
        // Two channels per multiply: (red, blue) and (alpha, green) in 0x00FF00FF lanes.
        if (a == 0) return;
        if (a == 255) {
            *d = 0xFF000000u | (r << 16) | (g << 8) | b;
            return;
        }
        uint32_t dv = *d, ia = 255 - a;
        // The alpha lane of the source holds 255, not a, because the lane is multiplied by a
        // below. That yields a + da * (255 - a) / 255, the same alpha rule as blendPixel.
        uint32_t srb = (r << 16) | b, sag = (255u << 16) | g;
        uint32_t drb = dv & 0x00FF00FF, dag = (dv >> 8) & 0x00FF00FF;
        // Since a + ia = 255, a lane holds at most 255 * 255 + 128 = 65153 and cannot spill into
        // the other. The next steps are mul255's rounding done on both lanes at once, so the sum
        // is rounded once instead of per product.
        uint32_t rb = srb * a + drb * ia + 0x00800080;
        uint32_t ag = sag * a + dag * ia + 0x00800080;
        rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
        ag = ((ag + ((ag >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
        *d = (ag << 8) | rb;
    } else {
        blendPixel(d, r, g, b, a, M);
    }
}

// One row of a flat-coloured triangle; the hot loop of every sprite and label.
template <BlendMode M, bool Textured, bool Bilinear>
void flatSpanT(const SpanSetup& sp, uint32_t* out, int n, float u, float v, float du, float dv) {
    const uint32_t cr = sp.color.r, cg = sp.color.g, cb = sp.color.b, ca = sp.color.a;
    const bool white = cr == 255 && cg == 255 && cb == 255;
    RasterTexture t{};
    if constexpr (Textured) {
        // A local copy whose bilinear flag is a compile-time constant lets the inlined sample()
        // drop the branch it does not need. It also overrides the texture's own setting when
        // flatSpanM chose nearest sampling.
        t = *sp.tex;
        t.bilinear = Bilinear;
    }
    // Texture coordinates stepped in 1/65536 texel (exact integer steps along the row).
    int32_t uf = int32_t(u * 256.f), vf = int32_t(v * 256.f);
    int32_t duf = int32_t(du * 256.f), dvf = int32_t(dv * 256.f);
    if constexpr (Textured && !Bilinear) {
        // Pixel for pixel: sample every pixel at the centre of its texel, so a
        // picture placed on a half pixel neither doubles nor drops columns.
        if (std::fabs(std::fabs(du) - 256.f) < 0.5f && std::fabs(dv) < 0.5f) {
            // A quarter-texel bias settles pictures sitting exactly on a half
            // pixel (where rounding noise would pick alternating texels).
            uf = ((uf + 0x4000) & ~0xFFFF) | 0x8000;
            vf = ((vf + 0x4000) & ~0xFFFF) | 0x8000;
            // Whole-texel steps keep the row from drifting off the texel centres; the sign keeps
            // mirrored pictures mirrored.
            duf = du > 0 ? 0x10000 : -0x10000;
            dvf = 0;
        }
    }
    for (int i = 0; i < n; ++i, uf += duf, vf += dvf) {
        uint32_t r = cr, g = cg, b = cb, a = ca;
        if constexpr (Textured) {
            uint32_t texel = sample(t, uf >> 8, vf >> 8);
            uint32_t ta = texel >> 24;
            if (ta == 0) continue;
            // mul255 by 255 changes nothing, so an opaque tint skips it, as a white one skips the
            // colour products below.
            a = ca == 255 ? ta : mul255(ca, ta);
            if (white) {
                r = (texel >> 16) & 255;
                g = (texel >> 8) & 255;
                b = texel & 255;
            } else {
                r = mul255(cr, (texel >> 16) & 255);
                g = mul255(cg, (texel >> 8) & 255);
                b = mul255(cb, texel & 255);
            }
        }
        blendFixed<M>(out + i, r, g, b, a);
    }
}

template <BlendMode M>
void flatSpanM(const SpanSetup& sp, uint32_t* out, int n, float u, float v, float du, float dv) {
    // A picture drawn pixel for pixel (not scaled or turned) needs no filtering.
    const bool oneToOne = std::fabs(std::fabs(du) - 256.f) < 0.5f && std::fabs(dv) < 0.5f;
    // Without pixels the run is filled with the plain vertex colour. Otherwise filtering is used
    // when the texture asks for it and the picture is scaled or turned.
    if (!sp.tex || !sp.tex->pixels) flatSpanT<M, false, false>(sp, out, n, u, v, du, dv);
    else if (sp.tex->bilinear && !oneToOne) flatSpanT<M, true, true>(sp, out, n, u, v, du, dv);
    else flatSpanT<M, true, false>(sp, out, n, u, v, du, dv);
}

// Turns the run-time blend mode into a template argument once per row, which keeps that test out
// of the pixel loop. u and v belong to the first pixel, du and dv are the change per pixel, in
// 1/256 texel.
void flatSpan(const SpanSetup& sp, uint32_t* out, int n, float u, float v, float du, float dv) {
    switch (sp.blend) {
        case BlendMode::Normal: flatSpanM<BlendMode::Normal>(sp, out, n, u, v, du, dv); break;
        case BlendMode::Additive: flatSpanM<BlendMode::Additive>(sp, out, n, u, v, du, dv); break;
        case BlendMode::Multiply: flatSpanM<BlendMode::Multiply>(sp, out, n, u, v, du, dv); break;
        case BlendMode::Screen: flatSpanM<BlendMode::Screen>(sp, out, n, u, v, du, dv); break;
    }
}

}  // namespace

// The pointer is kept, not the pixels, so the buffer must outlive the drawing.
void SoftwareRasterizer::setTarget(uint32_t* pixels, int width, int height, int pitch) {
    _pixels = pixels;
    _width = width;
    _height = height;
    _pitch = pitch;
    clearClip();
}

void SoftwareRasterizer::setClip(int x0, int y0, int x1, int y1) {
    _cx0 = std::clamp(x0, 0, _width);
    _cy0 = std::clamp(y0, 0, _height);
    // The far side is clamped from the near side up, so a reversed rectangle turns empty instead
    // of negative: x0 = 50, x1 = 20 gives 50 to 50, and drawTriangles then returns at once.
    _cx1 = std::clamp(x1, _cx0, _width);
    _cy1 = std::clamp(y1, _cy0, _height);
}

void SoftwareRasterizer::clearClip() {
    _cx0 = _cy0 = 0;
    _cx1 = _width;
    _cy1 = _height;
}

// Ignores the clip and covers the whole target, leaving the padding between _width and _pitch
// alone.
void SoftwareRasterizer::fill(uint32_t argb) {
    for (int y = 0; y < _height; ++y) std::fill_n(_pixels + size_t(y) * _pitch, _width, argb);
}

void SoftwareRasterizer::drawTriangles(const RasterTexture* texture, const float* xy, const RenderVertex* vertices,
                                       size_t vertexCount, const uint16_t* indices, size_t indexCount,
                                       BlendMode blend) {
    if (!_pixels || _cx0 >= _cx1 || _cy0 >= _cy1) return;
    // One or two indices left over at the end are ignored, and a triangle naming a vertex out of
    // range is skipped without stopping the rest.
    for (size_t i = 0; i + 3 <= indexCount; i += 3) {
        uint16_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        triangle(texture, xy, vertices[a], vertices[b], vertices[c], a, b, c, blend);
    }
}

void SoftwareRasterizer::triangle(const RasterTexture* tex, const float* xy, const RenderVertex& va,
                                  const RenderVertex& vb, const RenderVertex& vc, int ia, int ib, int ic,
                                  BlendMode blend) {
    // Snap to 1/16 pixel; a huge coordinate (off any screen) is dropped.
    auto snap = [](float f) -> int64_t { return int64_t(std::lround(double(f) * kSub)); };
    const float lim = 1e6f;
    // Written as a negated "less than" so that NaN fails as well. The limit also bounds the
    // snapped values to about 16 million, which keeps the edge products well within 64 bits.
    for (int k : {ia, ib, ic})
        if (!(std::fabs(xy[k * 2]) < lim && std::fabs(xy[k * 2 + 1]) < lim)) return;
    int64_t x0 = snap(xy[ia * 2]), y0 = snap(xy[ia * 2 + 1]);
    int64_t x1 = snap(xy[ib * 2]), y1 = snap(xy[ib * 2 + 1]);
    int64_t x2 = snap(xy[ic * 2]), y2 = snap(xy[ic * 2 + 1]);
    const RenderVertex* V[3] = {&va, &vb, &vc};
    // Twice the signed area in sub-pixel units. Zero means the corners lie on one line after
    // snapping; leaving here also protects the division by area further down.
    int64_t area = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
    if (area == 0) return;
    if (area < 0) {  // make the winding consistent
        std::swap(x1, x2);
        std::swap(y1, y2);
        // The vertex data must swap along with the positions, or colours and texture coordinates
        // would end up on the wrong corners.
        std::swap(V[1], V[2]);
        area = -area;
    }
    // The bounds round outwards and are inclusive, hence the - 1 on the exclusive clip sides.
    // Snapped x from 165 to 200 gives pixels 10 to 13; spanOf later trims those whose centre is
    // outside.
    int minX = int(std::max<int64_t>(_cx0, (std::min({x0, x1, x2})) >> kSubBits));
    int maxX = int(std::min<int64_t>(_cx1 - 1, (std::max({x0, x1, x2}) + kSub - 1) >> kSubBits));
    int minY = int(std::max<int64_t>(_cy0, (std::min({y0, y1, y2})) >> kSubBits));
    int maxY = int(std::min<int64_t>(_cy1 - 1, (std::max({y0, y1, y2}) + kSub - 1) >> kSubBits));
    if (minX > maxX || minY > maxY) return;

    // Edge functions E(p) = (b - a) x (p - a); inside when all are >= 0, with
    // the top-left rule (bias) so an edge shared by two triangles is filled once.
    struct Edge {
        int64_t a, b, c;
        int64_t bias;
    };
    auto makeEdge = [](int64_t ax, int64_t ay, int64_t bx, int64_t by) {
        Edge e;
        e.a = ay - by;  // dE/dx
        e.b = bx - ax;  // dE/dy
        e.c = ax * by - ay * bx;
        bool topLeft = (e.a > 0) || (e.a == 0 && e.b < 0);
        // A neighbour walks a shared edge the other way, which negates a and b, so exactly one of
        // the two gets bias 0. A pixel centre right on the edge has E = 0: it passes there and
        // fails with -1 in the other.
        e.bias = topLeft ? 0 : -1;
        return e;
    };
    // Orientation: with y down, area > 0 means counter-clockwise in math terms;
    // E for edge (v1 → v2) is positive on the side of v0.
    Edge e0 = makeEdge(x1, y1, x2, y2), e1 = makeEdge(x2, y2, x0, y0), e2 = makeEdge(x0, y0, x1, y1);
    auto eval = [](const Edge& e, int64_t px, int64_t py) { return e.a * px + e.b * py + e.c; };
    // Pixel centres in sub-pixel units.
    int64_t px0 = (int64_t(minX) << kSubBits) + kSub / 2;
    int64_t py = (int64_t(minY) << kSubBits) + kSub / 2;
    int64_t w0Row = eval(e0, px0, py), w1Row = eval(e1, px0, py), w2Row = eval(e2, px0, py);
    const int64_t stepX0 = e0.a * kSub, stepX1 = e1.a * kSub, stepX2 = e2.a * kSub;
    const int64_t stepY0 = e0.b * kSub, stepY1 = e1.b * kSub, stepY2 = e2.b * kSub;

    // The three edge values at a point add up to area, so scaled by this they become weights that
    // add up to 1. That is why the third weight and its step are derived from the other two.
    const float inv = 1.0f / float(area);
    const bool textured = tex && tex->pixels && tex->width > 0 && tex->height > 0;
    const float tw = textured ? float(tex->width) * 256.f : 0, th = textured ? float(tex->height) * 256.f : 0;
    const float u[3] = {V[0]->u * tw, V[1]->u * tw, V[2]->u * tw};
    const float v[3] = {V[0]->v * th, V[1]->v * th, V[2]->v * th};
    const bool flat = V[0]->color == V[1]->color && V[0]->color == V[2]->color;
    const Color4B c0 = V[0]->color, c1 = V[1]->color, c2 = V[2]->color;
    // With zero alpha throughout, no blend mode would change a pixel.
    if (flat && c0.a == 0) return;

    // Per-pixel steps of the interpolated values along x.
    const float a0 = float(e0.a * kSub) * inv, a1 = float(e1.a * kSub) * inv, a2 = -(a0 + a1);
    const float dudx = a0 * u[0] + a1 * u[1] + a2 * u[2];
    const float dvdx = a0 * v[0] + a1 * v[1] + a2 * v[2];

    // The first x >= minX where w + step * (x - minX) + bias >= 0 (or the last, for negative steps).
    auto spanOf = [&](int64_t w, int64_t step, int64_t bias, int& lo, int& hi) {
        int64_t need = w + bias;
        if (step == 0) {
            if (need < 0) hi = lo - 1;
            return;
        }
        if (step > 0) {
            if (need < 0) {
                int64_t k = (-need + step - 1) / step;
                lo = int(std::max<int64_t>(lo, minX + k));
            }
        } else {
            if (need < 0) {
                hi = lo - 1;
                return;
            }
            int64_t k = need / (-step);
            hi = int(std::min<int64_t>(hi, minX + k));
        }
    };

    SpanSetup sp{tex, blend, flat, c0};
    for (int y = minY; y <= maxY; ++y) {
        int lo = minX, hi = maxX;
        spanOf(w0Row, stepX0, e0.bias, lo, hi);
        spanOf(w1Row, stepX1, e1.bias, lo, hi);
        spanOf(w2Row, stepX2, e2.bias, lo, hi);
        if (lo <= hi) {
            int64_t dx = lo - minX;
            // The weights restart from exact integers on each row, so float error from stepping
            // does not build up down the triangle.
            float b0 = float(w0Row + stepX0 * dx) * inv, b1 = float(w1Row + stepX1 * dx) * inv, b2 = 1.0f - b0 - b1;
            uint32_t* row = _pixels + size_t(y) * _pitch;
            if (flat) {
                float uu = b0 * u[0] + b1 * u[1] + b2 * u[2];
                float vv = b0 * v[0] + b1 * v[1] + b2 * v[2];
                flatSpan(sp, row + lo, hi - lo + 1, uu, vv, dudx, dvdx);
            } else {
                for (int x = lo; x <= hi; ++x, b0 += a0, b1 += a1, b2 += a2) {
                    // Adding 0.5 rounds to nearest. The clamp catches weights that rounding has
                    // pushed slightly outside 0 to 1, before the conversion to unsigned.
                    uint32_t r = uint32_t(std::clamp(b0 * c0.r + b1 * c1.r + b2 * c2.r + 0.5f, 0.f, 255.f));
                    uint32_t g = uint32_t(std::clamp(b0 * c0.g + b1 * c1.g + b2 * c2.g + 0.5f, 0.f, 255.f));
                    uint32_t b = uint32_t(std::clamp(b0 * c0.b + b1 * c1.b + b2 * c2.b + 0.5f, 0.f, 255.f));
                    uint32_t a = uint32_t(std::clamp(b0 * c0.a + b1 * c1.a + b2 * c2.a + 0.5f, 0.f, 255.f));
                    if (textured) {
                        uint32_t t = sample(*tex, int32_t(b0 * u[0] + b1 * u[1] + b2 * u[2]),
                                            int32_t(b0 * v[0] + b1 * v[1] + b2 * v[2]));
                        a = mul255(a, t >> 24);
                        r = mul255(r, (t >> 16) & 255);
                        g = mul255(g, (t >> 8) & 255);
                        b = mul255(b, t & 255);
                    }
                    blendPixel(row + x, r, g, b, a, blend);
                }
            }
        }
        // These advance on empty rows too, since the values must match the next y.
        w0Row += stepY0;
        w1Row += stepY1;
        w2Row += stepY2;
    }
}

}  // namespace engine
