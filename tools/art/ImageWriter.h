// Writes cairo image surfaces as PNG or JPEG files, creating the folders on the way.
#pragma once

#include <cairo.h>

#include <string>

namespace art {

// Picks the format from the extension (".jpg"/".jpeg" → JPEG at the given quality, else PNG).
// Returns false and prints the reason on stderr when the file cannot be written.
bool writeImage(cairo_surface_t* surface, const std::string& path, int jpegQuality = 90);

// Writes text content to a file (creating folders); used for skeletons and atlases.
bool writeTextFile(const std::string& path, const std::string& content);

}  // namespace art
