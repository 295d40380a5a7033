// The share offer's flow behind its popup: the reward texts, logging in,
// asking the host to post the link, crediting the reward and counting the
// share. The popup forwards its buttons and enter step here and shows
// getContent() in its text field.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"

class ShareOffer : public engine::Ref {
public:
    static const char* const FAILURE_TEXT;  // "Đăng tin facebook không thành công."

    // Autoreleased; the popup keeps it for the life of the process.
    static ShareOffer* create(int premium, int cash, int energy);
    ~ShareOffer() override;

    // "5 Glam, 30 Xu, 5 Calo": the positive rewards joined by ", ".
    static std::string rewardList(int premium, int cash, int energy);
    std::string getOfferText() const;
    std::string getSuccessText() const;

    // The offer enters the stage: shared cleared, observers registered (once), offer text shown.
    void onEnter();
    void onTouchBtnOK();
    void onTouchBtnCancel();
    // "SHARE_LINK_FB", "SHARE_FB_SUCCESS", "SHARE_FB_ERR".
    void fbLoggedInSuccessfull(engine::Ref* object);
    void fbShareSuccessfull(engine::Ref* object);
    void fbShareErr(engine::Ref* object);

    int getPremiumReward() const { return _premium; }
    int getCashReward() const { return _cash; }
    int getEnergyReward() const { return _energy; }
    bool isShared() const { return _shared; }
    // True from OK until the share's outcome is known.
    bool isShareInFlight() const { return _awaitingLogin || _awaitingShare; }
    const std::string& getContent() const { return _content; }
    // Called with the new text whenever the content changes.
    void setContentListener(std::function<void(const std::string&)> listener) {
        _listener = std::move(listener);
    }
    // The popup named as payload of its "close_popup" activity (not retained).
    void setPopup(engine::Ref* popup) { _popup = popup; }

private:
    ShareOffer(int premium, int cash, int energy) : _premium(premium), _cash(cash), _energy(energy) {}
    void setContent(const std::string& text);
    void close();

    int _premium, _cash, _energy;
    bool _shared = false;
    bool _awaitingLogin = false;  // OK touched, the profile check not answered yet
    bool _awaitingShare = false;  // the host asked to post the link, no answer yet
    std::string _content;
    std::function<void(const std::string&)> _listener;
    engine::Ref* _popup = nullptr;
};
