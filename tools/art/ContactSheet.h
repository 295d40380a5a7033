// Tiles pictures (PNG or JPEG) with their names into one sheet: the asset and layout previews.
#pragma once

#include <string>
#include <vector>

namespace art {

// Each picture is fitted into a cell of cellWidth × cellHeight (never enlarged beyond 1:1) over a
// checkerboard, with its label below; a picture that cannot be read leaves a crossed cell. Returns
// false when the sheet cannot be written.
bool writeContactSheet(const std::string& outPath, const std::vector<std::string>& pictures,
                       const std::vector<std::string>& labels, int columns, int cellWidth, int cellHeight);

}  // namespace art
