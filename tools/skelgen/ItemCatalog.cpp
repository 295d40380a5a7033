/*
 * Parses the JSON item list into one vector per sex, keeping an entry only if its names pass the
 * checks. A bad entry is reported and skipped while the rest still load, so a false result can
 * leave a partly filled catalog. find() then scans the vector of one sex and hands out pointers
 * into it, which a later load() can invalidate.
 */
#include "ItemCatalog.h"

#include <rapidjson/document.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace skel {

namespace {
// Falls back to def unless v is an array of at least three elements; a fourth is ignored.
art::Rgba colorOf(const rapidjson::Value& v, art::Rgba def) {
    if (!v.IsArray() || v.Size() < 3) return def;
    return art::Rgba::bytes(v[0].GetInt(), v[1].GetInt(), v[2].GetInt());
}
std::string str(const rapidjson::Value& v, const char* k) {
    auto it = v.FindMember(k);
    return it != v.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
}
}  // namespace

bool ItemCatalog::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(ss.str().c_str());
    // An empty file opens well but fails as a parse error, so it ends here too.
    if (!in || doc.HasParseError() || !doc.IsObject()) {
        std::fprintf(stderr, "skelgen: cannot read the item list %s\n", path.c_str());
        return false;
    }
    static const std::set<std::string> types = {"COAT", "DRESS",  "HAIR",     "PANT", "EYE",
                                                "HEAD", "ARMLET", "NECKLACE", "HAT",  "SHOES"};
    bool ok = true;
    for (const char* sex : {"female", "male"}) {
        auto list = doc.FindMember(sex);
        // A missing sex is no error: its list just stays as it was.
        if (list == doc.MemberEnd() || !list->value.IsArray()) continue;
        std::set<std::string> seen;
        for (const auto& v : list->value.GetArray()) {
            ItemArt it;
            it.art = str(v, "art");
            it.type = str(v, "type");
            it.name = str(v, "name");
            it.cut = str(v, "cut");
            it.sleeves = str(v, "sleeves");
            it.length = str(v, "length");
            it.icon = str(v, "icon");
            it.sex = sex;
            it.main = colorOf(v["main"], art::Rgba::bytes(240, 240, 240));
            it.accent = colorOf(v["accent"], art::Rgba::bytes(255, 255, 255));
            // Art names become attachment and file names: plain names only.
            bool plain =
                it.art.find_first_of("/\\ ") == std::string::npos && it.art.find("..") == std::string::npos;
            bool iconOk = it.icon.empty() || (it.icon[0] != '/' && it.icon.find("..") == std::string::npos);
            // The insert comes last so that only an entry passing the other checks claims its
            // name. seen is fresh for each sex, so both may use the same art name.
            if (it.art.empty() || !plain || !iconOk || !types.count(it.type) || !seen.insert(it.art).second) {
                std::fprintf(stderr, "skelgen: %s: bad or repeated %s item \"%s\" (type \"%s\")\n",
                             path.c_str(), sex, it.art.c_str(), it.type.c_str());
                ok = false;
                continue;
            }
            (std::string(sex) == "male" ? male_ : female_).push_back(it);
        }
    }
    return ok;
}

const ItemArt* ItemCatalog::find(const std::string& art, bool male) const {
    for (const auto& it : male ? male_ : female_)
        if (it.art == art) return &it;
    return nullptr;
}

}  // namespace skel
