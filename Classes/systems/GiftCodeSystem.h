// The device's identity towards the game server: the device details the host
// reported, the user id the server assigned (kept in "uid.txt"), the client
// identifier, the keyed checksum of card top-ups and the first-purchase flags
// (kept in "chkpmnt.txt").
#pragma once

#include <string>

namespace engine {
struct HttpResponse;
}

class GiftCodeSystem {
public:
    static GiftCodeSystem* m_instance;
    static GiftCodeSystem* getInstance();

    // Purchase types of the first-purchase flags.
    static const int TYPE_CARD = 1;
    static const int TYPE_IAP = 2;

    // Settles the user id at start-up and releases the loading scene.
    void getUID();
    // Asks the server for a user id; with startAfterLogin its answer posts "START_GAME_SCENE".
    void requestGetUID(bool startAfterLogin);
    // Reads "uid.txt" into the user id.
    void saveUIDtoLocal();
    bool checkUIDexist();
    // The 56-character Base64 form of the hexadecimal HMAC-SHA-1 of the text under the
    // checksum key; "" when no key is configured.
    std::string getHmac(const std::string& text);
    bool hasChecksumKey() const;
    // Loads / clears the first-purchase flags of GV.
    void checkFirstPurchase();
    void saveFirstPurchase(int type);
    // The login answer (public for tests).
    void onResponseGetUID(const engine::HttpResponse& response);

    // Device details (filled from the host's answer).
    std::string m_emails;
    std::string m_imei;
    std::string m_vendor;  // operator of the SIM in use
    int m_simNo = 0;
    std::string m_vendor0;  // operators of the first and second SIM (SIM count above 1)
    std::string m_vendor1;
    int m_clientVersion = 0;
    std::string m_partnerId;
    bool m_isOnline = true;
    int m_uid = 0;
    std::string m_clientId;  // from the settings
    bool m_startAfterLogin = false;

    // Server login requests sent since start (tests and diagnostics).
    int getLoginRequestCount() const { return _loginRequests; }
    // Back to a fresh state with the client identifier re-read from the settings (tests).
    void reset();

private:
    GiftCodeSystem();
    std::string uidPath() const;
    std::string purchasePath() const;

    int _loginRequests = 0;
};
