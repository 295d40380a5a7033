// The first scene: asks the host for the device details, waits for the word
// that the game may start, shows the loading picture and a short skippable
// picture intro with music, then routes the player to character creation or
// to the scene she was last in.
#pragma once

#include "engine/core/Scene.h"
#include "engine/ui/Widget.h"

class LoadingScene : public engine::Scene {
public:
    static LoadingScene* create();

    void onEnter() override;
    // Leaving the stage (every removal passes here first) drops the observers.
    void onExitTransitionDidStart() override;

    void callback_gotEmailsAddress(engine::Ref* object);
    void showLoadingScreen();
    void showIntro();
    void showIntro1();
    void showIntro3();
    void showIntro4();
    void showIntro5();
    void playIntro();
    void onTouchBtnSkip(engine::Ref* sender, engine::Widget::TouchEventType type);
    void goGameScene();

    static constexpr const char* kIntroMusic = "intro.mp3";

protected:
    LoadingScene() = default;

private:
    // One intro picture: fade in 0.2 s, hold, fade out 0.2 s; the scene calls
    // `next` after `nextAfter` seconds.
    void showIntroPicture(const char* file, float hold, float nextAfter, void (LoadingScene::*next)());
    engine::Node* placePicture(const char* file, const char* name);

    bool _started = false;  // the start notification may come more than once
    bool _routed = false;   // routing happens once, skip or not
};
