// References of the world: scene layouts and their placeholders, scene objects, scene characters and
// their skeleton files, item types and art on the skeletons, projects and their tasks, hidden rewards
// and the fixed ids the game's own rules name (tutorial, rewards, shop).
#pragma once

#include "CheckContext.h"

namespace contentcheck {

class WorldCheck {
public:
    explicit WorldCheck(CheckContext& ctx) : _ctx(ctx) {}
    void run();

private:
    void checkScenes();
    void checkPlaceholders(const std::string& where, const LayoutInfo& layout, int sceneId, int projectId);
    void checkUis();
    void checkNpcs();
    void checkItems();
    void checkProjects();
    void checkFixedIds();

    CheckContext& _ctx;
};

}  // namespace contentcheck
