// Reads Spine JSON skeleton exports of the 3.x editors (3.5 to 3.8 layouts)
// into SkeletonData. Unknown keys, attachment kinds and timeline kinds are
// skipped with one log line each; a broken file gives nullptr and a log line.
#pragma once

#include <memory>
#include <string>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class SkeletonJson {
public:
    // `path` is an existing file (already resolved). Lengths are multiplied by
    // `scale`. Regions are looked up in `atlas` (may be null: nothing drawn).
    static std::shared_ptr<SkeletonData> readFile(const std::string& path, std::shared_ptr<const Atlas> atlas,
                                                  float scale);
    // The same from text; `source` names it in log lines.
    static std::shared_ptr<SkeletonData> readText(const std::string& text, std::shared_ptr<const Atlas> atlas,
                                                  float scale, const std::string& source);
};

}  // namespace engine
