/*
 * Lays the pictures out on a grid, row by row, and hands the finished surface to writeImage. The
 * loaders turn a path into a cairo surface that the caller must destroy, or null, and the sheet
 * loop fits that surface into its cell or draws a cross. Cell positions and sheet size come from
 * the same padding and label height, so these have to change together.
 */
#include "ContactSheet.h"

#include "Canvas.h"
#include "ImageWriter.h"

#include <cairo.h>
#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace art {

namespace {

// The length test comes first because the unsigned subtraction would wrap for a short string. The
// match is case-sensitive.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

cairo_surface_t* loadJpeg(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error manager has to be in place before the decompressor is created, since creation
    // already reports through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    // Set after the header is read, which fills in defaults, and before decompression starts.
    // Greyscale files then also give three bytes per pixel.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    int w = cinfo.output_width, h = cinfo.output_height;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Read before the scanline call, which advances output_scanline.
        int y = cinfo.output_scanline;
        JSAMPROW rp = row.data();
        jpeg_read_scanlines(&cinfo, &rp, 1);
        // Rows are stepped by cairo's stride, and each pixel is one native-endian 32-bit word with
        // red in bits 16 to 23.
        uint32_t* px = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x)
            px[x] = 0xff000000u | (row[x * 3] << 16) | (row[x * 3 + 1] << 8) | row[x * 3 + 2];
    }
    // Tells cairo that the pixels were changed behind its back.
    cairo_surface_mark_dirty(s);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return s;
}

cairo_surface_t* loadPicture(const std::string& path) {
    if (endsWith(path, ".jpg") || endsWith(path, ".jpeg")) return loadJpeg(path);
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports a failed load through an error surface, not null, and that surface is released
    // here as well.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

}  // namespace

bool writeContactSheet(const std::string& outPath, const std::vector<std::string>& pictures,
                       const std::vector<std::string>& labels, int columns, int cellWidth, int cellHeight) {
    columns = std::max(1, columns);
    int n = static_cast<int>(pictures.size());
    // Rounds up: 7 pictures in 3 columns need 3 rows. An empty list still gets one row.
    int rows = std::max(1, (n + columns - 1) / columns);
    const int labelH = 22, pad = 8;
    // Padding surrounds every cell: 3 columns of width 100 give 3 * 108 + 8 = 332.
    int W = columns * (cellWidth + pad) + pad, H = rows * (cellHeight + labelH + pad) + pad;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.20, 0.16, 0.22);
    cairo_paint(cr);
    for (int i = 0; i < n; ++i) {
        // With cells of 100 by 80 in 3 columns, picture 4 sits in column 1, row 1, at (116, 118).
        int cx = pad + (i % columns) * (cellWidth + pad),
            cy = pad + (i / columns) * (cellHeight + labelH + pad);
        for (int y = 0; y < cellHeight; y += 12)
            for (int x = 0; x < cellWidth; x += 12) {
                bool dark = ((x / 12) + (y / 12)) % 2;
                cairo_set_source_rgb(cr, dark ? 0.78 : 0.88, dark ? 0.78 : 0.88, dark ? 0.80 : 0.90);
                // Squares at the right and bottom edges are cut to the cell: for width 100 the
                // last starts at 96 and is 4 wide.
                cairo_rectangle(cr, cx + x, cy + y, std::min(12, cellWidth - x),
                                std::min(12, cellHeight - y));
                cairo_fill(cr);
            }
        cairo_surface_t* p = loadPicture(pictures[i]);
        if (p) {
            double pw = cairo_image_surface_get_width(p), ph = cairo_image_surface_get_height(p);
            // The smallest ratio keeps the proportions: 400 by 200 in a 100 by 80 cell scales by
            // 0.25 to 100 by 50, leaving 15 above and below.
            double s = std::min({1.0, cellWidth / pw, cellHeight / ph});
            // Confines the move and scale to this picture, as the label and later cells use sheet
            // coordinates.
            cairo_save(cr);
            cairo_translate(cr, cx + (cellWidth - pw * s) / 2, cy + (cellHeight - ph * s) / 2);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, p, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(p);
        } else {
            // A missing picture leaves a crossed cell (the sheet is a preview, not a check).
            std::fprintf(stderr, "art: sheet: cannot read %s\n", pictures[i].c_str());
            cairo_set_source_rgb(cr, 0.85, 0.3, 0.4);
            cairo_set_line_width(cr, 3);
            cairo_move_to(cr, cx + 10, cy + 10);
            cairo_line_to(cr, cx + cellWidth - 10, cy + cellHeight - 10);
            cairo_move_to(cr, cx + cellWidth - 10, cy + 10);
            cairo_line_to(cr, cx + 10, cy + cellHeight - 10);
            cairo_stroke(cr);
        }
        TextStyle ts;
        ts.size = 12;
        ts.bold = false;
        ts.color = Rgba::bytes(255, 235, 245);
        ts.align = 0;
        // Labels may be fewer than pictures; the path then stands in.
        std::string label = i < static_cast<int>(labels.size()) ? labels[i] : pictures[i];
        drawText(cr, label, cx + cellWidth / 2.0, cy + cellHeight + labelH / 2.0, ts);
    }
    cairo_destroy(cr);
    bool ok = writeImage(sheet, outPath);
    cairo_surface_destroy(sheet);
    return ok;
}

}  // namespace art
