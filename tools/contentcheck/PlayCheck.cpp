// A fixpoint over the story: quests open by "next" and by offering dialogues whose requirements can
// be met; dialogues show when their entry condition can hold and their character stands in the scene;
// every line the player can answer posts its talk value and its answers' activities.
#include "PlayCheck.h"

namespace contentcheck {

namespace {

// Activities the game posts by itself with an empty value.
const std::set<std::string>& emptyValuePosts() {
    // isPosted consults this list only for an empty value, after the pairs collected from the
    // content have failed to match.
    static const std::set<std::string> s = {"open_dialog",    "close_dialog",
                                            "open_phone",     "close_phone",
                                            "close_popup",    "buy_cloth",
                                            "buy_bunch_item", "collect_hidden_reward",
                                            "get_daily_gift", "progress_task_project",
                                            "go_shoping"};
    return s;
}

const std::set<std::string>& gamePopups() {
    static const std::set<std::string> s = {"popup_setting",
                                            "popup_energy",
                                            "popup_cash",
                                            "popup_diamond",
                                            "popup_news",
                                            "popup_dailygift",
                                            "popup_friend_npc",
                                            "popup_friend_facebook",
                                            "popup_quest",
                                            "popup_callnow",
                                            "popup_rank_up",
                                            "popup_level_up",
                                            "popup_confirm_share_fb"};
    return s;
}

}  // namespace

// The order matters. indexLayouts fills _sceneLayouts and _placedUis, which explore reads; explore
// then fills _quests, _visited, _posted and _projectOffers, which checkTasks needs through
// isPosted. Called earlier, checkTasks would skip every task, because no quest would count as
// reachable yet.
void PlayCheck::run() {
    indexLayouts();
    explore();
    checkBubblePlacement();
    checkTasks();
}

void PlayCheck::indexLayouts() {
    auto addUis = [&](const LayoutInfo& layout) {
        for (const std::string& n : layout.mainChildren) {
            std::vector<std::string> p = nameParts(n);
            // A child whose name parts are "ui" and "12" places ui row 12. The isDecimal test
            // keeps a name with a non-numeric second part from being read as id 0.
            if (p.size() >= 2 && p[0] == "ui" && isDecimal(p[1])) _placedUis.insert(parseInt(p[1]));
        }
    };
    std::string problem;
    // A scene whose layout cannot be read is left out of _sceneLayouts without a report here, and
    // entryAvailable then treats its characters as absent.
    for (const SceneRow& s : _ctx.model.scenes)
        if (std::optional<LayoutInfo> l = _ctx.layouts.find(s.uiFileName, problem)) {
            _sceneLayouts[s.id] = *l;
            addUis(*l);
        }
    // Project layouts add their buttons but not their characters, so an NPC placed only there does
    // not count as standing in a scene.
    for (const ProjectRow& p : _ctx.model.projects)
        if (std::optional<LayoutInfo> l = _ctx.layouts.find(p.path, problem)) addUis(*l);
}

// Judges an entry by what has been reached so far. The sets it reads only grow during explore, so
// an entry that fails in one round may pass in a later one, and one that passed stays available.
// Conditions without a branch here never open a dialogue by themselves.
bool PlayCheck::entryAvailable(const DialogRow& d) const {
    const ContentModel& m = _ctx.model;
    auto placedIn = [&](int sceneId) {
        auto it = _sceneLayouts.find(sceneId);
        return it != _sceneLayouts.end() && hasCharacter(it->second, d.npcId);
    };
    auto placedAnywhere = [&] {
        for (const auto& [id, layout] : _sceneLayouts)
            if (hasCharacter(layout, d.npcId)) return true;
        return false;
    };
    if (d.condition == "get_quest") {
        const QuestRow* q = m.questExact(d.target);
        if (!q) return false;
        // Each required quest has to be reachable, and each required conversation answerable;
        // neither has to be finished at this point of the search.
        for (const std::string& k : q->requireQuest)
            if (!_quests.count(k)) return false;
        for (const std::string& c : q->requireConversation)
            if (!_answered.count(parseInt(c))) return false;
        // A phone offer needs no character on stage, and any scene will do for the others, since
        // d.sceneId is not consulted for offers.
        return d.mobile || placedAnywhere();
    }
    if (d.condition == "do_quest_task") {
        const TaskRow* t = isDecimal(d.target) ? m.task(parseInt(d.target)) : nullptr;
        return t && _quests.count(t->questKey) && (d.mobile || placedIn(d.sceneId));
    }
    if (d.condition == "continue_story")
        return !d.mobile && (d.target.empty() || _answered.count(parseInt(d.target))) && placedIn(d.sceneId);
    if (d.condition == "make_friends") return !d.mobile && placedIn(d.sceneId);
    return false;
}

// Follows a conversation from one line and records what its answers can post. A line with answers
// branches into each answer's next; a line without them falls through to id + 1.
void PlayCheck::walk(int id, bool phone) {
    // Marking the line before following it ends loops: if 5 leads to 6 and 6 back to 5, the second
    // visit to 5 returns at once.
    if (!_visited.insert(id).second) return;
    // A newly seen line may satisfy a require_conversation or continue_story condition tested
    // earlier, so explore has to make another round.
    _changed = true;
    const DialogRow* d = _ctx.model.dialog(id);
    if (!d) return;
    if (!d->hasAnswers()) {
        if (!phone) walk(id + 1, phone);  // a phone call cannot move on without an answer
        return;
    }
    _answered.insert(id);
    for (int i = 0; i < 3; ++i) {
        const AnswerRow& a = d->answers[i];
        if (a.text.empty()) continue;
        // Talk values join the line id and the answer's letter: the second answer of dialogue 12
        // posts "12b", the form that talk tasks use as a target.
        _posted.insert({"talk", std::to_string(id) + static_cast<char>('a' + i)});
        for (size_t k = 0; k < a.activities.size(); ++k) {
            const std::string target = k < a.targets.size() ? a.targets[k] : "";
            _posted.insert({a.activities[k], target});
            if (a.activities[k] == "get_quest" && _ctx.model.questExact(target)) _quests.insert(target);
            // The offer is stored with the line's own target, so that isPosted can tie a project
            // to the task it was offered for.
            if (a.activities[k] == "get_project") _projectOffers.insert({target, d->target});
        }
        if (a.next != -1) walk(a.next, phone);
    }
}

// Starts from the player's doing and waiting quests and the placed buttons, then repeats until a
// round adds neither a quest nor a visited line. Whatever quest is still absent from _quests at
// that point is reported.
void PlayCheck::explore() {
    const ContentModel& m = _ctx.model;
    for (const PlayerRow& p : m.players) {
        for (const std::string& k : p.doingQuests) _quests.insert(k);
        for (const std::string& k : p.waitingQuests) _quests.insert(k);
    }
    for (const UiRow& u : m.uis)
        if (_placedUis.count(u.id)) _posted.insert({u.activity, u.target});
    _changed = true;
    while (_changed) {
        _changed = false;
        // The size comparison catches quests added by next as well as those granted by answers
        // inside walk, which does not set _changed for them.
        const size_t before = _quests.size();
        for (const QuestRow& q : m.quests)
            if (_quests.count(q.key))
                for (const std::string& n : q.next)
                    if (m.questExact(n)) _quests.insert(n);
        for (const DialogRow& d : m.dialogs)
            if (!d.condition.empty() && entryAvailable(d)) walk(d.id, d.mobile);
        if (_quests.size() != before) _changed = true;
    }
    for (const QuestRow& q : m.quests)
        if (!_quests.count(q.key))
            _ctx.report.error("quest_" + q.line + " " + q.key,
                              "the quest can never be taken: no reachable quest names it in next and no "
                              "offering dialogue for it can show");
}

// A bubble needs its character standing in the dialogue's scene.
void PlayCheck::checkBubblePlacement() {
    for (const DialogRow& d : _ctx.model.dialogs) {
        if (d.mobile) continue;
        const bool scenic = d.condition == "do_quest_task" || d.condition == "follow_quest_task" ||
                            d.condition == "continue_story" || d.condition == "make_friends";
        // A scene without a loaded layout is skipped, because nothing can be said about who stands
        // in it.
        auto it = _sceneLayouts.find(d.sceneId);
        if (scenic && it != _sceneLayouts.end() && !hasCharacter(it->second, d.npcId))
            _ctx.report.error(rowName("conversation", d.id),
                              "NPC " + std::to_string(d.npcId) + " has no placeholder in scene " +
                                  std::to_string(d.sceneId) + ", so this dialogue never shows");
        if (d.condition == "get_quest") {
            bool anywhere = false;
            for (const auto& [id, layout] : _sceneLayouts)
                anywhere = anywhere || hasCharacter(layout, d.npcId);
            if (!anywhere)
                _ctx.report.error(
                    rowName("conversation", d.id),
                    "NPC " + std::to_string(d.npcId) + " stands in no scene, so this offer never shows");
        }
    }
}

// Tests run from the most specific to the most general: project offers, pairs gathered by explore,
// empty values, then the rules for what the game posts itself. An activity that no rule covers
// counts as never posted.
bool PlayCheck::isPosted(const std::string& activity, const std::string& value, int taskId) const {
    const ContentModel& m = _ctx.model;
    // Both halves must match: value "3" for task 20 needs a reachable get_project answer with
    // target "3" on a line whose target is "20".
    if (activity == "do_project") return _projectOffers.count({value, std::to_string(taskId)}) > 0;
    if (_posted.count({activity, value})) return true;
    if (value.empty()) return emptyValuePosts().count(activity) > 0;
    const bool numeric = isDecimal(value);
    const int n = numeric ? parseInt(value) : 0;
    if (activity == "move") return value == "2";  // the play button of character creation
    if (activity == "collect_quest") return m.questExact(value) != nullptr;
    if (activity == "receive_call") {
        const DialogRow* d = numeric ? m.dialog(n) : nullptr;
        // The call must also have been reached by walk; an existing phone dialogue whose entry
        // never opens does not count.
        return d && d->mobile && _visited.count(n) &&
               (d->condition == "get_quest" || d->condition == "do_quest_task");
    }
    if (activity == "do_project_task") return numeric && m.projectTask(n);
    if (activity == "end_time_project") return numeric && m.project(n);
    if (activity == "collect_material") return numeric && n >= 1 && n <= 4;
    if (activity == "open_popup") return gamePopups().count(value) > 0;
    if (activity == "invite_friend") return numeric && n >= 1 && n <= 800;
    if (activity == "invite_join_project") {
        bool invite = false;
        for (const ProjectRow& p : m.projects) invite = invite || p.invite;
        return invite && numeric && n >= 1 && n <= 800;
    }
    if (activity == "call_now") {
        const TaskRow* t = numeric ? m.task(n) : nullptr;
        return t && t->canCallNow;
    }
    return false;
}

void PlayCheck::checkTasks() {
    for (const TaskRow& t : _ctx.model.tasks) {
        if (!_quests.count(t.questKey)) continue;  // the quest itself is reported
        bool possible = false;
        std::string list;
        for (const std::string& target : t.targets) {
            // One matching target is enough. A task with no targets never enters the loop and is
            // therefore reported as impossible.
            possible = possible || isPosted(t.activity, target, t.id);
            list += (list.empty() ? "" : ",") + target;
        }
        if (possible) continue;
        std::string why =
            "nothing in the content or the game posts \"" + t.activity + "\" with \"" + list + "\"";
        if (t.activity == "do_project")
            why +=
                " for this task (the offering line's target_condition must be " + std::to_string(t.id) + ")";
        _ctx.report.error(rowName("quest_task", t.id) + " (" + t.questKey + ")",
                          "the task can never be completed: " + why);
    }
}

}  // namespace contentcheck
