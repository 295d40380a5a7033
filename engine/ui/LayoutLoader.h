// Builds node and widget trees from the game's layout documents (JSON, see
// LayoutFormat.md beside this file). Names the content uses ("scene_start.csb")
// resolve to layouts/scene_start.json. A bad document is one log line naming
// the file and the problem, and nullptr.
#pragma once

#include <string>

namespace engine {

class Node;

class LayoutLoader {
public:
    // "scene_start.csb" → "layouts/scene_start.json"; a name already under
    // layouts/ or ending in .json is kept as it is.
    static std::string resolvePath(const std::string& name);
    // The built tree (autoreleased), or nullptr with a log line.
    static Node* load(const std::string& name);
    static Node* createNode(const std::string& name) { return load(name); }
    // From document text; `fileForLog` names it in log lines.
    static Node* loadFromString(const std::string& json, const std::string& fileForLog);
};

}  // namespace engine
