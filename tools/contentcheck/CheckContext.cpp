// Small helpers shared by the checks.
#include "CheckContext.h"

namespace contentcheck {

std::vector<std::string> nameParts(const std::string& name) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : name) {
        if (c == '_') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last piece is pushed even when empty, so the result holds at least one part: "" gives
    // {""} and "char_" gives {"char", ""}.
    parts.push_back(cur);
    return parts;
}

bool hasCharacter(const LayoutInfo& layout, int npcId) {
    for (const std::string& n : layout.mainChildren) {
        std::vector<std::string> p = nameParts(n);
        // The size test must come before p[1] is read. Whole parts are compared, so "char_3_1"
        // matches NPC 3 but "char_31" does not.
        if (p.size() >= 2 && p[0] == "char" && isDecimal(p[1]) && parseInt(p[1]) == npcId) return true;
    }
    return false;
}

}  // namespace contentcheck
