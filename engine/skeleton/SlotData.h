// Setup-pose description of one slot: the bone it follows, its colour, the
// attachment it shows at setup and how it blends.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/render/BlendMode.h"

namespace engine {

struct SlotData {
    int index = 0;
    std::string name;
    int bone = 0;
    Color4F color;
    bool hasDark = false;
    Color4F dark{0, 0, 0, 1};
    std::string attachmentName;  // empty: no attachment at setup
    BlendMode blendMode = BlendMode::Normal;
};

}  // namespace engine
