// The one report of a shortage (0 premium currency, 1 cash, 2 energy) and the
// daily count of social shares kept in "glam.txt": while shares remain today
// (and the device has a social agent) a shortage opens the share offer,
// otherwise the shortage alert of the kind.
#pragma once

#include <string>

#include "engine/base/Ref.h"

class ShareFbSystem : public engine::Ref {
public:
    static constexpr int KIND_GLAM = 0;
    static constexpr int KIND_CASH = 1;
    static constexpr int KIND_ENERGY = 2;
    // Shares rewarded per calendar day.
    static constexpr int MAX_POSTS_PER_DAY = 3;
    // The share log in the writable directory.
    static constexpr const char* LOG_FILE = "glam.txt";

    static ShareFbSystem* _shareFbSystem;
    static ShareFbSystem* getInstance();

    // 1 when another share is allowed today, else 0; reads the share log and
    // resets the posted count on a new day.
    int checkPostedTimesInDay();
    // Counts one share and rewrites the share log with today's date.
    void writeLog();
    // Opens the share offer, or the shortage alert of the kind.
    void showSuggestion(int kind);
    // "popup_lack_glam", "popup_lack_cash" or "popup_lack_material"; any other kind is cash.
    static std::string getAlertKey(int kind);

    int getPostedCount() const { return _postedCount; }
    std::string getLogPath() const;
    // Back to a fresh count (tests).
    void reset() { _postedCount = 0; }

private:
    ShareFbSystem() = default;
    int _postedCount = 0;
};
