/*
 * Chooses between offering a social share and showing a shortage alert, under a daily limit kept
 * in a one-line JSON log. showSuggestion asks checkPostedTimesInDay, which reads the log and
 * leaves the day's count in _postedCount; writeLog raises that count and stores it with today's
 * date. Since writeLog builds on the count in memory, the check has to run before it.
 */
#include "systems/ShareFbSystem.h"

#include <fstream>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/Clock.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SocialAgent.h"
#include "utils/Activity.h"

ShareFbSystem* ShareFbSystem::_shareFbSystem = nullptr;

namespace {

// An integer member of an object; 0 when missing or not an integer.
int intMember(const engine::Value& object, const std::string& key) {
    if (object.getType() != engine::Value::Type::Map) return 0;
    auto it = object.asValueMap().find(key);
    if (it == object.asValueMap().end() || it->second.getType() != engine::Value::Type::Int) return 0;
    return it->second.asInt();
}

}  // namespace

ShareFbSystem* ShareFbSystem::getInstance() {
    if (!_shareFbSystem) _shareFbSystem = new ShareFbSystem();  // kept for the life of the process
    return _shareFbSystem;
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

std::string ShareFbSystem::getLogPath() const {
    return engine::FileUtils::getInstance()->getWritablePath() + LOG_FILE;
}

int ShareFbSystem::checkPostedTimesInDay() {
    std::ifstream in(getLogPath(), std::ios::binary);
    if (!in) return 1;  // no share yet on this device
    std::string line;
    std::getline(in, line);
    // The line writeLog produces is about 60 characters long, so this cut leaves it whole.
    if (line.size() > 99) line.resize(99);
    bool ok = false;
    engine::Value log = engine::Value::fromJson(line, &ok);
    if (!ok) {
        engine::logWarn("ShareFbSystem::checkPostedTimesInDay: %s is not JSON; sharing allowed", LOG_FILE);
        return 1;
    }
    engine::Value data;
    if (log.getType() == engine::Value::Type::Map) {
        auto it = log.asValueMap().find("data");
        if (it != log.asValueMap().end()) data = it->second;
    }
    _postedCount = intMember(data, "postedFbInDay");
    // Missing members read as 0, and a day or month of 0 matches no real date, so an incomplete
    // log counts as one from another day.
    int day = intMember(data, "date"), month = intMember(data, "month"), year = intMember(data, "year");
    engine::LocalDate today = engine::Clock::localDate();
    if (day == today.day && month == today.month && year == today.year)
        return _postedCount < MAX_POSTS_PER_DAY ? 1 : 0;
    // A log from another day starts the count afresh, so the next writeLog stores 1.
    _postedCount = 0;
    return 1;
}

void ShareFbSystem::writeLog() {
    ++_postedCount;
    engine::LocalDate today = engine::Clock::localDate();
    // The keys must match those checkPostedTimesInDay looks up, and the numbers must stay
    // unquoted, because intMember reads text as 0.
    std::string content = "{\"data\":{\"date\":" + std::to_string(today.day) +
                          ",\"month\":" + std::to_string(today.month) +
                          ",\"year\":" + std::to_string(today.year) +
                          ",\"postedFbInDay\":" + std::to_string(_postedCount) + "}}";
    if (!engine::FileUtils::getInstance()->writeStringToFile(content, getLogPath()))
        engine::logWarn("ShareFbSystem::writeLog: cannot write %s; the count stays in memory", LOG_FILE);
}

void ShareFbSystem::showSuggestion(int kind) {
    // Offering a share the device cannot make would only end in an error: without a
    // social agent the shortage alert is shown instead.
    bool canShare = engine::SocialAgent::getInstance() != nullptr;
    // Without an agent the log is not read at all, since canShare is tested first.
    if (canShare && checkPostedTimesInDay() == 1) {
        engine::NotificationCenter::getInstance()->postNotification(
            "activity", Activity::create(Activity::OPEN_POPUP, "popup_confirm_share_fb", this));
        return;
    }
    // Only the alert depends on kind; the share popup is the same for every shortage.
    engine::NotificationCenter::getInstance()->postNotification(
        "activity", Activity::create(Activity::OPEN_POPUP, getAlertKey(kind), nullptr));
}
