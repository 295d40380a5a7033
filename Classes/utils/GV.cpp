/*
 * Builds the shared views on demand and hands out the same object each time. A getter creates its
 * view while the pointer is null, retains it and returns the stored pointer, so a view can move
 * between scenes without being rebuilt. The quest bar and the player's skeleton also read the User
 * state, once, at creation; the player's data must therefore be loaded before they are first asked
 * for.
 */
#include "utils/GV.h"

#include "nodes/QuestBar.h"
#include "nodes/RankView.h"
#include "nodes/UserInfoBar.h"
#include "nodes/Wardrobe.h"
#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "systems/User.h"
#include "systems/DataSystem.h"
#include "systems/User.h"

namespace {
// Adds every quest of the player's doing-quest list, in list order, collapsed.
void fillQuestBarFromPlayer(QuestBar* bar) {
    // The list comes back as a copy, so the loop is unaffected if adding a quest changes the
    // player's own list.
    for (const std::string& key : User::getInstance()->getDoingQuestList())
        bar->addQuest(DataSystem::getInstance()->getQuestData(key), false);
}
}  // namespace

GV* GV::m_instance = nullptr;
int GV::firstIap = 0;
int GV::firstCard = 0;
engine::Ref* GV::FBfriends = nullptr;
std::function<QuestBar*()> GV::s_questBarFactory;

GV* GV::getInstance() {
    if (!m_instance) m_instance = new GV();
    return m_instance;
}

// Has an effect only before the first getQuestBar(), since an existing bar is not replaced. An
// empty function brings back QuestBar::create().
void GV::setQuestBarFactory(std::function<QuestBar*()> factory) { s_questBarFactory = std::move(factory); }

UserInfoBar* GV::getUserInfoBar() {
    if (!_userInfoBar) {
        _userInfoBar = UserInfoBar::create();
        _userInfoBar->retain();  // survives being detached from every scene
    }
    return _userInfoBar;
}

RankView* GV::getRankView() {
    if (!_rankView) {
        _rankView = RankView::create();
        _rankView->retain();
    }
    return _rankView;
}

QuestBar* GV::getQuestBar() {
    if (!_questBar) {
        _questBar = s_questBarFactory ? s_questBarFactory() : QuestBar::create();
        _questBar->retain();  // the registry keeps the creation reference
        // The pointer is already stored here, so a nested getQuestBar() returns this bar instead
        // of building a second one.
        fillQuestBarFromPlayer(_questBar);
    }
    return _questBar;
}

engine::SkeletonAnimation* GV::getPlayerSkeleton() {
    if (!_playerSkeleton && !_playerSkeletonFailed) {
        auto* skeleton = engine::SkeletonAnimation::create(Wardrobe::kFemaleJson, Wardrobe::kFemaleAtlas, 0.5f);
        if (!skeleton) {
            // Said once: the outfit rules ask for it at every lookup.
            engine::logError("GV: the player's skeleton could not be loaded");
            // Remembered so that later calls return null at once, without another load attempt or
            // log line.
            _playerSkeletonFailed = true;
            return nullptr;
        }
        // Registered before dressing: the outfit rules look attachments up on it.
        _playerSkeleton = skeleton;
        skeleton->setName("main_char");
        Wardrobe::dressWithItemIds(skeleton, User::getInstance()->getUsingItemList());
        skeleton->retain();  // survives being detached from every scene
        skeleton->setAnimation(0, "gorvin", true);
    }
    return _playerSkeleton;
}

// Follows the same create-once and fail-once pattern as the player's skeleton, but is neither
// named nor dressed.
engine::SkeletonAnimation* GV::getMaleSkeleton() {
    if (!_maleSkeleton && !_maleSkeletonFailed) {
        auto* skeleton = engine::SkeletonAnimation::create(Wardrobe::kMaleJson, Wardrobe::kMaleAtlas, 0.5f);
        if (!skeleton) {
            engine::logError("GV: the male skeleton could not be loaded");
            _maleSkeletonFailed = true;
            return nullptr;
        }
        _maleSkeleton = skeleton;
        skeleton->retain();
        skeleton->setAnimation(0, "gorvin", true);
    }
    return _maleSkeleton;
}
