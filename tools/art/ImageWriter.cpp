/*
 * Saves finished cairo surfaces and plain text to disk, making the parent folder before either
 * kind is opened. For images the extension picks the route: JPEG goes through libjpeg row by row,
 * everything else through cairo's own PNG writer. Results come back as a bool and the surface
 * stays the caller's.
 */
#include "ImageWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include <jpeglib.h>

namespace art {

namespace {
// A bare file name has no parent, so there is nothing to create and the result is true. A folder
// that already exists is not an error either.
bool makeParent(const std::string& path) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return !ec;
}

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Flushing first makes cairo finish pending drawing before the pixels are read directly.
bool writeJpeg(cairo_surface_t* surface, const std::string& path, int quality) {
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Rows are stride bytes apart, which may be more than w * 4, so the row start must come
        // from the stride.
        const uint32_t* px = reinterpret_cast<const uint32_t*>(data + cinfo.next_scanline * stride);
        for (int x = 0; x < w; ++x) {
            // Premultiplied ARGB over white: JPEG has no alpha.
            uint32_t p = px[x];
            unsigned a = p >> 24;
            unsigned r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // Premultiplied r is at most a, so the sum cannot pass 255. Half-clear red (a 128, r
            // 128) gives 128 + 127 = 255 for red and 127 for green and blue.
            row[x * 3 + 0] = static_cast<unsigned char>(r + (255 - a));
            row[x * 3 + 1] = static_cast<unsigned char>(g + (255 - a));
            row[x * 3 + 2] = static_cast<unsigned char>(b + (255 - a));
        }
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&cinfo, &rp, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Buffered bytes may reach the disk only here, so a full disk can first show up as a failed
    // close.
    return std::fclose(f) == 0;
}
}  // namespace

bool writeImage(cairo_surface_t* surface, const std::string& path, int jpegQuality) {
    if (!makeParent(path)) {
        std::fprintf(stderr, "art: cannot create the folder of %s\n", path.c_str());
        return false;
    }
    bool ok;
    if (endsWith(path, ".jpg") || endsWith(path, ".jpeg"))
        ok = writeJpeg(surface, path, jpegQuality);
    else
        ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    if (!ok) std::fprintf(stderr, "art: cannot write %s\n", path.c_str());
    return ok;
}

bool writeTextFile(const std::string& path, const std::string& content) {
    if (!makeParent(path)) return false;
    std::ofstream out(path, std::ios::binary);
    out << content;
    // Closing before the test makes errors from the last flush count in the stream state.
    out.close();
    if (!out) std::fprintf(stderr, "art: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

}  // namespace art
