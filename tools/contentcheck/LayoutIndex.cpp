// Layout documents are JSON objects with "name" and "children" (see engine/ui/LayoutFormat.md).
#include "LayoutIndex.h"

#include <rapidjson/document.h>

#include <fstream>
#include <sstream>

namespace contentcheck {

namespace {

// Maps a content name to a layout file, parses that JSON and keeps the child names the checks ask
// for. find() uses the path from pathFor as its cache key, so names that differ only in folder or
// extension share one entry. Failures are cached along with their problem text, so a missing file
// is not opened a second time. childNames serves both the root and "layer_main", and leaves out
// children without a text name.
std::vector<std::string> childNames(const rapidjson::Value& node) {
    std::vector<std::string> names;
    if (!node.IsObject() || !node.HasMember("children") || !node["children"].IsArray()) return names;
    for (const auto& child : node["children"].GetArray())
        if (child.IsObject() && child.HasMember("name") && child["name"].IsString())
            names.push_back(child["name"].GetString());
    return names;
}

}  // namespace

LayoutIndex::LayoutIndex(std::string layoutsDir) : _dir(std::move(layoutsDir)) {
    if (!_dir.empty() && _dir.back() != '/') _dir += '/';
}

std::string LayoutIndex::pathFor(const std::string& contentName) const {
    std::string stem = contentName;
    const size_t slash = stem.find_last_of('/');
    if (slash != std::string::npos) stem = stem.substr(slash + 1);
    // The folder is cut off first, so a dot in a folder name cannot shorten the stem. With _dir
    // "layouts/", "ui/scene_map_2.csb" becomes "layouts/scene_map_2.json".
    const size_t dot = stem.find_last_of('.');
    if (dot != std::string::npos) stem = stem.substr(0, dot);
    return _dir + stem + ".json";
}

std::optional<LayoutInfo> LayoutIndex::find(const std::string& contentName, std::string& problem) {
    const std::string path = pathFor(contentName);
    auto cached = _cache.find(path);
    if (cached != _cache.end()) {
        problem = _problems[path];
        return cached->second;
    }
    std::optional<LayoutInfo> result;
    std::ifstream in(path, std::ios::binary);
    if (contentName.empty()) {
        problem = "no layout named";
    } else if (!in) {
        problem = "layout file " + path + " is missing";
    } else {
        std::stringstream buffer;
        buffer << in.rdbuf();
        rapidjson::Document doc;
        doc.Parse(buffer.str().c_str());
        if (doc.HasParseError() || !doc.IsObject()) {
            problem = "layout file " + path + " is not a JSON object";
        } else {
            LayoutInfo info;
            info.file = path;
            info.rootChildren = childNames(doc);
            if (doc.HasMember("children") && doc["children"].IsArray()) {
                for (const auto& child : doc["children"].GetArray()) {
                    if (child.IsObject() && child.HasMember("name") && child["name"].IsString() &&
                        std::string(child["name"].GetString()) == "layer_main") {
                        info.hasMain = true;
                        info.mainChildren = childNames(child);
                        // The first "layer_main" wins; a later child of the same name is not read.
                        break;
                    }
                }
            }
            result = info;
        }
    }
    // The empty result of a failure is stored too, which is what lets the lookup above answer for
    // it.
    _cache[path] = result;
    _problems[path] = problem;
    return result;
}

}  // namespace contentcheck
