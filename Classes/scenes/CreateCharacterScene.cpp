/*
 * Builds the character creation screen from a layout file and turns a chosen name into a stored
 * user name and a move into the game. onEnter triggers the build once; showCreateChar finds the
 * widgets, hooks up their touch handlers and only then schedules update. After that the name field
 * is the shared state: the dice handler writes it, update reads it to dim the play button, and the
 * play handler checks it before storing the name and posting a MOVE activity. onExit stops the
 * updates, lets go of the widgets and saves the user state.
 */
#include "scenes/CreateCharacterScene.h"

#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/TextField.h"
#include "nodes/Wardrobe.h"
#include "systems/DataSystem.h"
#include "systems/ItemProvider.h"
#include "systems/User.h"
#include "utils/Activity.h"

using namespace engine;

// The list must not be empty, because onTouchBtnRand indexes it with a value drawn from its size.
// Names can be added or removed without touching other code, as long as each has more than one
// byte, the least onTouchBtnPlay accepts.
CreateCharacterScene::CreateCharacterScene()
    : _randomNames{
          "Ngọc Anh",       "Linh Chi",        "Thu Trang",      "Minh Thư",        "Bảo Ngọc",
          "Hà My",          "Khánh Linh",      "Phương Thảo",    "Thanh Hằng",      "Mai Phương",
          "Diệu Linh",      "Quỳnh Anh",       "Hồng Nhung",     "Thảo Vy",         "Ngọc Trinh",
          "Tú Anh",         "Bích Phương",     "Lan Hương",      "Kim Ngân",        "Hoài Thương",
          "Yến Nhi",        "Gia Hân",         "Cẩm Tú",         "Thùy Dương",      "Ánh Tuyết",
          "Vân Anh",        "Mỹ Duyên",        "Hải Yến",        "Như Quỳnh",       "Thiên Kim",
          "Trúc Linh",      "Băng Tâm",        "Ngân Hà",        "Tường Vi",        "Thanh Trúc",
          "Hoàng Yến",      "Xuân Mai",        "Phương Anh",     "Minh Châu",       "Kiều Oanh",
          "Đan Thanh",      "Uyên Nhi",        "Nhã Phương",     "Tuệ Nhi",         "Khả Ngân",
          "Anna Thu Hà",    "Lily Ngọc Hân",   "Emma Bảo Anh",   "Sophie Lan Anh",  "Mia Thanh Tâm",
          "Chloe Minh Anh", "Jenny Hải Vân",   "Rosie Kim Chi",  "Lisa Thảo Nhi",   "Daisy Hồng Hạnh",
          "Vicky Ngọc Lan", "Amy Phương Linh", "Luna Diễm My",   "Kelly Thu Hiền",  "Stella Mai Anh",
          "Tiffany Bích Ngọc", "Grace Hoài An", "Sarah Khánh Vy", "Bella Tố Uyên",  "Cindy Thúy Hằng",
          "Helen Quế Chi",  "Julie Hạnh Dung", "Nancy Ý Nhi",   "Ruby Kim Yến",    "Hana Mỹ Tâm"} {}

CreateCharacterScene* CreateCharacterScene::create() {
    auto* scene = new CreateCharacterScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

void CreateCharacterScene::onEnter() {
    Scene::onEnter();
    setCascadeOpacityEnabled(true);
    // The scene starts invisible; the FadeTo at the end of showCreateChar brings it up, and
    // cascading opacity makes the children fade with it.
    setOpacity(0);
    if (!_built) showCreateChar();
}

void CreateCharacterScene::showCreateChar() {
    _built = true;
    removeChildByName("intro_pic", true);
    _root = LayoutLoader::load("scene_start.csb");
    if (!_root) {
        logError("CreateCharacterScene: scene_start.csb could not be loaded");
        return;
    }
    addChild(_root);
    // A missing node or one of another type gives null here, so the touch handlers and update test
    // these pointers before using them.
    _nameField = dynamic_cast<TextField*>(_root->getChildByName("tf_name"));
    _playButton = dynamic_cast<Button*>(_root->findChildByNameRecursive("btn_play"));
    if (_playButton)
        _playButton->addTouchEventListener(
            [this](Ref* sender, Widget::TouchEventType type) { onTouchBtnPlay(sender, type); });

    Size visible = Director::getInstance()->getVisibleSize();
    _character = SkeletonAnimation::create(Wardrobe::kFemaleJson, Wardrobe::kFemaleAtlas, 0.6f);
    if (_character) {
        _character->setPosition(Vec2(380, visible.height * 0.5f - 260));
        Wardrobe::dressWithItemIds(_character, User::getInstance()->getUsingItemList());
        _root->addChild(_character);
        _character->setName("character");
        _character->setLocalZOrder(100);
    }
    Node* bg = _root->getChildByName("bg");
    // The width test keeps the division from running on zero. A background 960 wide in a view 1200
    // wide is stretched by 1.25.
    if (bg && bg->getContentSize().width > 0) bg->setScaleX(visible.width / bg->getContentSize().width);
    if (_playButton) _playButton->setLocalZOrder(101);
    // On a view narrower than 960 the root moves left by the shortfall, and the title and
    // background move right by it. With a width of 800, d is 160: the root sits at -160 and the
    // background at 160 within it, so the two shifts cancel.
    if (visible.width < 960) {
        float d = 960 - visible.width;
        _root->setPositionX(-d);
        if (Node* title = _root->getChildByName("title")) title->setPositionX(title->getPositionX() + d);
        if (bg) bg->setPositionX(d);
    }
    if (auto* dice = dynamic_cast<Widget*>(_root->findChildByNameRecursive("btn_dice")))
        dice->addTouchEventListener([this](Ref* sender, Widget::TouchEventType type) { onTouchBtnRand(sender, type); });
    if (_character) _character->setAnimation(0, "gorvin", true);
    scheduleUpdate();
    runAction(FadeTo::create(0.3f, 255));
}

void CreateCharacterScene::onTouchBtnRand(Ref*, Widget::TouchEventType type) {
    // A touch reports several phases; acting on ENDED alone gives one draw per tap.
    if (type != Widget::TouchEventType::ENDED || !_nameField) return;
    size_t index = ItemProvider::pickIndex(ItemProvider::random01(), _randomNames.size());
    _nameField->setString(_randomNames[index]);
}

void CreateCharacterScene::onTouchBtnPlay(Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || !_nameField) return;
    std::string name = _nameField->getString();
    // size counts bytes, so an empty field and a single plain letter are both refused. update dims
    // the button by the same limit, and the two must change together.
    if (name.size() <= 1) return;
    User::getInstance()->setName(name, true);
    NotificationCenter::getInstance()->postNotification("activity", Activity::create(Activity::MOVE, "2", nullptr));
}

void CreateCharacterScene::update(float) {
    // The dimmed button still receives touches; 122 is only the visual sign, and the refusal
    // itself happens in onTouchBtnPlay.
    if (_playButton) _playButton->setOpacity(_nameField && _nameField->getString().size() > 1 ? 255 : 122);
    Wardrobe::tintPlayer(_character);
}

void CreateCharacterScene::onExit() {
    // Updates stop before the children go, since update uses them. The raw pointers are cleared
    // because their nodes have just been removed from the layout.
    unscheduleUpdate();
    if (_root) _root->removeAllChildren();
    _character = nullptr;
    _playButton = nullptr;
    _nameField = nullptr;
    DataSystem::getInstance()->saveStateUserData();
    Scene::onExit();
}
