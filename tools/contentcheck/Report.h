// The checker's findings: errors (a dangling reference or content the game cannot play, which fail
// the build) and warnings (doubtful content that still plays), each naming the table and row.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace contentcheck {

struct Finding {
    bool error = true;
    std::string where;    // "quest_nova nova_3", "layout scene_map_2.json", ...
    std::string message;  // what is wrong
};

class Report {
public:
    void error(const std::string& where, const std::string& message);
    void warning(const std::string& where, const std::string& message);
    void note(const std::string& message) { _notes.push_back(message); }

    const std::vector<Finding>& findings() const { return _findings; }
    const std::vector<std::string>& notes() const { return _notes; }
    int errorCount() const;
    int warningCount() const;

    // One line per finding ("error: <where>: <message>"), then the notes.
    void print(std::ostream& out) const;

private:
    std::vector<Finding> _findings;
    std::vector<std::string> _notes;
};

}  // namespace contentcheck
