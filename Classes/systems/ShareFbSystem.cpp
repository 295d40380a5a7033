#include "systems/ShareFbSystem.h"

#include "engine/events/NotificationCenter.h"
#include "utils/Activity.h"

ShareFbSystem* ShareFbSystem::getInstance() {
    static ShareFbSystem* instance = new ShareFbSystem();
    return instance;
}

std::string ShareFbSystem::getAlertKey(int kind) {
    switch (kind) {
        case KIND_GLAM:
            return "popup_lack_glam";
        case KIND_ENERGY:
            return "popup_lack_material";
        default:
            return "popup_lack_cash";
    }
}

void ShareFbSystem::showSuggestion(int kind) {
    engine::NotificationCenter::getInstance()->postNotification(
        "activity", Activity::create(Activity::OPEN_POPUP, getAlertKey(kind), nullptr));
}
