// The one report of a shortage (0 premium currency, 1 cash, 2 energy). This
// form opens the shortage alert of the kind; the social-share offer that is
// made while shares remain today joins it with the sharing popups.
#pragma once

#include <string>

#include "engine/base/Ref.h"

class ShareFbSystem : public engine::Ref {
public:
    static constexpr int KIND_GLAM = 0;
    static constexpr int KIND_CASH = 1;
    static constexpr int KIND_ENERGY = 2;

    static ShareFbSystem* getInstance();

    // Posts "open_popup" with the alert key of the kind; any other kind is cash.
    void showSuggestion(int kind);
    // "popup_lack_glam", "popup_lack_cash" or "popup_lack_material".
    static std::string getAlertKey(int kind);

private:
    ShareFbSystem() = default;
};
