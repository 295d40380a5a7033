// Lookups over the loaded rows and the text conversions the game applies to them.
#include "ContentModel.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace contentcheck {

namespace {

// Finds rows by id or by quest key with linear scans over the loaded tables, and turns column text
// into lists, integers and flags. The scans return pointers into the model's own vectors, so a
// result is good only until that vector grows or is destroyed. parseIntList builds on
// parseTextList, which drops spaces and then splits on commas; quest() cleans and splits its key
// with the same two helpers. Integers go through atoi, which yields 0 for text without leading
// digits, and isDecimal is what tells a real 0 from such text.
template <typename Row>
const Row* findById(const std::vector<Row>& rows, int id) {
    for (const Row& r : rows)
        if (r.id == id) return &r;
    return nullptr;
}

std::string withoutSpaces(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

// Empty parts between separators are kept so positions still line up: "a,,b" gives "a", "" and
// "b", while "a," gives just "a".
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    std::string cur;
    for (char c : text) {
        if (c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);  // a trailing separator adds nothing
    return parts;
}

}  // namespace

std::vector<std::string> parseTextList(const std::string& text) {
    return split(withoutSpaces(text), ',');
}

std::vector<int> parseIntList(const std::string& text) {
    std::vector<int> out;
    for (const std::string& s : parseTextList(text)) out.push_back(std::atoi(s.c_str()));
    return out;
}

int parseInt(const std::string& text) {
    return std::atoi(text.c_str());
}

bool parseBool(const std::string& text) {
    std::string lower;
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "true";
}

bool isDecimal(const std::string& text) {
    if (text.empty()) return false;
    size_t i = (text[0] == '-') ? 1 : 0;
    // A lone "-" has no digits after the sign and is refused here; the loop below would otherwise
    // accept it.
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

const QuestRow* ContentModel::quest(const std::string& key) const {
    // The loose match: "nova_ 03" is cleaned to "nova_03", split into "nova" and "03", and finds
    // the nova row with id 3. Text after a second underscore is ignored.
    std::vector<std::string> parts = split(withoutSpaces(key), '_');
    // Without an underscore there is no parts[1] to read.
    if (parts.size() < 2) return nullptr;
    int id = std::atoi(parts[1].c_str());
    for (const QuestRow& q : quests)
        if (q.line == parts[0] && q.id == id) return &q;
    return nullptr;
}

const QuestRow* ContentModel::questExact(const std::string& key) const {
    for (const QuestRow& q : quests)
        if (q.key == key) return &q;
    return nullptr;
}

const TaskRow* ContentModel::task(int id) const {
    return findById(tasks, id);
}
const DialogRow* ContentModel::dialog(int id) const {
    return findById(dialogs, id);
}
const UiRow* ContentModel::ui(int id) const {
    return findById(uis, id);
}
const NpcRow* ContentModel::npc(int id) const {
    return findById(npcs, id);
}
const ItemRow* ContentModel::item(int id) const {
    return findById(items, id);
}
const ProjectRow* ContentModel::project(int id) const {
    return findById(projects, id);
}
const ProjectTaskRow* ContentModel::projectTask(int id) const {
    return findById(projectTasks, id);
}
const SceneRow* ContentModel::scene(int id) const {
    return findById(scenes, id);
}

std::vector<const TaskRow*> ContentModel::tasksOf(const std::string& questKey) const {
    std::vector<const TaskRow*> out;
    for (const TaskRow& t : tasks)
        if (t.questKey == questKey) out.push_back(&t);
    return out;
}

}  // namespace contentcheck
