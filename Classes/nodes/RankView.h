// Shared heads-up widget kept by GV and moved from scene to scene. The node
// itself is created here; its look and labels are built by the HUD.
#pragma once

#include "engine/core/Node.h"

class RankView : public engine::Node {
public:
    static RankView* create();

protected:
    RankView() = default;
};
