// Turns real-money top-ups into premium currency, cash or energy: the SMS
// order with its polling (and one retry on the second SIM), the scratch card
// charge and the store purchase, each ending in one result message shown by
// "popup_purchase_result". A node: its timers run only while it is on the stage.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/base/Value.h"
#include "engine/core/Node.h"
#include "native/IapResultHandler.h"
#include "native/ItemPurchaseData.h"

namespace engine {
struct HttpResponse;
}

class PurchaseHandler : public engine::Node, public IapResultHandler {
public:
    static PurchaseHandler* m_instance;
    static PurchaseHandler* getInstance();

    // Result messages.
    static const char* const MSG_SUCCESS;  // "Bạn đã nạp thành công!"
    static const char* const MSG_FAILURE;  // "Quá trình nạp không thành công. Bạn nạp lại nhé!"
    static const char* const MSG_CHECK_SIM;  // "Bạn kiểm tra lại sim điện thoại nhé!"
    static const char* const
        MSG_NEED_INTERNET;  // "Bạn cần phải có kết nối internet để thực hiện chức năng này!"
    static constexpr const char* PRODUCT_FILE = "ItemProductGlam.json";
    // Polling: a tick every 2 s, decided at 16 s (the eighth tick).
    static constexpr float POLL_INTERVAL = 2.0f;
    static constexpr float POLL_DEADLINE = 16.0f;
    // Wait for a user id asked for by a purchase.
    static constexpr float UID_WAIT = 5.0f;

    // Product table ----------------------------------------------------------
    // Amount of a product; 0 when the key is not in the table.
    int getItemAmount(const std::string& key);
    // Reads the product table from an asset (replacing the table); returns the number of products.
    int getItemsPurchase(const std::string& fileName = PRODUCT_FILE);
    // The same from JSON text (tests and tools).
    int loadItemsPurchaseText(const std::string& text);
    const std::map<std::string, ItemPurchaseData>& getItemsPurchaseTable() const { return _products; }

    // Channels ------------------------------------------------------------------
    void checkAndSend9029(const engine::ValueMap& payload, const std::string& key);
    void buyItemIAP(const engine::ValueMap& dictionary);
    void cardPurchaseFinished2(const std::string& carrier, const std::string& code,
                               const std::string& serial);

    // Crediting -----------------------------------------------------------------
    // Credits the current product (doubled when asked) and reports the outcome.
    bool setUserAmount(bool doubled) override;
    // Credits a card of that face value; false (failure reported) for any other value.
    bool setAmountFromCard_DB(int value, bool doubled);

    // Observers of "internet_cheking" and "vendor".
    void add_NOF();
    void remove_NOF();

    // IapResultHandler
    void setResultMessage(const std::string& message) override { _resultMessage = message; }
    engine::Ref* getPopupPayload() override { return this; }
    const std::string& getResultMessage() const { return _resultMessage; }

    // Notification handlers and server answers (public for tests) -------------------
    void onInternetChecking(engine::Ref* object);
    void onVendor(engine::Ref* object);
    void onResponseOrderCode(const engine::HttpResponse& response);
    void onResponseCheckResult(const engine::HttpResponse& response, const std::string& orderCarrier);
    void onResponseCardPurchaseFinish(const engine::HttpResponse& response);

    // State (tests and diagnostics).
    const std::string& getCurrentProduct() const { return _currentProduct; }
    const engine::ValueMap& getSmsPayload() const { return _smsPayload; }
    bool isPolling() const { return _polling; }
    bool isTicking() const;
    int getLastStatus() const { return _lastStatus; }
    float getElapsed() const { return _elapsed; }
    const std::string& getOrderId() const { return _orderId; }
    const std::string& getCurrentCarrier() const { return _currentCarrier; }
    int getOtherSimState() const { return _otherSim; }
    bool isVendorRequestPending() const { return _vendorRequestPending; }
    const std::string& getLastCreditedSerial() const { return _lastCreditedSerial; }
    // Forgets every purchase in progress and reloads the product table (tests).
    void reset();

private:
    PurchaseHandler();
    bool init() override;

    void checkAndSend9029_exec();
    void getOrder_9029();
    void startPolling();
    void tickCheck();
    void m_requestCheckResult();
    void checkAnotherSim();
    void preferSimThatPaid(const std::string& paidCarrier);
    void creditSms(const std::string& paidCarrier);

    void postResultPopup();
    void reportSuccess();
    void reportFailure(const std::string& message = MSG_FAILURE);
    // GET to the API base + path; without an API base the answer is a failure, next frame.
    void sendGet(const std::string& pathAndQuery, std::function<void(const engine::HttpResponse&)> callback);

    std::map<std::string, ItemPurchaseData> _products;
    std::string _resultMessage;
    std::string _currentProduct;
    engine::ValueMap _smsPayload;
    bool _polling = false;
    int _lastStatus = 0;
    float _elapsed = 0;
    std::string _orderId;
    std::string _currentCarrier;
    std::string _orderCarrier;  // the carrier of the order being polled
    std::string _hostVendor;    // the operator the host reported last
    int _otherSim = 0;          // 0 single SIM, 1 first SIM in use, 2 second SIM tried
    bool _vendorRequestPending = false;
    bool _awaitingVendor = false;
    std::string _cardCarrier, _cardCode, _cardSerial;
    std::string _lastCreditedSerial;
};
