// Paints the pictures of an art recipe (assets/art/*.json) and writes them under an output folder.
#pragma once

#include <rapidjson/document.h>

#include <cairo.h>

#include <string>
#include <vector>

namespace art {

class RecipePainter {
public:
    explicit RecipePainter(std::string outDir) : outDir_(std::move(outDir)) {}

    // Paints every picture of the recipe file; false (with messages on stderr) on any error.
    bool paintFile(const std::string& recipePath);
    // The files a recipe writes, relative to the output folder, without painting anything.
    static bool listOutputs(const std::string& recipePath, std::vector<std::string>& out);

    // Runs a list of drawing operations on a context (also used by the skeleton generator).
    bool runOps(cairo_t* cr, const rapidjson::Value& ops, const std::string& where);

    int written() const { return written_; }

private:
    bool paintPicture(const rapidjson::Value& pic, const std::string& where);
    bool runOp(cairo_t* cr, const rapidjson::Value& op, const std::string& where);
    bool writeSlices(cairo_surface_t* s, const rapidjson::Value& slice, const std::string& where);

    std::string outDir_;
    int written_ = 0;
};

}  // namespace art
