// The game's icon set, drawn with cairo: currencies, HUD symbols, wardrobe categories and marks.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace art {

// Draws icon `name` centred at (cx, cy), fitting a square of side `size`. False for an unknown name.
bool drawIcon(cairo_t* cr, const std::string& name, double cx, double cy, double size);

// Every icon name drawIcon knows, for the tool's listing and its test.
const std::vector<std::string>& iconNames();

}  // namespace art
