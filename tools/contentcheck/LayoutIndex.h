// Reads the layout documents the content names ("scene_map_2.csb" is layouts/scene_map_2.json) and
// keeps what the checker needs: the root's direct children and the placeholders of "layer_main".
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace contentcheck {

struct LayoutInfo {
    std::string file;                       // the JSON file read
    std::vector<std::string> rootChildren;  // names of the root's direct children
    std::vector<std::string> mainChildren;  // names of the children of "layer_main", in order
    bool hasMain = false;
};

class LayoutIndex {
public:
    explicit LayoutIndex(std::string layoutsDir);

    // The layout for a content name ("scene_map_2.csb" or "scene_map_2.json"); nullopt with
    // `problem` set when the file is missing or is not a layout document.
    std::optional<LayoutInfo> find(const std::string& contentName, std::string& problem);

    // The file a content name resolves to.
    std::string pathFor(const std::string& contentName) const;

private:
    std::string _dir;
    std::map<std::string, std::optional<LayoutInfo>> _cache;
    std::map<std::string, std::string> _problems;
};

}  // namespace contentcheck
