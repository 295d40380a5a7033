/*
 * Turns the drawn pieces of each item into one 96-pixel icon. piecesOf names the atlas regions of
 * an item in paint order, the builder supplies the picture and box of each, and inkBox narrows the
 * boxes to visible pixels so that their union sets scale and centre. The pieces are then painted
 * in the same order, tinted for two item types, and written to the output folder. The items must
 * have been drawn into the builder beforehand, because an item with no region to show counts as a
 * failure.
 */
#include "Thumbnails.h"

#include "ImageWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace skel {

namespace {

// Starts from type and sex alone, without asking the builder, so a list may name regions that were
// never drawn; the caller skips those. The order is back to front. A type not listed here gives an
// empty list.
std::vector<std::string> piecesOf(const ItemArt& it) {
    std::vector<std::string> v;
    auto add = [&](const std::string& prefix, std::initializer_list<const char*> suffixes) {
        for (const char* s : suffixes) v.push_back(prefix + it.art + s);
    };
    bool male = it.sex == "male";
    if (male) {
        if (it.type == "HAIR") v.push_back("hair/" + it.art);
        if (it.type == "COAT")
            add("cloth/", {"/Cloth_body_up", "/Cloth_body_down", "/Cloth_hand_L1", "/Cloth_hand_L2",
                           "/Cloth_hand_R1", "/Cloth_hand_R2"});
        if (it.type == "PANT") add("Leg/", {"/Body_as", "/Leg_L1", "/Leg_L2", "/Leg_R1", "/Leg_R2"});
        if (it.type == "SHOES") add("giay/", {"_L", "_R"});
        // Male and female items share type names such as HAIR but not region paths, so falling
        // through would add female paths for a male item.
        return v;
    }
    if (it.type == "COAT" || it.type == "DRESS")
        add("cloth/", {"/C_body_back", "/C_hand_R1", "/C_hand_R2", "/C_leg_R2", "/C_leg_L2", "/C_leg_R1",
                       "/C_leg_L1", "/C_body_as", "/C_body_top", "/C_body_bot", "/C_hand_L1", "/C_hand_L2"});
    if (it.type == "PANT") add("leg/", {"/C_leg_R2", "/C_leg_L2", "/C_leg_R1", "/C_leg_L1", "/C_body_as"});
    if (it.type == "HAIR") add("hair/", {"/hair_back", "/hair_right", "/hair_top"});
    if (it.type == "EYE") v.push_back("eye/" + it.art);
    if (it.type == "HEAD") v.push_back("body/" + it.art);
    if (it.type == "SHOES") add("shoe/", {"_R", "_L"});
    if (it.type == "ARMLET" || it.type == "NECKLACE" || it.type == "HAT") v.push_back("item/" + it.art);
    return v;
}

// The part of a box that holds visible pixels of its picture (pictures have transparent margins).
Box inkBox(cairo_surface_t* pic, const Box& box) {
    cairo_surface_flush(pic);
    int w = cairo_image_surface_get_width(pic), h = cairo_image_surface_get_height(pic);
    int stride = cairo_image_surface_get_stride(pic);
    const unsigned char* d = cairo_image_surface_get_data(pic);
    // The bounds start inside out; x1 still at -1 after the scan means that no pixel had an alpha
    // above 16.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(d + y * stride);
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) > 16) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    if (x1 < 0) return box;
    double sx = box.w() / w, sy = box.h() / h;
    // The + 1 turns the last pixel's index into its far edge. A box 125 units wide with a
    // 100-pixel picture has sx = 1.25, so ink in columns 10 to 89 spans 12.5 to 112.5.
    return {box.x0 + x0 * sx, box.y0 + y0 * sy, box.x0 + (x1 + 1) * sx, box.y0 + (y1 + 1) * sy};
}

}  // namespace

bool writeThumbnails(const SkeletonBuilder& b, const std::vector<ItemArt>& items, const std::string& outDir) {
    const int size = 96, pad = 6;
    bool ok = true;
    for (const auto& it : items) {
        if (it.icon.empty()) continue;
        std::vector<std::pair<std::string, Box>> parts;
        Box all{1e9, 1e9, -1e9, -1e9};
        for (const auto& p : piecesOf(it)) {
            Box bx;
            if (!b.regionPicture(p) || !b.regionBox(p, bx)) continue;
            parts.push_back({p, bx});
            Box ink = inkBox(b.regionPicture(p), bx);
            all = {std::min(all.x0, ink.x0), std::min(all.y0, ink.y0), std::max(all.x1, ink.x1),
                   std::max(all.y1, ink.y1)};
        }
        if (parts.empty()) {
            std::fprintf(stderr, "skelgen: no pieces drawn for item %s\n", it.art.c_str());
            ok = false;
            continue;
        }
        // The tighter side decides, with 84 pixels left inside the padding: ink of 60 by 210 units
        // gives min(1.4, 0.4) = 0.4 and fills 24 by 84 pixels.
        double s = std::min((size - 2 * pad) / all.w(), (size - 2 * pad) / all.h());
        cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(surf);
        cairo_translate(cr, size / 2.0, size / 2.0);
        cairo_scale(cr, s, s);
        cairo_translate(cr, -(all.x0 + all.x1) / 2, -(all.y0 + all.y1) / 2);
        for (const auto& [path, bx] : parts) {
            cairo_surface_t* pic = b.regionPicture(path);
            double pw = cairo_image_surface_get_width(pic), ph = cairo_image_surface_get_height(pic);
            cairo_save(cr);
            cairo_translate(cr, bx.x0, bx.y0);
            // The picture covers the full box with its margins, so the full box is used here and
            // not the ink box.
            cairo_scale(cr, bx.w() / pw, bx.h() / ph);
            cairo_set_source_surface(cr, pic, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_destroy(cr);
        if (it.type == "HAIR" || it.type == "HEAD") {
            // Show the near-white art in a natural colour by multiplying the pixels.
            art::Rgba m = it.type == "HAIR" ? art::Rgba::bytes(150, 90, 60) : art::Rgba::bytes(255, 222, 208);
            cairo_surface_flush(surf);
            unsigned char* d = cairo_image_surface_get_data(surf);
            int stride = cairo_image_surface_get_stride(surf);
            for (int y = 0; y < size; ++y) {
                uint32_t* row = reinterpret_cast<uint32_t*>(d + y * stride);
                for (int x = 0; x < size; ++x) {
                    uint32_t p = row[x];
                    // Pixels are premultiplied: scaling the colours by factors up to 1 and keeping
                    // alpha leaves them valid. A larger factor could spill into the next channel.
                    row[x] = (p & 0xff000000u) | (uint32_t(((p >> 16) & 255) * m.r) << 16) |
                             (uint32_t(((p >> 8) & 255) * m.g) << 8) | uint32_t((p & 255) * m.b);
                }
            }
            cairo_surface_mark_dirty(surf);
        }
        // The write stands left of && so that an earlier failure doesn't stop later icons.
        ok = art::writeImage(surf, outDir + "/" + it.icon) && ok;
        cairo_surface_destroy(surf);
    }
    return ok;
}

}  // namespace skel
