// Registry of the views shared between scenes (player bar, rank view, quest
// bar, the player's and the male reference skeleton) and of three
// process-wide values. Views are created on first use and kept for the life
// of the process.
#pragma once

#include <functional>

#include "engine/base/Ref.h"

class QuestBar;
class RankView;
class UserInfoBar;
namespace engine {
class SkeletonAnimation;
}

class GV {
public:
    static GV* m_instance;
    static GV* getInstance();

    // First-purchase flags (1 = the first purchase of that kind is doubled).
    static int firstIap;
    static int firstCard;
    // The retained list of the player's social-network friends (null until fetched).
    static engine::Ref* FBfriends;

    UserInfoBar* getUserInfoBar();
    RankView* getRankView();
    // Created and filled from the player's doing-quest list on the first call only.
    QuestBar* getQuestBar();

    // The player's skeleton: loaded, named "main_char", dressed in the worn
    // items and idling on the first call; the same object afterwards.
    engine::SkeletonAnimation* getPlayerSkeleton();
    // The male reference skeleton, only asked whether attachments exist.
    engine::SkeletonAnimation* getMaleSkeleton();

    // Lets tests put a recording bar in place of the real one before first use.
    static void setQuestBarFactory(std::function<QuestBar*()> factory);

private:
    GV() = default;

    QuestBar* _questBar = nullptr;
    RankView* _rankView = nullptr;
    UserInfoBar* _userInfoBar = nullptr;
    engine::SkeletonAnimation* _playerSkeleton = nullptr;
    engine::SkeletonAnimation* _maleSkeleton = nullptr;
    bool _playerSkeletonFailed = false;
    bool _maleSkeletonFailed = false;
    static std::function<QuestBar*()> s_questBarFactory;
    friend class GVTestAccess;
};
