// Story references. Every message names the table and the row so that the content author can go
// straight to the line to fix.
#include "StoryCheck.h"

#include <rapidjson/document.h>

#include <fstream>
#include <set>
#include <sstream>

namespace contentcheck {

namespace {

// Popup keys the play and shop scenes open.
const std::set<std::string>& popupKeys() {
    // checkAnswerActivity reports an error for an open_popup target that is not in this set, so a
    // new popup needs its key added here before content can name it.
    static const std::set<std::string> keys = {"popup_setting",
                                               "popup_energy",
                                               "popup_cash",
                                               "popup_diamond",
                                               "popup_confirm_buy_material",
                                               "popup_lack_material",
                                               "popup_lack_cash",
                                               "popup_lack_glam",
                                               "popup_purchase_result",
                                               "popup_cheat",
                                               "popup_confirm_share_fb",
                                               "popup_news",
                                               "popup_dailygift",
                                               "popup_friend_npc",
                                               "popup_friend_facebook",
                                               "popup_quest",
                                               "popup_callnow",
                                               "popup_rank_up",
                                               "popup_level_up",
                                               "popup_confirm_buy_item",
                                               "popup_lack_cloth"};
    return keys;
}

const std::set<std::string>& dialogConditions() {
    static const std::set<std::string> c = {
        "", "continue_story", "make_friends", "follow_quest_task", "get_quest", "do_quest_task"};
    return c;
}

// Works for any row type with an int id. Each repeat is reported, so an id used three times gives
// two errors.
template <typename Row>
void duplicates(const std::vector<Row>& rows, const std::string& table, Report& report) {
    std::set<int> seen;
    for (const Row& r : rows)
        if (!seen.insert(r.id).second)
            report.error(rowName(table, r.id), "the id is used twice; lookups only ever find the first row");
}

}  // namespace

// The checks do not depend on each other: each reads the loaded content and adds to the report, so
// their order decides only the order of the findings. One broken row can therefore show up under
// several checks, and a check that meets a missing row has to step over it itself.
void StoryCheck::run() {
    checkDuplicates();
    checkQuests();
    checkTasks();
    checkDialogs();
    checkPhoneChains();
    checkPlayer();
    checkLevelsAndNames();
    checkProducts();
}

// Both outcomes after the exact match are errors; the looser lookup only picks the more helpful
// message. If the row's key is "nova_3", then "nova_03" fails the exact match but is found by
// quest(), so the author is told the right spelling rather than that the quest does not exist.
void StoryCheck::requireQuestKey(const std::string& where, const std::string& what, const std::string& key) {
    if (_ctx.model.questExact(key)) return;
    if (const QuestRow* q = _ctx.model.quest(key))
        _ctx.report.error(where, what + " \"" + key + "\" must be written exactly as " + q->key);
    else
        _ctx.report.error(where, what + " \"" + key + "\", which is no quest");
}

// Quests are compared by their full key, because the same id may appear in two quest lines:
// "nova_3" and "brisa_3" do not clash. The other tables are compared by id alone.
void StoryCheck::checkDuplicates() {
    const ContentModel& m = _ctx.model;
    std::set<std::string> keys;
    for (const QuestRow& q : m.quests)
        if (!keys.insert(q.key).second)
            _ctx.report.error("quest_" + q.line + " " + q.key, "the quest id is used twice in its line");
    duplicates(m.tasks, "quest_task", _ctx.report);
    duplicates(m.dialogs, "conversation", _ctx.report);
    duplicates(m.uis, "ui", _ctx.report);
    duplicates(m.npcs, "npc", _ctx.report);
    duplicates(m.items, "item", _ctx.report);
    // Male items get a pass of their own, so an id shared between the two item tables is not a
    // duplicate.
    duplicates(m.maleItems, "item_male", _ctx.report);
    duplicates(m.projects, "project", _ctx.report);
    duplicates(m.projectTasks, "project_task", _ctx.report);
    duplicates(m.scenes, "scene", _ctx.report);
}

void StoryCheck::checkQuests() {
    const ContentModel& m = _ctx.model;
    for (const QuestRow& q : m.quests) {
        const std::string where = "quest_" + q.line + " " + q.key;
        if (q.id < 0) _ctx.report.error(where, "the quest has no id");
        for (const std::string& k : q.next) requireQuestKey(where, "next names", k);
        for (const std::string& k : q.requireQuest) requireQuestKey(where, "require_quest names", k);
        for (const std::string& c : q.requireConversation) {
            // The isDecimal test has to come first: parseInt would turn "abc" into 0 and might
            // find an unrelated dialogue 0.
            const DialogRow* d = isDecimal(c) ? m.dialog(parseInt(c)) : nullptr;
            if (!d)
                _ctx.report.error(where,
                                  "require_conversation names dialogue \"" + c + "\", which does not exist");
            else if (!d->hasAnswers())
                _ctx.report.error(where, "require_conversation names dialogue " + c +
                                             ", which has no answer and so is never done");
        }
        if (m.tasksOf(q.key).empty())
            _ctx.report.error(where, "the quest has no task, so it can never be done");
        // A negative npc_id means that no character is named, and it is let through.
        if (q.npcId >= 0 && !m.npc(q.npcId))
            _ctx.report.warning(where, "npc_id " + std::to_string(q.npcId) + " is no scene character");
    }
}

void StoryCheck::checkTasks() {
    const ContentModel& m = _ctx.model;
    for (const TaskRow& t : m.tasks) {
        const std::string where = rowName("quest_task", t.id);
        if (!m.questExact(t.questKey))
            _ctx.report.error(where, "quest_id \"" + t.questKey + "\" is no quest key");
        if (t.activity.empty()) _ctx.report.error(where, "the task has no activity");
        if (t.targets.empty())
            _ctx.report.error(where, "the task has no target, so no activity can match it");
        if (t.activity == "talk") {
            for (const std::string& target : t.targets) {
                // Splits the target after its leading digits: "12b" gives "12" and "b". For plain
                // "12" nothing follows the digits, so the letter is empty and the target is
                // refused; "b" alone leaves the digits empty and is refused as well.
                const std::string digits = target.substr(0, target.find_first_not_of("0123456789"));
                const std::string letter = target.substr(digits.size());
                const DialogRow* d = digits.empty() ? nullptr : m.dialog(parseInt(digits));
                // This test must stay ahead of the next one, which indexes the three answers by
                // letter: "a" is 0 and "c" is 2, and any other letter would read outside the
                // array.
                if (!d || (letter != "a" && letter != "b" && letter != "c"))
                    _ctx.report.error(
                        where, "talk target \"" + target + "\" names no answer of an existing dialogue");
                else if (d->answers[letter[0] - 'a'].text.empty())
                    _ctx.report.error(
                        where, "talk target \"" + target + "\" is an answer without text, never shown");
            }
        }
    }
}

// Checks one activity of one answer by the kind of thing its target must name: a quest key, a row
// id, a roster number or a popup key. An activity without a branch here is accepted with whatever
// target it has.
void StoryCheck::checkAnswerActivity(const DialogRow& d, int answer, const std::string& activity,
                                     const std::string& target) {
    const ContentModel& m = _ctx.model;
    const std::string where = rowName("conversation", d.id) + " answer " + std::to_string(answer + 1);
    // Reports the bad target itself and returns false, so the && at each call skips the lookup and
    // the author gets one error instead of two.
    auto numeric = [&](const std::string& what) {
        if (!isDecimal(target)) {
            _ctx.report.error(where, activity + " needs a " + what + " id, not \"" + target + "\"");
            return false;
        }
        return true;
    };
    if (activity == "get_quest" || activity == "reject_quest" || activity == "collect_quest") {
        requireQuestKey(where, activity + " names", target);
    } else if (activity == "get_project") {
        if (numeric("project") && !m.project(parseInt(target)))
            _ctx.report.error(where, "get_project names project " + target + ", which does not exist");
        // The task is taken from the line's target, not the answer's. PlayCheck::isPosted matches
        // do_project tasks against that same column, so an offer that fails here cannot complete
        // such a task either.
        if (!m.task(parseInt(d.target)))
            _ctx.report.warning(where,
                                "the line offering a project should name the quest task it serves in "
                                "target_condition");
    } else if (activity == "move") {
        if (numeric("scene") && !m.scene(parseInt(target)))
            _ctx.report.error(where, "move names scene " + target + ", which does not exist");
    } else if (activity == "make_friends" || activity == "invite_friend") {
        // Friends are held against a range of ids and not looked up in m.npcs, so a number in the
        // range passes even when no npc row has it.
        if (numeric("NPC") && (parseInt(target) < 1 || parseInt(target) > 800))
            _ctx.report.error(where, activity + " names NPC " + target + ", outside the roster ids 1 to 800");
    } else if (activity == "open_popup") {
        if (!popupKeys().count(target))
            _ctx.report.error(where, "open_popup names \"" + target + "\", which no scene opens");
    } else if (activity == "talk" || activity == "receive_call") {
        if (numeric("dialogue") && !m.dialog(parseInt(target)))
            _ctx.report.error(where, activity + " names dialogue " + target + ", which does not exist");
    }
}

// Checks each line in three steps: its own references, then where it leads if it has no answers,
// then each answer's references. What the target column must hold depends on the condition: a
// quest key for get_quest, a task id for the quest task conditions, a dialogue id for
// continue_story.
void StoryCheck::checkDialogs() {
    const ContentModel& m = _ctx.model;
    for (const DialogRow& d : m.dialogs) {
        const std::string where = rowName("conversation", d.id);
        // An npc_id of -1 stands for no character and is accepted.
        if (d.npcId != -1 && !m.npc(d.npcId))
            _ctx.report.error(where, "npc_id " + std::to_string(d.npcId) + " is no scene character");
        if (!dialogConditions().count(d.condition))
            _ctx.report.warning(where, "condition \"" + d.condition + "\" is none the game knows");
        if (d.condition == "get_quest") {
            requireQuestKey(where, "target_condition names", d.target);
        } else if (d.condition == "do_quest_task" || d.condition == "follow_quest_task") {
            if (!isDecimal(d.target) || !m.task(parseInt(d.target)))
                _ctx.report.error(where, "target_condition \"" + d.target + "\" names no quest task");
        } else if (d.condition == "continue_story" && !d.target.empty()) {
            // A missing dialogue is caught here, which is why the branch below can use the
            // lookup's result without testing it for null.
            if (!isDecimal(d.target) || !m.dialog(parseInt(d.target)))
                _ctx.report.error(where, "target_condition \"" + d.target + "\" names no dialogue");
            else if (!m.dialog(parseInt(d.target))->hasAnswers())
                _ctx.report.error(where, "target_condition names dialogue " + d.target +
                                             ", which has no answer and so is never done");
        }
        if (d.condition == "continue_story" && !d.hasAnswers())
            _ctx.report.error(where,
                              "a story line needs an answer: without one it is never done and its "
                              "bubble never goes away");
        // Offers with get_quest are left out because they may show in any scene where the
        // character stands, and phone calls because they are not tied to a scene. For both,
        // scene_id is not checked.
        const bool bubble =
            !d.mobile && (d.condition == "continue_story" || d.condition == "make_friends" ||
                          d.condition == "do_quest_task" || d.condition == "follow_quest_task");
        if (bubble && !m.scene(d.sceneId))
            _ctx.report.error(where, "scene_id " + std::to_string(d.sceneId) + " is no scene");
        if (d.projectId != -1 && !m.project(d.projectId))
            _ctx.report.error(where, "project_id " + std::to_string(d.projectId) + " is no project");
        if (!d.hasAnswers()) {
            if (!m.dialog(d.id + 1))
                _ctx.report.error(where, "a line without answers continues with dialogue " +
                                             std::to_string(d.id + 1) + ", which does not exist");
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            const AnswerRow& a = d.answers[i];
            // An answer without text is never shown, so its other columns are not checked.
            if (a.text.empty()) continue;
            const std::string aw = where + " answer " + std::to_string(i + 1);
            if (a.next != -1 && !m.dialog(a.next))
                _ctx.report.error(aw,
                                  "next names dialogue " + std::to_string(a.next) + ", which does not exist");
            // Activities and targets are paired by position. With two activities and one target
            // the second activity is checked below with an empty target; surplus targets are not
            // looked at.
            if (a.activities.size() != a.targets.size())
                _ctx.report.warning(aw, "has " + std::to_string(a.activities.size()) + " activities and " +
                                            std::to_string(a.targets.size()) + " targets");
            for (size_t k = 0; k < a.activities.size(); ++k)
                checkAnswerActivity(d, i, a.activities[k], k < a.targets.size() ? a.targets[k] : "");
        }
    }
}

// A phone call cannot move on from a line without answers, so every line a call can reach needs one.
void StoryCheck::checkPhoneChains() {
    const ContentModel& m = _ctx.model;
    for (const DialogRow& start : m.dialogs) {
        if (!start.mobile) continue;
        // The set belongs to one call, so a dead end shared by two calls is reported once for each
        // and the author sees both ways into it.
        std::set<int> seen;
        std::vector<int> todo = {start.id};
        while (!todo.empty()) {
            int id = todo.back();
            todo.pop_back();
            const DialogRow* d = m.dialog(id);
            // Missing lines are passed over because checkDialogs already reports the reference.
            // The insert stops a call whose answers lead back to an earlier line from going round
            // for ever.
            if (!d || !seen.insert(id).second) continue;
            if (!d->hasAnswers()) {
                _ctx.report.error(rowName("conversation", id), "the phone call of dialogue " +
                                                                   std::to_string(start.id) +
                                                                   " reaches this line, which has no answer: "
                                                                   "the call can never end");
                continue;
            }
            // Every answer with text is followed, since the player may pick any of them. An answer
            // whose next is -1 ends the call and adds nothing to the list.
            for (const AnswerRow& a : d->answers)
                if (!a.text.empty() && a.next != -1) todo.push_back(a.next);
        }
    }
}

void StoryCheck::checkPlayer() {
    const ContentModel& m = _ctx.model;
    // Several rows are an error, but the first is still checked; with no row there is nothing more
    // to look at.
    if (m.players.size() != 1) {
        _ctx.report.error("user_db player", "the table must hold exactly one row, it holds " +
                                                std::to_string(m.players.size()));
        if (m.players.empty()) return;
    }
    const PlayerRow& p = m.players.front();
    const std::string where = "user_db player";
    for (const std::string& k : p.doingQuests) requireQuestKey(where, "doing_quest names", k);
    for (const std::string& k : p.waitingQuests) requireQuestKey(where, "waitting_quest names", k);
    for (const std::string& k : p.doneQuests) requireQuestKey(where, "done_quest names", k);
    if (p.questStartTimes.size() != p.doingQuests.size())
        _ctx.report.error(where, "time_start_doing_quest must have one time per doing quest");
    if (p.waitingTimes.size() != p.waitingQuests.size())
        _ctx.report.error(where, "waitting_quest_time must have one time per waiting quest");
    // This loop and the one after it compare doing_task with the doing quests in both directions.
    // If nova_1 is being done and owns tasks 1 and 2, a doing_task of "1,3" gives two errors: task
    // 3 belongs elsewhere or does not exist, and task 2 is missing.
    for (int t : p.doingTasks) {
        const TaskRow* task = m.task(t);
        bool ofDoing = false;
        // The null test is needed because an unknown task is reported only after this loop.
        for (const std::string& k : p.doingQuests) ofDoing = ofDoing || (task && task->questKey == k);
        if (!task)
            _ctx.report.error(where, "doing_task names task " + std::to_string(t) + ", which does not exist");
        else if (!ofDoing)
            _ctx.report.error(where, "doing_task " + std::to_string(t) + " belongs to no doing quest");
    }
    for (const std::string& k : p.doingQuests)
        for (const TaskRow* t : m.tasksOf(k)) {
            bool open = false;
            for (int id : p.doingTasks) open = open || id == t->id;
            if (!open)
                _ctx.report.error(where, "task " + std::to_string(t->id) + " of doing quest " + k +
                                             " is missing from doing_task");
        }
    for (int t : p.doneTasks)
        if (!m.task(t))
            _ctx.report.error(where, "done_task names task " + std::to_string(t) + ", which does not exist");
    for (int id : p.items)
        if (!m.item(id))
            _ctx.report.error(where, "item names item " + std::to_string(id) + ", which does not exist");
    for (int id : p.wornItems) {
        bool owned = false;
        for (int o : p.items) owned = owned || o == id;
        // Existence is tested before ownership, so an unknown item is reported as unknown and not
        // also as unowned.
        if (!m.item(id))
            _ctx.report.error(where, "item_use names item " + std::to_string(id) + ", which does not exist");
        else if (!owned)
            _ctx.report.error(where, "item_use " + std::to_string(id) + " is worn but not owned");
    }
    bool owns71 = false;
    for (int o : p.items) owns71 = owns71 || o == 71;
    if (!owns71)
        _ctx.report.warning(where,
                            "item 71 is not owned, so a coat over a dress leaves it unpaid in the shop");
    // These columns are read from the raw text because PlayerRow has no parsed field for them. A
    // NULL column is absent from the map and fails like a short list: "255, 224" holds two numbers
    // and is refused.
    for (const char* col : {"hair_color", "skin_color"}) {
        auto it = p.text.find(col);
        if (it == p.text.end() || parseIntList(it->second).size() < 3)
            _ctx.report.error(where, std::string(col) + " needs three numbers \"r, g, b\"");
    }
    auto scene = p.text.find("scene");
    // A NULL scene column is an error of its own and does not pass as scene 0.
    if (scene == p.text.end() || parseInt(scene->second) != 0)
        _ctx.report.error(where, "a new player starts in scene 0 (character creation first)");
}

void StoryCheck::checkLevelsAndNames() {
    const ContentModel& m = _ctx.model;
    // Starting from 0 means that level 1 must ask for at least 1 experience.
    int prev = 0;
    for (int lv = 1; lv <= 15; ++lv) {
        const LevelRow* row = nullptr;
        // The first row for a level is the one that counts; later rows for the same level are
        // ignored, as are levels above 15.
        for (const LevelRow& r : m.levels)
            if (r.level == lv && !row) row = &r;
        if (!row) {
            _ctx.report.error("user_db level", "no row for level " + std::to_string(lv));
            // prev is left alone, so with level 3 missing, level 4 is compared with level 2.
            continue;
        }
        if (row->reqExp <= prev)
            _ctx.report.error("user_db level " + std::to_string(lv), "reqExp must grow from level to level");
        // Updated even after an error, so one dip is reported once: for 10, 50, 40, 60 only the 40
        // is named, because 60 is then compared with 40.
        prev = row->reqExp;
    }
    if (m.femaleNames < 70)
        _ctx.report.error("npc_friend female_name",
                          "needs at least 70 names, has " + std::to_string(m.femaleNames));
    if (m.maleNames < 30)
        _ctx.report.error("npc_friend male_name",
                          "needs at least 30 names, has " + std::to_string(m.maleNames));
}

void StoryCheck::checkProducts() {
    // An empty path turns this check off, while a path that cannot be opened is an error.
    if (_ctx.productsFile.empty()) return;
    const std::string where = "ItemProductGlam.json";
    std::ifstream in(_ctx.productsFile, std::ios::binary);
    if (!in) {
        _ctx.report.error(where, "the product table " + _ctx.productsFile + " is missing");
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(buffer.str().c_str());
    if (doc.HasParseError() || !doc.IsArray()) {
        _ctx.report.error(where, "must be a JSON array of products");
        return;
    }
    std::set<std::string> keys;
    int index = 0;
    for (const auto& p : doc.GetArray()) {
        // The index advances before the entry is examined, so a bad entry does not shift the
        // numbers of those after it. They count from 0, as array positions do.
        const std::string pw = where + " [" + std::to_string(index++) + "]";
        // HasMember has to precede each [] because rapidjson asserts on a name that is not there.
        // IsInt also refuses fractions such as 10.5 and numbers too large for an int.
        if (!p.IsObject() || !p.HasMember("ProductID") || !p["ProductID"].IsString() ||
            !p.HasMember("Amount") || !p["Amount"].IsInt() || !p.HasMember("Unit") || !p["Unit"].IsString()) {
            _ctx.report.error(pw, "needs ProductID (text), Amount (integer) and Unit (text)");
            continue;
        }
        std::string key;
        for (char c : std::string(p["ProductID"].GetString())) key += static_cast<char>(std::tolower(c));
        std::string unit;
        for (char c : std::string(p["Unit"].GetString())) unit += static_cast<char>(std::tolower(c));
        // Keys are compared in lower case, so "Glam_1" and "glam_1" count as the same product.
        if (!keys.insert(key).second) _ctx.report.error(pw, "product key " + key + " is used twice");
        // The unit has been lowered too, so "Glam" is accepted, and the message shows the lowered
        // text, not the spelling in the file.
        if (unit != "glam" && unit != "xu" && unit != "calo")
            _ctx.report.error(pw, "Unit \"" + unit + "\" is none of glam, xu, calo");
        if (p["Amount"].GetInt() <= 0) _ctx.report.error(pw, "Amount must be positive");
    }
}

}  // namespace contentcheck
