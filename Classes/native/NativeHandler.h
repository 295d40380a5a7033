// The game's side of the host bridge: sends the host application its messages
// (device details, online check, vendor, SMS, store purchase, backup, sharing,
// local notifications) and turns the host's answers into notifications.
#pragma once

#include <string>

#include "engine/base/Value.h"
#include "engine/core/Node.h"

class IapResultHandler;

class NativeHandler : public engine::Node {
public:
    static NativeHandler* m_instance;
    static NativeHandler* getInstance();

    // The selector group every answer of this class is registered in.
    static const char* const SELECTOR_GROUP;  // "NativeHandler2"
    // Local notification kinds.
    static const int NOTIFICATION_TASK = 1;
    static const int NOTIFICATION_ENERGY = 2;
    // The text shown by a local notification of that kind ("" for unknown kinds).
    static std::string getNotificationContent(int type);

    // Messages to the host ------------------------------------------------------
    void checkInternet(int nextType);
    void getVendorId();
    void sendSms9029(const engine::ValueMap& params);
    void chargeIAP(const engine::ValueMap& params);
    void get_Email_IMEI_VENDOR_info();
    void backupDB();
    void shareLinkFB();
    // Asks the host to show the notification of that kind after `seconds`.
    void setNotification(int type, int seconds);
    void removeNotification(int type);

    // Answers from the host (registered as selectors; public for tests) --------
    void SampleSelector(const engine::ValueMap& params);
    void response_checkOnline(const engine::ValueMap& params);
    void responseShareLinkFb(const engine::ValueMap& params);
    void response_IAP(const engine::ValueMap& params);
    void response_getEmailAddress(const engine::ValueMap& params);
    void sms9029Sent(const engine::ValueMap& params);

    // The purchase handler that settles store purchase answers; not owned.
    void setIapResultHandler(IapResultHandler* handler) { _iapResultHandler = handler; }
    IapResultHandler* getIapResultHandler() const { return _iapResultHandler; }

    bool isSelectorRegistered() const { return _selectorRegistered; }

private:
    NativeHandler();
    void registerSelector(const std::string& name, void (NativeHandler::*method)(const engine::ValueMap&));

    bool _selectorRegistered = false;
    IapResultHandler* _iapResultHandler = nullptr;
};
