// The play scene: one instance shows an ordinary scene (from a SceneData) or
// the project version of a scene (from a ProjectData). This form carries the
// record, takes part in the signal and scene-switch rules and shows signals;
// the layout, HUD and characters are built by the scene builder.
#pragma once

#include "engine/core/Scene.h"
#include "systems/DataTypes.h"

class GameScene : public engine::Scene {
public:
    static GameScene* create(const SceneData& scene);
    static GameScene* create(const ProjectData& project);

    // Create a play scene for the record and replace the running scene with
    // it through a 0.5 s fade. They use no state of the scene they are called
    // on, so the caller may call them on whatever scene is running.
    void onMoveToAnotherScene(const SceneData& scene);
    void onMoveToAnotherProject(const ProjectData& project);
    static void moveToScene(const SceneData& scene);
    static void moveToProject(const ProjectData& project);

    const SceneData& getSceneData() const { return sceneData; }
    const ProjectData& getProjectData() const { return projectData; }
    bool isProject() const { return isProjectScene; }
    bool isSceneReady() const { return sceneReady; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    // "signal": the signal node leaves any parent and is shown above everything.
    void onSignal(engine::Ref* object);

    static constexpr float kFadeSeconds = 0.5f;
    static constexpr int kSignalZOrder = 1000;

protected:
    GameScene() = default;

    SceneData sceneData;
    ProjectData projectData;
    bool isProjectScene = false;
    bool sceneReady = false;
};
