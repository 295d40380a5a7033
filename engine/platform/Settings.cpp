/*
 * Gathers deployment values from two sources into one shared object. configure reads the
 * environment first and the file second, so a file line overrides the same variable. Both sources
 * store the API base through setApiBase, which keeps its trailing slash. Missing values only
 * produce warnings; the returned flag reports only whether a named file could be read.
 */
#include "engine/platform/Settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace engine {

namespace {

std::string trim(const std::string& s) {
    // A string of blanks only has no first character to keep, so it is answered before the end is
    // searched for. Stripping "\r" also lets files with Windows line ends work, since loadFile
    // opens them in binary mode.
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string unquote(const std::string& s) {
    // The length check keeps a lone quote from matching itself as both ends. The quotes must be
    // the same kind: "abc" in double quotes loses them, while mixed ones stay in the value.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

std::string env(const char* name) {
    const char* v = std::getenv(name);
    // Building a std::string from a null pointer is undefined, so an unset variable becomes an
    // empty string and looks the same as one set to nothing.
    return v ? std::string(v) : std::string();
}

}  // namespace

Settings* Settings::getInstance() {
    static Settings* instance = new Settings();
    return instance;
}

bool Settings::configure(const std::string& settingsFile) {
    Settings* s = getInstance();
    s->loadFromEnvironment();
    bool ok = settingsFile.empty() || s->loadFile(settingsFile);
    if (s->_apiBase.empty()) logWarn("Settings: no API base set; the game server cannot be reached");
    if (s->_clientId.empty()) logWarn("Settings: no client identifier set");
    if (s->_checksumKey.empty()) logWarn("Settings: no checksum key set; card top-ups are disabled");
    return ok;
}

void Settings::loadFromEnvironment() {
    std::string v = env("NOVA_API_BASE");
    if (!v.empty()) setApiBase(v);
    v = env("NOVA_CLIENT_ID");
    if (!v.empty()) _clientId = v;
    v = env("NOVA_CHECKSUM_KEY");
    if (!v.empty()) _checksumKey = v;
}

bool Settings::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logError("Settings: cannot read settings file %s", path.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    loadText(text.str(), path);
    return true;
}

void Settings::loadText(const std::string& text, const std::string& name) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so logged numbers match those in a
        // text editor.
        ++number;
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        size_t eq = t.find('=');
        if (eq == std::string::npos) {
            logWarn("Settings: %s line %d has no '=', skipped", name.c_str(), number);
            continue;
        }
        std::string key = trim(t.substr(0, eq));
        // Accepts lines written for a shell: rfind at position 0 is a prefix test, and 7 is the
        // length of "export " with its space.
        if (key.rfind("export ", 0) == 0) key = trim(key.substr(7));
        // Trimmed before unquoting, so blanks inside the quotes survive. An empty value is still
        // applied and replaces one taken from the environment.
        std::string value = unquote(trim(t.substr(eq + 1)));
        if (!apply(key, value))
            logWarn("Settings: %s line %d: unknown key %s, skipped", name.c_str(), number, key.c_str());
    }
}

bool Settings::apply(const std::string& key, const std::string& value) {
    if (key == "NOVA_API_BASE" || key == "api_base")
        setApiBase(value);
    else if (key == "NOVA_CLIENT_ID" || key == "client_id")
        _clientId = value;
    else if (key == "NOVA_CHECKSUM_KEY" || key == "checksum_key")
        _checksumKey = value;
    else
        return false;
    return true;
}

void Settings::setApiBase(const std::string& value) {
    _apiBase = value;
    // The empty check must come first, because back() on an empty string is undefined. "host/api"
    // becomes "host/api/".
    if (!_apiBase.empty() && _apiBase.back() != '/') _apiBase += '/';
}

void Settings::clear() {
    _apiBase.clear();
    _clientId.clear();
    _checksumKey.clear();
}

}  // namespace engine
