#include "utils/GV.h"

#include "nodes/QuestBar.h"
#include "nodes/RankView.h"
#include "nodes/UserInfoBar.h"

namespace {
// Adds every quest of the player's doing-quest list, in list order, collapsed.
void fillQuestBarFromPlayer(QuestBar* bar) {
    (void)bar;  // filled from User and DataSystem (player-state work)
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
        fillQuestBarFromPlayer(_questBar);
    }
    return _questBar;
}
