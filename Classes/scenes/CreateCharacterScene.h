// Character creation: the new player names her character (typed or drawn from
// a list of names) and sees her dressed and tinted on the female skeleton;
// play moves her into the game.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Widget.h"

namespace engine {
class Button;
class SkeletonAnimation;
class TextField;
}  // namespace engine

class CreateCharacterScene : public engine::Scene {
public:
    static CreateCharacterScene* create();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void showCreateChar();
    void onTouchBtnRand(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onTouchBtnPlay(engine::Ref* sender, engine::Widget::TouchEventType type);

    const std::vector<std::string>& getRandomNames() const { return _randomNames; }
    engine::Node* getLayoutRoot() const { return _root; }

protected:
    CreateCharacterScene();

private:
    std::vector<std::string> _randomNames;
    engine::Node* _root = nullptr;
    engine::TextField* _nameField = nullptr;
    engine::Button* _playButton = nullptr;
    engine::SkeletonAnimation* _character = nullptr;
    bool _built = false;
};
