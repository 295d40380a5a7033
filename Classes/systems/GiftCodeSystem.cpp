/*
 * Obtains a numeric user id for the device and keeps it, like the two first-purchase flags, in a
 * small file under the writable path. At start-up getUID reads the saved id or, when online, sends
 * a login whose answer arrives later in onResponseGetUID; START_GAME_SCENE is posted at once or
 * after that answer. m_startAfterLogin carries the wish to post across the asynchronous request.
 * The flags live in GV, so checkFirstPurchase has to load them before saveFirstPurchase writes
 * both back. getHmac stands apart and signs text with the key from the settings.
 */
#include "systems/GiftCodeSystem.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Digest.h"
#include "engine/events/NotificationCenter.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "utils/GV.h"

GiftCodeSystem* GiftCodeSystem::m_instance = nullptr;

namespace {

const char* const kSourceName = "jni/../../Classes/systems/GiftCodeSystem";
const char* const kUidFile = "uid.txt";
const char* const kPurchaseFile = "chkpmnt.txt";

// Up to `limit` characters of a file; false when it cannot be opened.
bool readPrefix(const std::string& path, size_t limit, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The buffer gets its full size first so that read can fill it in place. A shorter file ends
    // the read early, but gcount still tells how many bytes arrived: a 5-byte file gives 5
    // characters.
    out.assign(limit, '\0');
    in.read(out.data(), static_cast<std::streamsize>(limit));
    out.resize(static_cast<size_t>(in.gcount()));
    return true;
}

void postStartGame() {
    engine::NotificationCenter::getInstance()->postNotification("START_GAME_SCENE");
}

// An integer member of a JSON object (number or decimal text); false when absent or of another kind.
bool readInt(const engine::ValueMap& object, const char* key, int& out) {
    auto it = object.find(key);
    if (it == object.end()) return false;
    const engine::Value& v = it->second;
    if (v.getType() == engine::Value::Type::Int) {
        out = v.asInt();
        return true;
    }
    if (v.getType() == engine::Value::Type::String) {
        const std::string& s = v.asString();
        char* end = nullptr;
        long n = std::strtol(s.c_str(), &end, 10);
        // The text must be consumed whole: "12" gives 12, while "12a" is refused. The empty test
        // is needed because strtol also stops at the terminator there, and "" would pass as 0.
        if (s.empty() || *end != '\0') return false;
        out = static_cast<int>(n);
        return true;
    }
    return false;
}

}  // namespace

GiftCodeSystem* GiftCodeSystem::getInstance() {
    if (!m_instance) m_instance = new GiftCodeSystem();  // kept for the life of the process
    return m_instance;
}

GiftCodeSystem::GiftCodeSystem() : m_clientId(engine::Settings::getInstance()->getClientId()) {}

// Assigns a fresh object over this one, so pointers to the singleton stay valid. The two files and
// the flags in GV are not touched.
void GiftCodeSystem::reset() {
    *this = GiftCodeSystem();
}

std::string GiftCodeSystem::uidPath() const {
    return engine::FileUtils::getInstance()->getWritablePath() + kUidFile;
}

std::string GiftCodeSystem::purchasePath() const {
    return engine::FileUtils::getInstance()->getWritablePath() + kPurchaseFile;
}

// User id -----------------------------------------------------------------------

void GiftCodeSystem::getUID() {
    // A saved file wins over a login, and the game starts even when saveUIDtoLocal rejects its
    // content; m_uid then keeps its earlier value.
    if (engine::FileUtils::getInstance()->isFileExist(uidPath())) {
        engine::log("GiftCodeSystem::getUID-tfile != nullptr");
        saveUIDtoLocal();
        postStartGame();
        return;
    }
    engine::log("GiftCodeSystem::getUID-tfile == nullptr");
    if (m_isOnline)
        requestGetUID(true);
    else
        postStartGame();
}

void GiftCodeSystem::requestGetUID(bool startAfterLogin) {
    // Kept in the object because the answer comes back through the singleton without this
    // argument.
    m_startAfterLogin = startAfterLogin;
    // Counted before the address check, so an attempt with no server configured raises the count
    // too.
    ++_loginRequests;
    // An identifier that was empty at construction is read again, so one the settings have gained
    // since then still gets into the request.
    if (m_clientId.empty()) m_clientId = engine::Settings::getInstance()->getClientId();
    const std::string& base = engine::Settings::getInstance()->getApiBase();
    std::string url = base + "user/login";
    std::string body =
        engine::Url::buildQuery({{"partner_id", m_partnerId}, {"imei", m_imei}, {"client_id", m_clientId}});
    engine::log("GiftCodeSystem::getUID - %s -- data: %s", url.c_str(), body.c_str());
    if (base.empty()) {
        // Nothing to send to: answer as a failed login, later on the main thread like a real one.
        engine::logError("GiftCodeSystem::requestGetUID: no game server address configured");
        engine::Director::getInstance()->runOnMainThread([] {
            engine::HttpResponse failed;
            failed.error = "no game server address configured";
            GiftCodeSystem::getInstance()->onResponseGetUID(failed);
        });
        return;
    }
    engine::HttpClient::getInstance()->post(url, body, [](const engine::HttpResponse& response) {
        GiftCodeSystem::getInstance()->onResponseGetUID(response);
    });
}

void GiftCodeSystem::onResponseGetUID(const engine::HttpResponse& response) {
    engine::log("GiftCodeSystem::onResponseGetUID %s", response.body.c_str());
    bool ok = false;
    engine::Value answer = engine::Value::fromJson(response.body, &ok);
    int uid = 0;
    bool valid = ok && response.error.empty() && answer.getType() == engine::Value::Type::Map;
    if (valid) {
        const engine::ValueMap& object = answer.asValueMap();
        auto data = object.find("data");
        // The order of the tests matters: the iterator is dereferenced only when the member was
        // found, and read as a map only when it is one. {"data":{"uid":"42"}} gives 42, since
        // readInt also takes decimal text; without "uid" the login counts as failed.
        valid = data != object.end() && data->second.getType() == engine::Value::Type::Map &&
                readInt(data->second.asValueMap(), "uid", uid);
    }
    if (!valid) {
        // A failed login must not leave the loading scene waiting: go on without a user id,
        // as the offline path does; a purchase asks again later.
        if (m_startAfterLogin) {
            engine::logWarn("GiftCodeSystem::onResponseGetUID: login failed (%s), starting without a user id",
                            response.error.empty() ? "unexpected answer" : response.error.c_str());
            // Cleared before posting, so the answer to a later purchase login does not start the
            // game a second time.
            m_startAfterLogin = false;
            postStartGame();
        }
        // A failure leaves m_uid and the file as they were; if the request did not ask for a
        // start, no notification is posted.
        return;
    }
    // Set before the file is written, so the id in memory does not depend on the write. Once the
    // file exists, the next getUID reads it and sends no login.
    m_uid = uid;
    std::string path = uidPath();
    engine::log("write to uid.txt: %d - %s", m_uid, path.c_str());
    if (engine::FileUtils::getInstance()->writeStringToFile(std::to_string(m_uid), path))
        engine::log("Writing file to writable path succeed.");
    else
        engine::logAssert(kSourceName, "onResponseGetUID", 298, "can not write " + path);
    // Comes after the id is stored, so whoever reacts to the start notification already finds it
    // in m_uid.
    if (m_startAfterLogin) {
        m_startAfterLogin = false;
        postStartGame();
    }
}

// Copies the id from the file into m_uid, the reverse of the write in onResponseGetUID. On either
// early return m_uid is unchanged.
void GiftCodeSystem::saveUIDtoLocal() {
    std::string path = uidPath();
    std::string content;
    if (!readPrefix(path, 49, content)) {
        engine::log("can not open file %s", path.c_str());
        return;
    }
    engine::log("read content %s", content.c_str());
    // The leading decimal digits; a value beyond 32 bits is damage, not an id.
    long long value = std::strtoll(content.c_str(), nullptr, 10);
    // strtoll clamps numbers too long for it to the 64-bit limits, so those fail this range test
    // as well; 2147483648 is the first positive value refused.
    if (value < INT32_MIN || value > INT32_MAX) {
        engine::logWarn("GiftCodeSystem::saveUIDtoLocal: %s holds no valid user id", path.c_str());
        return;
    }
    m_uid = static_cast<int>(value);
}

// Answers by the presence of the file alone; m_uid is logged but has no part in the result.
bool GiftCodeSystem::checkUIDexist() {
    bool exists = engine::FileUtils::getInstance()->isFileExist(uidPath());
    engine::log("checkUIDexist: %d", m_uid);
    return exists;
}

// Checksum ----------------------------------------------------------------------

bool GiftCodeSystem::hasChecksumKey() const {
    return engine::Settings::getInstance()->hasChecksumKey();
}

std::string GiftCodeSystem::getHmac(const std::string& text) {
    // The input carries the card's code and serial: only its length is logged.
    engine::log("input string: (%zu characters)", text.size());
    const std::string& key = engine::Settings::getInstance()->getChecksumKey();
    // Callers have to treat "" as no checksum; hasChecksumKey lets them ask beforehand.
    if (key.empty()) {
        engine::logError("GiftCodeSystem::getHmac: no checksum key configured");
        return "";
    }
    // Base64 is applied to the hexadecimal text, not to the raw digest: 20 bytes become 40 hex
    // characters and those 56 in Base64. Encoding the raw bytes would give 28 characters and a
    // different checksum.
    std::string hex = engine::Digest::toHex(engine::Digest::hmacSha1(key, text));
    engine::log("sha1 string: %s", hex.c_str());
    std::string encoded = engine::Base64::encode(hex);
    engine::log("base64 done: %s", encoded.c_str());
    return encoded;
}

// First-purchase flags ------------------------------------------------------------

void GiftCodeSystem::checkFirstPurchase() {
    std::string path = purchasePath();
    std::string content;
    // A file that cannot be opened counts as no purchase yet, so both flags become 1, bonus
    // unused. The text saveFirstPurchase writes for one-digit flags is 28 characters long and fits
    // the limit of 99.
    if (!readPrefix(path, 99, content)) {
        engine::log("can not open file %s", path.c_str());
        GV::firstIap = 1;
        GV::firstCard = 1;
        return;
    }
    engine::log("GiftCodeSystem::checkFirstPurchase: %s", content.c_str());
    bool ok = false;
    engine::Value parsed = engine::Value::fromJson(content, &ok);
    if (!ok || parsed.getType() != engine::Value::Type::Map) {
        GV::firstIap = 1;
        GV::firstCard = 1;
        return;
    }
    // A member that is missing or not an integer counts as an unused bonus.
    const engine::ValueMap& object = parsed.asValueMap();
    int iap = 1, card = 1;
    if (!readInt(object, "firstIap", iap)) iap = 1;
    if (!readInt(object, "firstCard", card)) card = 1;
    GV::firstCard = card;
    GV::firstIap = iap;
    engine::log("checked-firstPayment: %d - %d", GV::firstIap, GV::firstCard);
}

// Sets one flag to 0, bonus used, and rewrites the whole file with both. With both at 1, TYPE_CARD
// stores {"firstIap":1,"firstCard":0}. Another type changes no flag but still writes the file.
void GiftCodeSystem::saveFirstPurchase(int type) {
    if (type == TYPE_IAP) GV::firstIap = 0;
    if (type == TYPE_CARD) GV::firstCard = 0;
    std::string content = "{\"firstIap\":" + std::to_string(GV::firstIap) +
                          ",\"firstCard\":" + std::to_string(GV::firstCard) + "}";
    engine::log("saveFirstPurchase: %s", content.c_str());
    std::string path = purchasePath();
    if (engine::FileUtils::getInstance()->writeStringToFile(content, path))
        engine::log("Writing file to writable path succeed.");
    else
        engine::logAssert(kSourceName, "saveFirstPurchase", 113, "can not write " + path);
}
