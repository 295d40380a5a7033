/*
 * Tops up the player's balance through store purchases, SMS orders and scratch cards, and reports
 * each outcome through a result popup. An SMS purchase runs as a chain: online check, vendor
 * answer, order request, SMS, then timed polling until it is paid or the deadline passes, when a
 * second SIM may be tried. _polling marks that purchase as open, and late server answers are
 * dropped once it is false. Store and SMS credits look up _currentProduct in a table loaded from
 * JSON, while cards use fixed amounts. NativeHandler carries the host messages and returns store
 * results through the IapResultHandler interface.
 */
#include "native/PurchaseHandler.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "native/NativeHandler.h"
#include "systems/DataSystem.h"
#include "systems/GiftCodeSystem.h"
#include "systems/User.h"
#include "utils/Activity.h"
#include "utils/GV.h"

using engine::HttpResponse;
using engine::Value;
using engine::ValueMap;

PurchaseHandler* PurchaseHandler::m_instance = nullptr;

const char* const PurchaseHandler::MSG_SUCCESS = "Bạn đã nạp thành công!";
const char* const PurchaseHandler::MSG_FAILURE = "Quá trình nạp không thành công. Bạn nạp lại nhé!";
const char* const PurchaseHandler::MSG_CHECK_SIM = "Bạn kiểm tra lại sim điện thoại nhé!";
const char* const PurchaseHandler::MSG_NEED_INTERNET =
    "Bạn cần phải có kết nối internet để thực hiện chức năng này!";

namespace {

// Names of the three timers of an SMS purchase. checkAndSend9029() cancels them by these keys, so
// a further timer of the purchase needs its own cancel there.
const char* const kTickKey = "purchase_tick";
const char* const kPollStartKey = "purchase_poll_start";
const char* const kUidWaitKey = "purchase_uid_wait";

void post(const std::string& name, engine::Ref* object = nullptr) {
    engine::NotificationCenter::getInstance()->postNotification(name, object);
}

// Only the ASCII letters A to Z change, whatever the locale; the bytes of accented UTF-8 letters
// pass through untouched.
std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The pointer refers into the map itself, so the map has to outlive it. The reply handlers keep
// their parsed answer in a local variable for that reason.
const Value* member(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// A null pointer gives false, so the result of member() can be passed straight in and an absent
// member is refused like one of the wrong type.
bool isString(const Value* v) {
    return v && v->getType() == Value::Type::String;
}

// A completed 2xx answer whose body is a JSON object; anything else is a failed answer.
bool readObject(const HttpResponse& response, ValueMap& object) {
    if (!response.succeeded()) return false;
    bool ok = false;
    Value parsed = Value::fromJson(response.body, &ok);
    if (!ok || parsed.getType() != Value::Type::Map) return false;
    object = parsed.asValueMap();
    return true;
}

// The leading decimal integer of a text (the atoi rule), kept within 32 bits.
int leadingInt(const std::string& text) {
    errno = 0;
    // strtoll stops at the first non-digit and saturates on overflow, so the clamps below also
    // cover longer numbers. "20000 VND" gives 20000, "99999999999" gives INT_MAX, and "abc" gives
    // 0, which the card handler refuses.
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::string masked(const std::string& secret) {
    return "(" + std::to_string(secret.size()) + " chars)";
}

// The card answer for the log, with the card's serial and code masked.
std::string redactCardAnswer(const std::string& body) {
    bool ok = false;
    // The masking changes this parsed copy only. The card handler parses the response body again,
    // so the real serial is still there for its duplicate check.
    Value parsed = Value::fromJson(body, &ok);
    if (!ok) return "(" + std::to_string(body.size()) + " bytes, not JSON)";
    if (parsed.getType() == Value::Type::Map) {
        auto data = parsed.asValueMap().find("data");
        if (data != parsed.asValueMap().end() && data->second.getType() == Value::Type::Map) {
            for (const char* key : {"serial", "code"}) {
                auto it = data->second.asValueMap().find(key);
                if (it != data->second.asValueMap().end()) it->second = masked(it->second.asString());
            }
        }
    }
    return parsed.toJson();
}

std::string clientId() {
    GiftCodeSystem* identity = GiftCodeSystem::getInstance();
    // The identity's client id goes first and the stored setting is the fallback when it is empty.
    return identity->m_clientId.empty() ? engine::Settings::getInstance()->getClientId()
                                        : identity->m_clientId;
}

}  // namespace

PurchaseHandler* PurchaseHandler::getInstance() {
    if (!m_instance) {
        m_instance = new PurchaseHandler();  // kept for the life of the process
        m_instance->init();
    }
    return m_instance;
}

PurchaseHandler::PurchaseHandler() = default;

bool PurchaseHandler::init() {
    // When the base class fails, nothing is registered and no table is loaded. reset() repeats the
    // steps below, so a new registration here belongs there too.
    if (!Node::init()) return false;
    add_NOF();
    NativeHandler::getInstance()->setIapResultHandler(this);
    getItemsPurchase();
    return true;
}

void PurchaseHandler::reset() {
    // Timers go first, so none of them fires on the cleared state. Clearing _polling and the two
    // vendor flags below also makes late order, poll and host answers of the old purchase have no
    // effect.
    unscheduleAllCallbacks();
    stopAllActions();
    _resultMessage.clear();
    _currentProduct.clear();
    _smsPayload.clear();
    _polling = false;
    _lastStatus = 0;
    _elapsed = 0;
    _orderId.clear();
    _currentCarrier.clear();
    _orderCarrier.clear();
    _hostVendor.clear();
    _otherSim = 0;
    _vendorRequestPending = false;
    _awaitingVendor = false;
    _cardCarrier.clear();
    _cardCode.clear();
    _cardSerial.clear();
    _lastCreditedSerial.clear();
    // Removing before adding keeps one registration per notification; a doubled observer would run
    // its handler twice for one post.
    remove_NOF();
    add_NOF();
    NativeHandler::getInstance()->setIapResultHandler(this);
    getItemsPurchase();
}

// Product table ------------------------------------------------------------------

int PurchaseHandler::getItemsPurchase(const std::string& fileName) {
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(fileName);
    if (text.empty()) {
        engine::logError("PurchaseHandler::getItemsPurchase: cannot read %s; every amount is 0",
                         fileName.c_str());
        // The old rows are dropped as well, so a failed load does not leave earlier amounts in
        // use.
        _products.clear();
        return 0;
    }
    return loadItemsPurchaseText(text);
}

int PurchaseHandler::loadItemsPurchaseText(const std::string& text) {
    // Cleared before parsing: text that is not a JSON array leaves an empty table, with which
    // getItemAmount() returns 0 and setUserAmount() reports a failure.
    _products.clear();
    engine::log("getItemsPurchase: %s", text.c_str());
    bool ok = false;
    Value parsed = Value::fromJson(text, &ok);
    if (!ok || parsed.getType() != Value::Type::Vector) {
        engine::logError("PurchaseHandler::getItemsPurchase: the product table is not a JSON array");
        return 0;
    }
    int index = 0;
    for (const Value& element : parsed.asValueVector()) {
        // Counted before any row is skipped, so the number in the log is the row's position in the
        // array, starting at 0.
        int i = index++;
        if (element.getType() != Value::Type::Map) {
            engine::logWarn("PurchaseHandler::getItemsPurchase: product %d is not an object; skipped", i);
            continue;
        }
        const ValueMap& object = element.asValueMap();
        const Value* id = member(object, "ProductID");
        const Value* amount = member(object, "Amount");
        const Value* unit = member(object, "Unit");
        const Value* type = member(object, "Purchase_Type");
        // The amount has to be a JSON integer within 32 bits, checked before asInt() narrows it;
        // the text "50" is refused. Purchase_Type may be absent, but when present it has to be a
        // string.
        if (!isString(id) || id->asString().empty() || !amount || amount->getType() != Value::Type::Int ||
            amount->asInt64() < INT_MIN || amount->asInt64() > INT_MAX || !isString(unit) ||
            (type && !isString(type))) {
            engine::logWarn("PurchaseHandler::getItemsPurchase: product %d is malformed; skipped", i);
            continue;
        }
        ItemPurchaseData item;
        // A row with ProductID "Glam_1" and Unit "Glam" is stored under "glam_1" with the unit
        // "glam", which is the spelling setUserAmount() compares with.
        item.ProductID = lower(id->asString());
        item.Amount = amount->asInt();
        item.Unit = lower(unit->asString());
        item.Purchase_Type = type ? lower(type->asString()) : "";
        engine::log("%d-%s", i, item.ProductID.c_str());
        _products.emplace(item.ProductID, item);  // the first of a repeated key stays
    }
    // Counts the distinct products kept, so skipped rows and repeated keys are not included.
    return static_cast<int>(_products.size());
}

int PurchaseHandler::getItemAmount(const std::string& key) {
    engine::log("getItemAmount %s", key.c_str());
    // The key is matched exactly and the table holds lower case: "Glam_1" finds nothing and gives
    // 0 even when "glam_1" is listed.
    auto it = _products.find(key);
    return it == _products.end() ? 0 : it->second.Amount;
}

// Observers ----------------------------------------------------------------------

void PurchaseHandler::add_NOF() {
    auto* center = engine::NotificationCenter::getInstance();
    // The spelling "internet_cheking" has to match the name NativeHandler posts; correcting it on
    // one side alone would leave the SMS purchase waiting.
    center->addObserver(this, &PurchaseHandler::onInternetChecking, "internet_cheking");
    center->addObserver(this, &PurchaseHandler::onVendor, "vendor");
}

void PurchaseHandler::remove_NOF() {
    auto* center = engine::NotificationCenter::getInstance();
    center->removeObserver(this, "internet_cheking");
    center->removeObserver(this, "vendor");
}

// Reporting ----------------------------------------------------------------------

void PurchaseHandler::postResultPopup() {
    // The popup gets this object as payload and takes the message from it, so _resultMessage has
    // to be set before this call.
    post("activity", Activity::create(Activity::OPEN_POPUP, "popup_purchase_result", this));
}

void PurchaseHandler::reportSuccess() {
    _resultMessage = MSG_SUCCESS;
    postResultPopup();
    post("hide_loading");
}

void PurchaseHandler::reportFailure(const std::string& message) {
    _resultMessage = message;
    postResultPopup();
    post("hide_loading");
}

void PurchaseHandler::sendGet(const std::string& pathAndQuery,
                              std::function<void(const HttpResponse&)> callback) {
    const std::string& base = engine::Settings::getInstance()->getApiBase();
    if (base.empty()) {
        engine::logError("PurchaseHandler: no game server address configured");
        // The failure goes through the same callback as a real answer, and not from inside
        // sendGet(), so callers need no separate path for a missing address.
        engine::Director::getInstance()->runOnMainThread([callback] {
            HttpResponse failed;
            failed.error = "no game server address configured";
            callback(failed);
        });
        return;
    }
    // The two parts are joined without a separator and the paths start with "v1", so the
    // configured base has to end with a slash.
    engine::HttpClient::getInstance()->get(base + pathAndQuery, std::move(callback));
}

// Crediting ----------------------------------------------------------------------

bool PurchaseHandler::setUserAmount(bool doubled) {
    // The product is the one stored when the purchase began, by buyItemIAP() or
    // checkAndSend9029(). Its key has to be in lower case like the table's.
    auto it = _products.find(_currentProduct);
    if (it == _products.end()) {
        // Nothing can be credited: say so rather than announce a top-up the player never gets.
        engine::logError("PurchaseHandler::setUserAmount: product \"%s\" is not in the product table",
                         _currentProduct.c_str());
        reportFailure();
        return false;
    }
    const std::string& unit = it->second.Unit;
    // A product with the amount 50 credits 50, or 100 when doubled.
    int amount = doubled ? it->second.Amount * 2 : it->second.Amount;
    User* user = User::getInstance();
    // The unit selects the balance: "glam" adds diamonds, "xu" cash and "calo" energy. The loader
    // accepts any text as unit, so an unknown one is caught here, before any balance has changed.
    if (unit == "glam") {
        user->setDiamond(user->getDiamond() + amount, true);
    } else if (unit == "xu") {
        user->setCash(user->getCash() + amount, true);
    } else if (unit == "calo") {
        user->setEnergy(user->getEnergy() + amount, true);
    } else {
        engine::logError("PurchaseHandler::setUserAmount: product \"%s\" has the unknown unit \"%s\"",
                         _currentProduct.c_str(), unit.c_str());
        reportFailure();
        return false;
    }
    _resultMessage = MSG_SUCCESS;
    postResultPopup();
    post("hide_loading");
    engine::log("PurchaseHandler::setUserAmount %s - %d", unit.c_str(), amount);
    // Saved after the balance has changed, so the new amount is part of the saved state.
    DataSystem::getInstance()->saveStateUserData();
    // NativeHandler::response_IAP uses up the first-purchase bonus only on true, so every path
    // that credits nothing has to return false.
    return true;
}

bool PurchaseHandler::setAmountFromCard_DB(int value, bool doubled) {
    engine::log("setAmountFromCard_DB: %d", value);
    int amount = 0;
    // Cards have amounts of their own, independent of the product table. A value of 50000 gives
    // 120, or 240 when doubled; an unlisted one such as 30000 reports a failure and credits
    // nothing.
    switch (value) {
        case 10000:
            amount = 20;
            break;
        case 20000:
            amount = 44;
            break;
        case 50000:
            amount = 120;
            break;
        case 100000:
            amount = 260;
            break;
        case 500000:
            amount = 1500;
            break;
        default:
            reportFailure();
            return false;
    }
    if (doubled) amount *= 2;
    User* user = User::getInstance();
    user->setDiamond(user->getDiamond() + amount, true);
    engine::log("setAmountFromCard_DB done: %s - %d - %d", "glam", value, amount);
    reportSuccess();
    DataSystem::getInstance()->saveStateUserData();
    return true;
}

// Store purchase -----------------------------------------------------------------

void PurchaseHandler::buyItemIAP(const ValueMap& dictionary) {
    const Value* id = member(dictionary, "id");
    // Kept because the store's answer arrives later and does not name the product to
    // setUserAmount(). A missing id becomes empty text, which matches no row since the loader
    // refuses empty keys, so crediting it would fail.
    _currentProduct = id ? id->asString() : "";
    engine::log("PurchaseHandler::buyItemIAP: %s", _currentProduct.c_str());
    NativeHandler::getInstance()->chargeIAP(dictionary);
}

// SMS purchase -------------------------------------------------------------------

void PurchaseHandler::checkAndSend9029(const ValueMap& payload, const std::string& key) {
    // One SMS purchase at a time: a new one ends the timers of the last.
    unschedule(kTickKey);
    unschedule(kPollStartKey);
    unschedule(kUidWaitKey);
    // Set before any order exists: it means the purchase is open, and onResponseOrderCode() sends
    // no SMS without it.
    _polling = true;
    _smsPayload = payload;
    _currentProduct = key;
    GiftCodeSystem* identity = GiftCodeSystem::getInstance();
    if (identity->checkUIDexist()) {
        post("show_loading");
        checkAndSend9029_exec();
        return;
    }
    identity->requestGetUID(false);
    post("show_loading");
    // The purchase continues after UID_WAIT whether or not the id has arrived; the order request
    // reads m_uid only when it is built.
    scheduleOnce([this](float) { checkAndSend9029_exec(); }, UID_WAIT, kUidWaitKey);
}

void PurchaseHandler::checkAndSend9029_exec() {
    GiftCodeSystem* identity = GiftCodeSystem::getInstance();
    engine::log("PurchaseHandler::checkAndSend9029_exec");
    engine::log("checkAndSend9029: %s - %d ", identity->m_vendor.c_str(), identity->m_simNo);
    // An empty operator counts as a missing SIM only when at most one SIM is reported. With two,
    // the per-SIM operators may still name one.
    if (identity->m_vendor.empty() && identity->m_simNo <= 1) {
        _polling = false;
        reportFailure(MSG_CHECK_SIM);
        return;
    }
    if (identity->m_simNo == 1) {
        // _otherSim tells how far the SIM choice has got: 0 for a single SIM, 1 while the first
        // choice is tried, 2 once checkAnotherSim() has moved on. With two SIMs "A" and "B" the
        // purchase starts at 1 with "A".
        _otherSim = 0;
        _currentCarrier = identity->m_vendor;
    } else {
        _otherSim = 1;
        _currentCarrier = !identity->m_vendor0.empty() ? identity->m_vendor0 : identity->m_vendor1;
        // No SIM operators reported (a SIM count of 0): the operator in use is all there is.
        if (_currentCarrier.empty()) _currentCarrier = identity->m_vendor;
    }
    engine::log("currentVendor: %s", _currentCarrier.c_str());
    _lastStatus = 0;
    // Raised before the check is sent, because onInternetChecking() ignores answers that arrive
    // while it is down.
    _vendorRequestPending = true;
    NativeHandler::getInstance()->checkInternet(0);
    post("show_loading");
}

void PurchaseHandler::onInternetChecking(engine::Ref* object) {
    // Only the answer to a purchase's own online check moves the purchase on.
    if (!_vendorRequestPending) return;
    auto* text = dynamic_cast<engine::StringObject*>(object);
    // Lowered at the first answer, so a second "internet_cheking" post cannot start the same order
    // again. A payload that is absent or not a StringObject counts as offline.
    _vendorRequestPending = false;
    if (!text || text->getValue() != "1") {
        _polling = false;
        _resultMessage = MSG_NEED_INTERNET;
        postResultPopup();
        return;
    }
    _awaitingVendor = true;
    NativeHandler::getInstance()->getVendorId();
}

void PurchaseHandler::onVendor(engine::Ref* object) {
    // A vendor answer nobody asked for must not place an order (an SMS costs money).
    if (!_awaitingVendor) {
        engine::log("PurchaseHandler::onVendor: no purchase waits for the vendor");
        return;
    }
    // Lowered before the order is requested, so a repeated vendor answer cannot place a second
    // one.
    _awaitingVendor = false;
    auto* text = dynamic_cast<engine::StringObject*>(object);
    // Kept and logged, but the order does not use it: getOrder_9029() sends the operator chosen
    // from the SIM data.
    _hostVendor = text ? text->getValue() : "";
    engine::log("PurchaseHandler::onVendor: %s", _hostVendor.c_str());
    getOrder_9029();
}

void PurchaseHandler::getOrder_9029() {
    // Cleared for each order, so that a status reported for the first SIM's order before this
    // point does not decide the second one's deadline.
    _lastStatus = 0;
    _orderCarrier = _currentCarrier;
    std::string path = "v1/order/gen?" + engine::Url::buildQuery(
                                             {{"client_id", clientId()},
                                              {"op", _currentCarrier},
                                              {"item", _currentProduct},
                                              {"uid", std::to_string(GiftCodeSystem::getInstance()->m_uid)}});
    engine::log("PurchaseHandler::getOrder_9029 - %s",
                (engine::Settings::getInstance()->getApiBase() + path).c_str());
    sendGet(path, [this](const HttpResponse& response) { onResponseOrderCode(response); });
}

void PurchaseHandler::onResponseOrderCode(const HttpResponse& response) {
    engine::log("PurchaseHandler::onResponseOrderCode %s", response.body.c_str());
    if (!_polling) {
        // The purchase was paid meanwhile (a late poll of the first SIM's order): no second SMS.
        engine::log("PurchaseHandler::onResponseOrderCode: the purchase is already settled; no SMS sent");
        return;
    }
    ValueMap answer;
    if (!readObject(response, answer)) {
        reportFailure();
        return;
    }
    const Value* data = member(answer, "data");
    if (!data || data->isNull()) return;  // no order: nothing more
    if (data->getType() != Value::Type::Map) {
        reportFailure();
        return;
    }
    const ValueMap& order = data->asValueMap();
    const Value* content = member(order, "content");
    const Value* to = member(order, "to");
    const Value* orderId = member(order, "order_id");
    // The recipient and the order id must not be empty, since the SMS and the polling depend on
    // them; an empty content is let through.
    if (!isString(content) || !isString(to) || to->asString().empty() || !isString(orderId) ||
        orderId->asString().empty()) {
        reportFailure();
        return;
    }
    // Stored before polling starts, because m_requestCheckResult() reads the id at each poll.
    // Until this line the id of the previous order stays in place.
    _orderId = orderId->asString();
    NativeHandler::getInstance()->sendSms9029(ValueMap{
        {"to_be_called", "sms9029Sent"}, {"sms_content", content->asString()}, {"sms_to", to->asString()}});
    startPolling();
}

// Polling ------------------------------------------------------------------------

bool PurchaseHandler::isTicking() const {
    // Covers both phases of polling: the wait before the repeating timer exists and the repeating
    // timer itself.
    return isScheduled(kTickKey) || isScheduled(kPollStartKey);
}

void PurchaseHandler::startPolling() {
    unschedule(kTickKey);
    scheduleOnce(
        [this](float) {
            // The deadline counts from the end of this first wait, not from the sending of the
            // SMS.
            _elapsed = 0;
            schedule([this](float) { tickCheck(); }, POLL_INTERVAL, kTickKey);
        },
        POLL_INTERVAL, kPollStartKey);
}

void PurchaseHandler::tickCheck() {
    // Time is counted in ticks rather than measured. If the interval were 5 and the deadline 60,
    // the deadline branch would run on the twelfth tick.
    _elapsed += POLL_INTERVAL;
    engine::log("PurchaseHandler::tickCheck %f - %s", _elapsed, _orderId.c_str());
    if (_elapsed >= POLL_DEADLINE) {
        unschedule(kTickKey);
        // A status of 1 has already been credited and has stopped this timer, so a nonzero status
        // here is a different one; it is credited at the deadline. With 0 the purchase has failed
        // on this SIM.
        if (_lastStatus != 0) {
            creditSms(_orderCarrier);
        } else {
            _resultMessage = MSG_FAILURE;
            // With a single SIM the failure is shown at once. Otherwise checkAnotherSim() decides
            // between a new order and the popup, which then shows the message set just above.
            if (GiftCodeSystem::getInstance()->m_simNo == 1)
                postResultPopup();
            else
                checkAnotherSim();
        }
        post("hide_loading");
    }
    // Runs on the deadline tick too, as a last poll. After a failure _polling is still true, so a
    // status of 1 in that answer is still credited; after a credit it is false and the answer is
    // dropped.
    m_requestCheckResult();
}

void PurchaseHandler::m_requestCheckResult() {
    std::string path = "v1/order/polling?" +
                       engine::Url::buildQuery({{"order_id", _orderId},
                                                {"uid", std::to_string(GiftCodeSystem::getInstance()->m_uid)},
                                                {"client_id", clientId()}});
    engine::log("m_requestCheckResult %s", (engine::Settings::getInstance()->getApiBase() + path).c_str());
    // Copied into the callback, since _orderCarrier can change to the other SIM's operator while
    // this request is under way.
    std::string carrier = _orderCarrier;
    sendGet(path,
            [this, carrier](const HttpResponse& response) { onResponseCheckResult(response, carrier); });
}

void PurchaseHandler::onResponseCheckResult(const HttpResponse& response, const std::string& orderCarrier) {
    engine::log("PurchaseHandler::onResponseCheckResult %s", response.body.c_str());
    // Several polls can be under way at once. The first paid answer closes the purchase, and this
    // check keeps the others from crediting it again.
    if (!_polling) return;
    ValueMap answer;
    if (!readObject(response, answer)) {
        reportFailure();
        return;
    }
    const Value* data = member(answer, "data");
    // An answer without data says nothing about the order yet, so the timer simply goes on to the
    // next poll.
    if (!data || data->isNull()) return;
    const Value* status =
        data->getType() == Value::Type::Map ? member(data->asValueMap(), "status") : nullptr;
    if (!status || status->getType() != Value::Type::Int) {
        reportFailure();
        return;
    }
    _lastStatus = status->asInt();
    if (_lastStatus == 1) {
        // Both timers are stopped, since a late answer for the first SIM's order can arrive while
        // the second order is still in its first wait.
        unschedule(kTickKey);
        unschedule(kPollStartKey);
        engine::log("purchase sms done.");
        creditSms(orderCarrier);
        post("hide_loading");
    }
}

void PurchaseHandler::creditSms(const std::string& paidCarrier) {
    // SMS purchases are credited at the plain amount. The purchase is closed below whatever the
    // result, as setUserAmount() shows its own popup for success and failure.
    setUserAmount(false);
    _polling = false;
    preferSimThatPaid(paidCarrier);
}

void PurchaseHandler::checkAnotherSim() {
    GiftCodeSystem* identity = GiftCodeSystem::getInstance();
    if (_otherSim == 1 && identity->m_simNo == 2) {
        // Moved on before the new order, so a second missed deadline ends in the popup instead of
        // another SMS. With "A" and "B", a failure on "A" orders through "B", and a failure there
        // is final.
        _otherSim = 2;
        std::string next;
        if (_currentCarrier == identity->m_vendor0)
            next = identity->m_vendor1;
        else if (_currentCarrier == identity->m_vendor1)
            next = identity->m_vendor0;
        if (next.empty()) {
            postResultPopup();
            return;
        }
        _currentCarrier = next;
        engine::log("checkAnotherSim: %d - %d - %s", _otherSim, identity->m_simNo, _currentCarrier.c_str());
        getOrder_9029();
        return;
    }
    // The second SIM was tried already, or there is no second SIM to try: the failure is shown.
    postResultPopup();
}

void PurchaseHandler::preferSimThatPaid(const std::string& paidCarrier) {
    GiftCodeSystem* identity = GiftCodeSystem::getInstance();
    // Only when the second SIM's own order paid (not a late answer for the first SIM's).
    if (identity->m_simNo != 2 || _otherSim == 1 || paidCarrier != _currentCarrier) return;
    // checkAndSend9029_exec() tries m_vendor0 first, so after "B" has paid, the pair "A", "B"
    // becomes "B", "A". The next device details answer that reports more than one SIM writes both
    // fields anew.
    std::swap(identity->m_vendor0, identity->m_vendor1);
    engine::log("PurchaseHandler: the SIM that paid is tried first next time (%s)",
                identity->m_vendor0.c_str());
}

// Scratch card -------------------------------------------------------------------

void PurchaseHandler::cardPurchaseFinished2(const std::string& carrier, const std::string& code,
                                            const std::string& serial) {
    _cardCarrier = carrier;
    _cardCode = code;
    _cardSerial = serial;
    GiftCodeSystem* identity = GiftCodeSystem::getInstance();
    std::string uid = std::to_string(identity->m_uid);
    std::string client = clientId();
    // The checksum covers the raw values without separators, in an order that differs from the
    // query's. User id 7, client "c1", code "123", serial "456" and carrier "X" give "7c1123456X".
    std::string input = uid + client + code + serial + carrier;
    // The input holds the card's code and serial: only its length is logged.
    engine::log("preEncode: (%zu characters)", input.size());
    if (!identity->hasChecksumKey()) {
        engine::logError("PurchaseHandler::cardPurchaseFinished2: no checksum key configured; card not sent");
        reportFailure();
        return;
    }
    std::string checksum = identity->getHmac(input);
    engine::log("encoded: %s", masked(checksum).c_str());
    std::string path = "v1.1/card/charge?" + engine::Url::buildQuery({{"code", code},
                                                                      {"op", carrier},
                                                                      {"serial", serial},
                                                                      {"uid", uid},
                                                                      {"client_id", client},
                                                                      {"checksum", checksum}});
    // The same URL for the log, with the card's numbers and the checksum shown by length only.
    std::string shown = "v1.1/card/charge?code=" + masked(code) +
                        "&op=" + engine::Url::encodeComponent(carrier) + "&serial=" + masked(serial) + "&" +
                        engine::Url::buildQuery({{"uid", uid}, {"client_id", client}}) +
                        "&checksum=" + masked(checksum);
    engine::log("cardPurchaseFinished2: %s", (engine::Settings::getInstance()->getApiBase() + shown).c_str());
    sendGet(path, [this](const HttpResponse& response) { onResponseCardPurchaseFinish(response); });
}

void PurchaseHandler::onResponseCardPurchaseFinish(const HttpResponse& response) {
    engine::log("PurchaseHandler::onResponseCardPurchaseFinish %s", redactCardAnswer(response.body).c_str());
    ValueMap answer;
    if (!readObject(response, answer)) {
        reportFailure();
        return;
    }
    const Value* data = member(answer, "data");
    if (!data || data->getType() != Value::Type::Map) {
        reportFailure();
        return;
    }
    const ValueMap& card = data->asValueMap();
    const Value* amount = member(card, "card_amount");
    // The face value has to arrive as text; a JSON number is refused as a failed answer.
    if (!isString(amount)) {
        reportFailure();
        return;
    }
    const Value* serial = member(card, "serial");
    if (!serial) {
        engine::logWarn("PurchaseHandler::onResponseCardPurchaseFinish: the answer names no serial");
        return;
    }
    if (!isString(serial)) {
        reportFailure();
        return;
    }
    // Guards against a repeated answer for the card credited last: it is only logged, with no
    // second credit and no popup.
    if (serial->asString() == _lastCreditedSerial) {
        engine::logWarn("PurchaseHandler::onResponseCardPurchaseFinish: this card was credited already");
        return;
    }
    int value = leadingInt(amount->asString());
    if (value < 1) {
        reportFailure();
        return;
    }
    // The first-card bonus needs a value of at least 20000. A 20000 card then gives 44 doubled to
    // 88, while a 10000 card gives its plain 20 and leaves the bonus for a later card.
    bool doubled = GV::firstCard == 1 && value >= 20000;
    if (!setAmountFromCard_DB(value, doubled)) return;  // an unknown face value keeps the bonus
    if (doubled) GiftCodeSystem::getInstance()->saveFirstPurchase(GiftCodeSystem::TYPE_CARD);
    // Recorded only after the credit, so an answer that failed does not block a later one for the
    // same card.
    _lastCreditedSerial = serial->asString();
}
