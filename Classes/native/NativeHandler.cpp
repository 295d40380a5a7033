/*
 * Sends named messages with a map of parameters to the host application and turns the host's
 * answers into notifications. A request with an answer method of its own registers that method
 * first, so the selector exists before the host can call it; the vendor and backup requests share
 * SampleSelector, which the constructor registers. Store purchase answers go to the registered
 * IapResultHandler, which credits the product or supplies the popup's payload. The device details
 * answer fills GiftCodeSystem, where PurchaseHandler later reads the SIM operators and the SIM
 * count.
 */
#include "native/NativeHandler.h"

#include <cstdlib>

#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/HostBridge.h"
#include "native/IapResultHandler.h"
#include "native/ValueMapObject.h"
#include "systems/GiftCodeSystem.h"
#include "utils/Activity.h"
#include "utils/GV.h"

using engine::ValueMap;

NativeHandler* NativeHandler::m_instance = nullptr;
const char* const NativeHandler::SELECTOR_GROUP = "NativeHandler2";

namespace {

// A parameter as text; "" when absent.
std::string text(const ValueMap& params, const char* key) {
    auto it = params.find(key);
    return it == params.end() ? std::string() : it->second.asString();
}

bool has(const ValueMap& params, const char* key) {
    return params.count(key) != 0;
}

// The number is read through its text, so "2" and 2 give the same result. An absent or non-numeric
// parameter gives 0; where absence has to be told apart from 0, callers ask has() first.
int integer(const ValueMap& params, const char* key) {
    return std::atoi(text(params, key).c_str());
}

void post(const std::string& name, engine::Ref* object = nullptr) {
    engine::NotificationCenter::getInstance()->postNotification(name, object);
}

void send(const char* name, const ValueMap& params) {
    engine::HostBridge::getInstance()->sendMessage(name, params);
}

}  // namespace

NativeHandler* NativeHandler::getInstance() {
    if (!m_instance) {
        engine::log("NativeHandler::getInstance()");
        m_instance = new NativeHandler();  // kept for the life of the process
        m_instance->init();
    }
    return m_instance;
}

NativeHandler::NativeHandler() {
    engine::log("NativeHandler::NativeHandler()");
    // getVendorId() and backupDB() name "SampleSelector" as their receiver without registering it,
    // so it has to be in place before either can be called.
    if (!_selectorRegistered) {
        registerSelector("SampleSelector", &NativeHandler::SampleSelector);
        _selectorRegistered = true;
    }
}

void NativeHandler::registerSelector(const std::string& name,
                                     void (NativeHandler::*method)(const ValueMap&)) {
    // The stored callback keeps a bare pointer to this object, which holds because the single
    // instance is never deleted.
    engine::HostBridge::getInstance()->addSelector(
        SELECTOR_GROUP, name, [this, method](const ValueMap& params) { (this->*method)(params); });
}

std::string NativeHandler::getNotificationContent(int type) {
    switch (type) {
        case NOTIFICATION_TASK:
            return "Nhiệm vụ đã sẵn sàng. Yara sẽ giúp bạn hoàn thành.";
        case NOTIFICATION_ENERGY:
            return "Tràn đầy Calo. Cùng Yara giải phóng năng lượng nào.";
        default:
            // An unknown kind yields an empty text; setNotification() still sends its message
            // then, with "content" empty.
            return "";
    }
}

// Messages --------------------------------------------------------------------

void NativeHandler::checkInternet(int nextType) {
    registerSelector("response_checkOnline", &NativeHandler::response_checkOnline);
    send("isOnline_CPP",
         ValueMap{{"to_be_called", "response_checkOnline"}, {"nextType", std::to_string(nextType)}});
}

void NativeHandler::getVendorId() {
    // An answer of type 4 with a "vendorId" becomes the "vendor" notification that moves an SMS
    // purchase in PurchaseHandler on to its order.
    send("getVendorName", ValueMap{{"to_be_called", "SampleSelector"}});
}

void NativeHandler::sendSms9029(const ValueMap& params) {
    registerSelector("sms9029Sent", &NativeHandler::sms9029Sent);
    // The parameters go out as given, so the caller has to put "to_be_called" in them;
    // PurchaseHandler::onResponseOrderCode passes "sms9029Sent".
    send("sendSMS", params);
}

void NativeHandler::chargeIAP(const ValueMap& params) {
    registerSelector("response_IAP", &NativeHandler::response_IAP);
    // The receiver is set on a copy and replaces any "to_be_called" the caller supplied, so the
    // store's answer is directed to response_IAP.
    ValueMap message = params;
    message["to_be_called"] = "response_IAP";
    send("buyItem", message);
}

void NativeHandler::get_Email_IMEI_VENDOR_info() {
    registerSelector("response_getEmailAddress", &NativeHandler::response_getEmailAddress);
    send("get_Email_IMEI_VENDOR", ValueMap{{"to_be_called", "response_getEmailAddress"}});
}

void NativeHandler::backupDB() {
    send("backupDB", ValueMap{{"to_be_called", "SampleSelector"}});
}

void NativeHandler::shareLinkFB() {
    registerSelector("responseShareLinkFb", &NativeHandler::responseShareLinkFb);
    send("shareLink", ValueMap{{"to_be_called", "responseShareLinkFb"}});
}

void NativeHandler::setNotification(int type, int seconds) {
    engine::log("NativeHandler::setNotification: %d - %d", type, seconds);
    send("setNotification", ValueMap{{"type", std::to_string(type)},
                                     {"content", getNotificationContent(type)},
                                     {"period", std::to_string(seconds)}});
}

void NativeHandler::removeNotification(int type) {
    send("removeNotification", ValueMap{{"type", std::to_string(type)}});
}

// Answers ---------------------------------------------------------------------

void NativeHandler::SampleSelector(const ValueMap& params) {
    // One selector serves several answers, told apart by "type". A missing type reads as 0 and
    // falls to the default case, which does nothing.
    int type = integer(params, "type");
    engine::log("NativeHandler::SampleSelector: %d", type);
    switch (type) {
        case 1:
            if (has(params, "isOnline"))
                post("internet_cheking", engine::StringObject::create(text(params, "isOnline")));
            break;
        case 4:
            if (has(params, "vendorId")) {
                engine::log("NativeHandler::postNotification NOF_VENDOR");
                post("vendor", engine::StringObject::create(text(params, "vendorId")));
            }
            break;
        case 5: {
            // Missing or non-map backup data leaves this map empty, and "backup_done" is posted
            // all the same, so observers get an answer and the loading display is told to close.
            ValueMap backup;
            auto it = params.find("backupData");
            if (it != params.end() && it->second.getType() == engine::Value::Type::Map)
                backup = it->second.asValueMap();
            post("backup_done", ValueMapObject::create(backup));
            post("hide_loading");
            break;
        }
        case 6:
            engine::log("check user_db2.db exist: %s - %s", text(params, "isExist").c_str(),
                        text(params, "fileUrl").c_str());
            post("check_backup_db_done", ValueMapObject::create(params));
            break;
        case 7:
            // An online answer of 1 starts the backup. backupDB() names this same method as
            // receiver, so the result comes back through this switch.
            if (has(params, "isOnline") && integer(params, "isOnline") == 1) backupDB();
            break;
        default:
            break;
    }
}

void NativeHandler::response_checkOnline(const ValueMap& params) {
    if (!has(params, "isOnline")) return;
    std::string online = text(params, "isOnline");
    engine::log("NativeHandler::response_checkOnline: %s", online.c_str());
    // The state travels as text because PurchaseHandler::onInternetChecking compares it with "1".
    // When offline, that handler posts its popup but no "hide_loading", so the post that follows
    // here covers it.
    post("internet_cheking", engine::StringObject::create(online));
    if (std::atoi(online.c_str()) == 0) post("hide_loading");
}

void NativeHandler::responseShareLinkFb(const ValueMap& params) {
    // A missing result is empty text, which converts to 0 and is therefore posted as a sharing
    // error.
    std::string result = text(params, "result");
    engine::log("responseShareLinkFb: %s", result.c_str());
    post(std::atoi(result.c_str()) != 0 ? "SHARE_FB_SUCCESS" : "SHARE_FB_ERR");
}

void NativeHandler::response_IAP(const ValueMap& params) {
    int success = integer(params, "success");
    IapResultHandler* handler = _iapResultHandler;
    if (!handler) engine::logWarn("NativeHandler::response_IAP: no purchase handler for result %d", success);
    // The answer is read only for "success"; what gets credited is the product the handler stored
    // when the purchase began. setUserAmount() opens the popup itself, so this branch returns
    // before the popup below, which would otherwise appear twice.
    if (success == 1) {
        if (!handler) return;
        if (GV::firstIap == 1) {
            // The first-purchase bonus is used up only by a purchase that was credited.
            if (handler->setUserAmount(true))
                GiftCodeSystem::getInstance()->saveFirstPurchase(GiftCodeSystem::TYPE_IAP);
        } else {
            handler->setUserAmount(false);
        }
        return;
    }
    // The message is set before the popup is posted, because the popup receives the handler as
    // payload and shows its message. An answer without "success" counts as 0, the failed top-up.
    if (handler) {
        if (success == 0)
            handler->setResultMessage("Quá trình nạp không thành công. Bạn nạp lại nhé!");
        else if (success == 2)
            handler->setResultMessage("Mã số thẻ sai hoặc giao dịch này đã bị huỷ bỏ.");
        else if (success == 3)
            handler->setResultMessage("Mua vật phẩm không thành công.");
    }
    post("activity", Activity::create(Activity::OPEN_POPUP, "popup_purchase_result",
                                      handler ? handler->getPopupPayload() : nullptr));
}

void NativeHandler::response_getEmailAddress(const ValueMap& params) {
    GiftCodeSystem* identity = GiftCodeSystem::getInstance();
    identity->m_emails = text(params, "emails");
    identity->m_imei = text(params, "imei");
    identity->m_vendor = text(params, "vendor");
    identity->m_simNo = integer(params, "simNo");
    identity->m_partnerId = text(params, "partner_id");
    identity->m_clientVersion = integer(params, "clientVersion");
    // The two per-SIM operators are taken over only for more than one SIM; with a count of 1,
    // PurchaseHandler uses m_vendor alone.
    if (identity->m_simNo > 1) {
        identity->m_vendor0 = text(params, "vendor0");
        identity->m_vendor1 = text(params, "vendor1");
    }
    engine::log("NativeHandler::response_getEmailAddress: %d - %s", identity->m_simNo,
                identity->m_vendor.c_str());
    if (has(params, "isOnline")) {
        std::string online = text(params, "isOnline");
        engine::log("NativeHandler::response_checkOnline: %s", online.c_str());
        post("internet_cheking", engine::StringObject::create(online));
        identity->m_isOnline = std::atoi(online.c_str()) != 0;
        identity->getUID();
    } else {
        // An answer without an online state counts as online and the game scene is requested from
        // here. In the other branch getUID() is the last step and this method does not post
        // "START_GAME_SCENE".
        identity->m_isOnline = true;
        post("START_GAME_SCENE");
    }
}

void NativeHandler::sms9029Sent(const ValueMap&) {
    // Nothing waits for this answer: PurchaseHandler starts polling the order right after it hands
    // over the SMS.
    engine::log("NativeHandler::sms9029Sent");
}
