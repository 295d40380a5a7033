/*
 * Plays the opening sequence as a chain of timed actions and then routes the player once. onEnter
 * registers for the start notification before it asks the native bridge for device data; the
 * callback shows the loading picture, and each step schedules the next one on the scene itself
 * until goGameScene. The pictures run their own fades beside this timer, so one that cannot be
 * loaded does not hold up the chain. The skip button cancels the pending steps and heads for the
 * same routing.
 */
#include "scenes/LoadingScene.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "native/NativeHandler.h"
#include "scenes/CreateCharacterScene.h"
#include "systems/GiftCodeSystem.h"
#include "systems/User.h"
#include "utils/Activity.h"
#include "utils/kutil.h"

using namespace engine;

LoadingScene* LoadingScene::create() {
    auto* scene = new LoadingScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

void LoadingScene::onEnter() {
    Scene::onEnter();
    setCascadeOpacityEnabled(true);
    log("LoadingScene::onEnter");
    NotificationCenter::getInstance()->addObserver(this, &LoadingScene::callback_gotEmailsAddress, "START_GAME_SCENE");
    auto* audio = AudioEngine::getInstance();
    audio->setBackgroundMusicVolume(0.4f);
    audio->setEffectsVolume(1.0f);
    audio->preloadEffect(kIntroMusic);
    NativeHandler* bridge = NativeHandler::getInstance();
    // The bridge is a shared instance and a node has one parent at a time, so it is detached from
    // an earlier parent first. Passing false leaves its running actions and schedules alive
    // through the move.
    if (bridge->getParent() != this) {
        bridge->removeFromParentAndCleanup(false);
        addChild(bridge);
    }
    bridge->get_Email_IMEI_VENDOR_info();
    GiftCodeSystem::getInstance()->checkFirstPurchase();
}

void LoadingScene::onExitTransitionDidStart() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    Scene::onExitTransitionDidStart();
}

void LoadingScene::callback_gotEmailsAddress(Ref*) {
    if (_started) return;
    _started = true;
    showLoadingScreen();
}

Node* LoadingScene::placePicture(const char* file, const char* name) {
    // The intro steps share the name "intro_pic", so each new picture replaces the one before it.
    removeChildByName(name, true);
    Sprite* picture = Sprite::create(file);
    if (!picture) return nullptr;
    Size visible = Director::getInstance()->getVisibleSize();
    picture->setAnchorPoint(Vec2(0.5f, 0.5f));
    picture->setPosition(Vec2(visible.width / 2, visible.height / 2));
    picture->setName(name);
    picture->setOpacity(0);
    addChild(picture);
    return picture;
}

void LoadingScene::showLoadingScreen() {
    if (Node* picture = placePicture("loading.jpg", "loading_pic"))
        picture->runAction(Sequence::create({FadeTo::create(0.2f, 255), DelayTime::create(2.0f), FadeTo::create(0.2f, 0)}));
    // The wait equals the picture's whole run, 0.2 + 2.0 + 0.2 = 2.4 seconds.
    runAction(Sequence::create({DelayTime::create(2.4f), CallFunc::create([this] { showIntro(); })}));
}

void LoadingScene::showIntro() {
    removeChildByName("loading_pic", true);
    showIntro1();
}

void LoadingScene::showIntroPicture(const char* file, float hold, float nextAfter, void (LoadingScene::*next)()) {
    if (Node* picture = placePicture(file, "intro_pic"))
        picture->runAction(
            Sequence::create({FadeTo::create(0.2f, 255), DelayTime::create(hold), FadeTo::create(0.2f, 0)}));
    // nextAfter should be at least hold plus 0.4 for the two fades, as in showIntro1 with 1.1 +
    // 0.4 = 1.5. A shorter value would cut the fade-out, because the next step removes the
    // picture.
    runAction(Sequence::create({DelayTime::create(nextAfter), CallFunc::create([this, next] { (this->*next)(); })}));
}

void LoadingScene::showIntro1() {
    showIntroPicture("yara_1.jpg", 1.1f, 1.5f, &LoadingScene::showIntro3);
    // The music starts with the first picture; an action, so a skip cancels it.
    runAction(Sequence::create({DelayTime::create(0.3f), CallFunc::create([this] { playIntro(); })}));

    Button* skip = Button::create("", "", "");
    skip->setTitleText("Bỏ qua");
    skip->setTitleFontSize(36);
    skip->setAnchorPoint(Vec2(1, 0));
    skip->setPosition(Vec2(Director::getInstance()->getVisibleSize().width - 30, 20));
    skip->setName("btn_skip");
    skip->addTouchEventListener([this](Ref* sender, Widget::TouchEventType type) { onTouchBtnSkip(sender, type); });
    addChild(skip, 10);
}

void LoadingScene::showIntro3() { showIntroPicture("yara_3.jpg", 2.5f, 2.9f, &LoadingScene::showIntro4); }
void LoadingScene::showIntro4() { showIntroPicture("yara_4.jpg", 3.5f, 3.9f, &LoadingScene::showIntro5); }
void LoadingScene::showIntro5() { showIntroPicture("3.png", 2.0f, 2.4f, &LoadingScene::goGameScene); }

void LoadingScene::playIntro() { AudioEngine::getInstance()->playBackgroundMusic(kIntroMusic, false); }

void LoadingScene::onTouchBtnSkip(Ref*, Widget::TouchEventType type) {
    // Once routed, a late tap must not reach stopAllActions below: ActivitySystem runs its delayed
    // move as an action on the running scene, and the tap would cancel it.
    if (type != Widget::TouchEventType::ENDED || _routed) return;
    AudioEngine::getInstance()->stopBackgroundMusic();  // the music data stays loaded
    if (Node* picture = getChildByName("intro_pic")) picture->stopAllActions();
    // Cancels the pending next step and a music start still waiting. It has to come before
    // runAction, or it would stop the closing fade as well.
    stopAllActions();
    runAction(Sequence::create({FadeTo::create(0.2f, 0), CallFunc::create([this] { goGameScene(); })}));
}

void LoadingScene::goGameScene() {
    if (_routed) return;
    _routed = true;
    int sceneId = User::getInstance()->getCurrentScene();
    // Scene id 0 leads to character creation. Other ids travel as text in a MOVE activity, so
    // ActivitySystem decides between the plain scene and its project version.
    if (sceneId == 0) {
        Director::getInstance()->replaceScene(CreateCharacterScene::create(), 0.5f);
        return;
    }
    NotificationCenter::getInstance()->postNotification(
        "activity", Activity::create(Activity::MOVE, kutil::to_string(sceneId), nullptr));
}
