// Deployment settings read at start-up: the game server's API base, the client
// identifier and the checksum key. They come from the environment
// (NOVA_API_BASE, NOVA_CLIENT_ID, NOVA_CHECKSUM_KEY) and from an optional
// settings file named on the command line, whose values win. Nothing is
// compiled in; the key is never logged.
#pragma once

#include <string>

namespace engine {

class Settings {
public:
    static Settings* getInstance();

    // Start-up entry of the desktop program: reads the environment, then the
    // settings file when a path is given. Returns false when the file was named
    // but could not be read (the environment values stay in force).
    static bool configure(const std::string& settingsFile = "");

    // Takes the values of the environment variables that are set and not empty.
    void loadFromEnvironment();
    // Reads "key = value" lines (keys NOVA_API_BASE / api_base, NOVA_CLIENT_ID /
    // client_id, NOVA_CHECKSUM_KEY / checksum_key; "#" starts a comment line).
    // Unknown keys and malformed lines are logged (by line number) and skipped.
    bool loadFile(const std::string& path);
    // Same, from text (name is used in log lines).
    void loadText(const std::string& text, const std::string& name);

    // The API base always ends with "/" when set.
    const std::string& getApiBase() const { return _apiBase; }
    const std::string& getClientId() const { return _clientId; }
    const std::string& getChecksumKey() const { return _checksumKey; }
    bool hasChecksumKey() const { return !_checksumKey.empty(); }

    void setApiBase(const std::string& value);
    void setClientId(const std::string& value) { _clientId = value; }
    void setChecksumKey(const std::string& value) { _checksumKey = value; }
    // Forgets every value (tests).
    void clear();

private:
    Settings() = default;
    bool apply(const std::string& key, const std::string& value);

    std::string _apiBase;
    std::string _clientId;
    std::string _checksumKey;
};

}  // namespace engine
