/*
 * Carries one share from the OK touch to the paid reward as a chain of notifications. OK starts a
 * login, the login's answer asks the host to post the link, and the host's answer credits the
 * user, saves the data and counts the share. Two flags mark which answer is awaited, so one that
 * arrives with its flag down posts and credits nothing. The texts shown on the way pass through
 * setContent, which also tells the listener.
 */
#include "systems/ShareOffer.h"

#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "native/FBConnect.h"
#include "native/NativeHandler.h"
#include "systems/DataSystem.h"
#include "systems/ShareFbSystem.h"
#include "systems/User.h"
#include "utils/Activity.h"

const char* const ShareOffer::FAILURE_TEXT = "Đăng tin facebook không thành công.";

namespace {

void post(const std::string& name, engine::Ref* object = nullptr) {
    engine::NotificationCenter::getInstance()->postNotification(name, object);
}

}  // namespace

ShareOffer* ShareOffer::create(int premium, int cash, int energy) {
    auto* offer = new ShareOffer(premium, cash, energy);
    offer->autorelease();
    return offer;
}

ShareOffer::~ShareOffer() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

// The comma goes in front of a part only when an earlier part was written, so (5, 0, 5) gives "5
// Glam, 5 Calo" and three zeros give an empty string.
std::string ShareOffer::rewardList(int premium, int cash, int energy) {
    std::string list;
    if (premium > 0) list += std::to_string(premium) + " Glam";
    if (cash > 0) list += (premium > 0 ? ", " : "") + std::to_string(cash) + " Xu";
    if (energy > 0) list += (cash > 0 || premium > 0 ? ", " : "") + std::to_string(energy) + " Calo";
    return list;
}

std::string ShareOffer::getOfferText() const {
    return "Bạn sẽ nhận được " + rewardList(_premium, _cash, _energy) +
           ". Hãy share bài này lên tường nhà bạn!";
}

std::string ShareOffer::getSuccessText() const {
    return "Chúc mừng bạn đã được cộng " + rewardList(_premium, _cash, _energy);
}

void ShareOffer::setContent(const std::string& text) {
    _content = text;
    if (_listener) _listener(_content);
}

void ShareOffer::onEnter() {
    // The awaiting flags are left as they are, so a share still in flight when the offer is shown
    // again can finish.
    _shared = false;
    // Kept while the offer is not shown, so a late answer still credits; a repeat is ignored.
    auto* center = engine::NotificationCenter::getInstance();
    center->addObserver(this, &ShareOffer::fbLoggedInSuccessfull, "SHARE_LINK_FB");
    center->addObserver(this, &ShareOffer::fbShareSuccessfull, "SHARE_FB_SUCCESS");
    center->addObserver(this, &ShareOffer::fbShareErr, "SHARE_FB_ERR");
    setContent(getOfferText());
}

void ShareOffer::close() {
    post("activity", Activity::create(Activity::CLOSE_POPUP, "", _popup));
}

void ShareOffer::onTouchBtnOK() {
    // After a success the same button only closes; without this a second touch would start another
    // login and pay again.
    if (_shared) {
        close();
        return;
    }
    post("show_loading");
    // Raised before the login call, so even an answer posted from within that call is accepted.
    _awaitingLogin = true;
    FBConnect::login();
}

void ShareOffer::onTouchBtnCancel() {
    close();
}

void ShareOffer::fbLoggedInSuccessfull(engine::Ref*) {
    // A login made elsewhere (the friends list) must not post on the player's wall.
    if (!_awaitingLogin) {
        engine::log("ShareOffer: a login not made for the share; nothing posted");
        return;
    }
    _awaitingLogin = false;
    _awaitingShare = true;
    NativeHandler::getInstance()->shareLinkFB();
}

void ShareOffer::fbShareSuccessfull(engine::Ref*) {
    if (!_awaitingShare) {
        engine::logWarn("ShareOffer: a share answer without a share asked for; nothing credited");
        return;
    }
    // Lowered before anything is paid, so a repeated answer stops at the check above.
    _awaitingShare = false;
    post("hide_loading");
    _shared = true;
    User* user = User::getInstance();
    user->setEnergy(user->getEnergy() + _energy, true);
    user->setCash(user->getCash() + _cash, true);
    user->setDiamond(user->getDiamond() + _premium, true);
    DataSystem::getInstance()->saveStateUserData();
    ShareFbSystem::getInstance()->writeLog();
    setContent(getSuccessText());
}

void ShareOffer::fbShareErr(engine::Ref*) {
    if (!isShareInFlight()) return;  // a failed login of the friends list, not this offer's
    // The error can end either step, so both flags drop and the next OK starts again from the
    // login.
    _awaitingLogin = false;
    _awaitingShare = false;
    post("hide_loading");
    _shared = false;
    setContent(FAILURE_TEXT);
}
