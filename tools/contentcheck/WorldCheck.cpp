// World references. Layout names follow the game: a placeholder's kind is the first part of its name
// split at "_", its id the second part.
#include "WorldCheck.h"

#include <map>
#include <set>

namespace contentcheck {

namespace {

// One place where an item's art can sit: a skeleton slot plus the text put before and after the
// item's path to form the attachment name. For an item with path "a1", the first COAT rule gives
// "cloth/a1/C_body_top" in slot "Cloth_top". An empty suffix means the name ends with the path
// itself.
struct ArtRule {
    std::string slot, prefix, suffix;
};

// The outfit rules' slot and attachment names per item type.
const std::map<std::string, std::vector<ArtRule>>& femaleRules() {
    // The lambda runs once, on the first call, so the coat list can be built as a local and reused
    // for the dress. The map is static, so the returned reference and iterators into it stay valid
    // for later callers.
    static const std::map<std::string, std::vector<ArtRule>> rules = [] {
        std::vector<ArtRule> coat = {
            {"Cloth_top", "cloth/", "/C_body_top"},    {"Cloth_bot", "cloth/", "/C_body_bot"},
            {"Body_back", "cloth/", "/C_body_back"},   {"Cloth_Hand_L1", "cloth/", "/C_hand_L1"},
            {"Cloth_hand_L2", "cloth/", "/C_hand_L2"}, {"Cloth_Hand_R1", "cloth/", "/C_hand_R1"},
            {"Cloth_Hand_R2", "cloth/", "/C_hand_R2"}};
        // A dress is the seven coat slots plus the five lower-body slots, twelve in all. The added
        // entries use the same slots as PANT but take their art from "cloth/" instead of "leg/",
        // so a dress finds all its pieces under its own path.
        std::vector<ArtRule> dress = coat;
        dress.push_back({"Pant", "cloth/", "/C_body_as"});
        dress.push_back({"Pant_Leg_L1", "cloth/", "/C_leg_L1"});
        dress.push_back({"Pant_Leg_L2", "cloth/", "/C_leg_L2"});
        dress.push_back({"Pant_Leg_R1", "cloth/", "/C_leg_R1"});
        dress.push_back({"Pant_Leg_R2", "cloth/", "/C_leg_R2"});
        return std::map<std::string, std::vector<ArtRule>>{
            {"COAT", coat},
            {"DRESS", dress},
            {"HAIR",
             {{"Hair_Back", "hair/", "/hair_back"},
              {"Hair_Right", "hair/", "/hair_right"},
              {"Hair_Top", "hair/", "/hair_top"}}},
            {"PANT",
             {{"Pant", "leg/", "/C_body_as"},
              {"Pant_Leg_L1", "leg/", "/C_leg_L1"},
              {"Pant_Leg_L2", "leg/", "/C_leg_L2"},
              {"Pant_Leg_R1", "leg/", "/C_leg_R1"},
              {"Pant_Leg_R2", "leg/", "/C_leg_R2"}}},
            {"EYE", {{"Eye", "eye/", ""}}},
            {"HEAD", {{"Main_Head", "body/", ""}}},
            {"ARMLET", {{"vong_tay", "item/", ""}}},
            {"NECKLACE", {{"vong_co", "item/", ""}}},
            {"HAT", {{"item_head", "item/", ""}}},
            {"SHOES", {{"Giay_L", "shoe/", ""}, {"Giay", "shoe/", ""}}}};
    }();
    return rules;
}

// The male skeleton has its own slot names, folders and capitals ("Leg/", "giay/"), so these
// entries can't be shared with the female table. The key set is also smaller: a male row of type
// DRESS, HAT or EYE finds no rule and is reported as an unknown type.
const std::map<std::string, std::vector<ArtRule>>& maleRules() {
    static const std::map<std::string, std::vector<ArtRule>> rules = {
        {"HAIR", {{"Hair", "hair/", ""}}},
        {"COAT",
         {{"Cloth_body_up", "cloth/", "/Cloth_body_up"},
          {"Cloth_body_down", "cloth/", "/Cloth_body_down"},
          {"Cloth_hand_L1", "cloth/", "/Cloth_hand_L1"},
          {"Cloth_hand_L2", "cloth/", "/Cloth_hand_L2"},
          {"Cloth_hand_R1", "cloth/", "/Cloth_hand_R1"},
          {"Cloth_hand_R2", "cloth/", "/Cloth_hand_R2"}}},
        {"PANT",
         {{"Body_as", "Leg/", "/Body_as"},
          {"Cloth_leg_L1", "Leg/", "/Leg_L1"},
          {"Cloth_leg_L2", "Leg/", "/Leg_L2"},
          {"Cloth_leg_R1", "Leg/", "/Leg_R1"},
          {"Cloth_leg_R2", "Leg/", "/Leg_R2"}}},
        {"SHOES", {{"giay_L1", "giay/", ""}, {"Giay_R1", "giay/", ""}}}};
    return rules;
}

// Checks one item row against the rules for its type. A null skeleton means either that skeleton
// checks are off or that the file could not be read. The row's own values are still checked then,
// but the art lookup is skipped, which keeps one unreadable skeleton from producing an error for
// each item.
void checkItemArt(const ItemRow& item, const std::string& table,
                  const std::map<std::string, std::vector<ArtRule>>& rules, const SkeletonInfo* skeleton,
                  const std::string& skeletonFile, Report& report) {
    const std::string where = rowName(table, item.id);
    auto rule = rules.find(item.type);
    // Without a rule there are no slots to look in, so the row is left here. Its type_value and
    // path are therefore not looked at until the type is corrected.
    if (rule == rules.end()) {
        report.error(where, "type \"" + item.type + "\" is no item type of this catalogue");
        return;
    }
    if (item.typeValue != 2 && item.typeValue != 3)
        report.error(where,
                     "type_value " + std::to_string(item.typeValue) + " is neither 2 (Xu) nor 3 (Glam)");
    if (item.path.empty()) report.error(where, "the item has no art path");
    if (!skeleton) return;
    // One resolved attachment is enough, because a garment need not have art for each slot its
    // type can cover. A coat that fills only "Cloth_top" gives found = 1 and passes; an error
    // comes only when none of its seven names exists.
    int found = 0;
    for (const ArtRule& r : rule->second)
        if (skeleton->hasAttachment(r.slot, r.prefix + item.path + r.suffix)) ++found;
    // The message shows the first rule as a sample of the expected name. Calling front() is valid
    // because each type in both tables lists at least one rule; a new type with an empty list
    // would break that.
    if (found == 0)
        report.error(where, "art \"" + item.path + "\" resolves to no attachment on " + skeletonFile +
                                " (first expected: " + rule->second.front().prefix + item.path +
                                rule->second.front().suffix + " in slot " + rule->second.front().slot + ")");
}

}  // namespace

// The passes lean on each other's reports: checkUis and checkFixedIds skip a layout that can't be
// loaded without a word, since checkScenes and checkProjects report it. Dropping one of those two
// would hide such failures.
void WorldCheck::run() {
    checkScenes();
    checkUis();
    checkNpcs();
    checkItems();
    checkProjects();
    checkFixedIds();
}

// Serves both kinds of layout. A scene passes its id and projectId -1; a project passes sceneId 0
// and its own id. The sign of projectId is what switches between scene rules and project rules
// below.
void WorldCheck::checkPlaceholders(const std::string& where, const LayoutInfo& layout, int sceneId,
                                   int projectId) {
    const ContentModel& m = _ctx.model;
    std::set<std::string> root(layout.rootChildren.begin(), layout.rootChildren.end());
    if (!root.count("bg")) _ctx.report.error(where, "the layout has no \"bg\" child at its root");
    if (!layout.hasMain) _ctx.report.error(where, "the layout has no \"layer_main\" child at its root");
    bool hasPlayer = false;
    std::set<std::string> names;
    // insert() returns false for a name already seen, so three copies of one name give two errors.
    // The copies are still examined one by one in the next loop.
    for (const std::string& name : layout.mainChildren)
        if (!names.insert(name).second)
            _ctx.report.error(where,
                              "placeholder \"" + name + "\" appears twice; the game uses only one of them");
    for (const std::string& name : layout.mainChildren) {
        std::vector<std::string> p = nameParts(name);
        // The id is parsed only when the second part is a decimal number, and is -1 otherwise.
        // "char_3_1" splits into "char", "3" and "1", giving id 3 and leaving the third part as a
        // flag. Later tests look at numbered before they use id.
        const bool numbered = p.size() >= 2 && isDecimal(p[1]);
        const int id = numbered ? parseInt(p[1]) : -1;
        // This matches "task" anywhere in the name and comes before the prefix tests, so such a
        // name is never treated as a ui, char or hidden placeholder. Markers are checked only in
        // project layouts; in a scene they are passed over.
        if (name.find("task") != std::string::npos) {
            if (projectId < 0) continue;
            const ProjectTaskRow* t = numbered ? m.projectTask(id) : nullptr;
            if (!t)
                _ctx.report.error(where, "marker \"" + name + "\" names no project task");
            else if (t->projectId != projectId)
                _ctx.report.error(
                    where, "marker \"" + name + "\" is a task of project " + std::to_string(t->projectId));
            continue;
        }
        // Names whose first part is not ui, char or hidden fall through this chain without a
        // report, so plain decoration can sit in the layer.
        if (p[0] == "ui") {
            if (!numbered || !m.ui(id))
                _ctx.report.error(where, "\"" + name + "\" names no row of the ui table");
        } else if (p[0] == "char") {
            // The order matters: id 0 is the player and must be caught before the npc lookup, so
            // it needs no row in the npc table.
            if (!numbered)
                _ctx.report.error(where, "\"" + name + "\" has no character id");
            else if (id == 0)
                hasPlayer = true;
            else if (!m.npc(id))
                _ctx.report.error(where, "\"" + name + "\" names no row of the npc table");
            else if (projectId < 0 && !(p.size() >= 3 && p[2] == "1")) {
                // Scene layouts only: a character without the "_1" flag needs a reason to appear.
                // That is a dialogue line not marked mobile which is either a "get_quest" line, in
                // whatever scene, or a line set in this scene. With "char_5" in scene 4 and only
                // an ordinary line in scene 7, speaks stays false and the warning is given;
                // "char_5_1" skips the test.
                bool speaks = false;
                for (const DialogRow& d : m.dialogs)
                    speaks = speaks || (d.npcId == id && !d.mobile &&
                                        (d.condition == "get_quest" || d.sceneId == sceneId));
                if (!speaks)
                    _ctx.report.warning(where,
                                        "\"" + name +
                                            "\" is never shown: the character has no line in "
                                            "this scene and no offer, and is not marked always shown (_1)");
            }
        } else if (p[0] == "hidden") {
            // The id alone is not enough; the reward row must also name this scene. Project
            // layouts pass scene 0, so there a hidden placeholder matches only a reward whose
            // scene_id is 0.
            bool ok = false;
            for (const HiddenRewardRow& h : m.hiddenRewards)
                ok = ok || (numbered && h.id == id && h.sceneId == sceneId);
            if (!ok)
                _ctx.report.error(
                    where, "\"" + name + "\" names no hidden reward of scene " + std::to_string(sceneId));
        }
    }
    // This holds for project layouts as well as scenes, since both come through here.
    if (!hasPlayer) _ctx.report.error(where, "the layout has no \"char_0\" placeholder for the player");
}

// Goes from scene to layout first, then from each hidden reward back to its scene. The two
// directions catch different mistakes: a placeholder without a reward row, and a reward row
// without a placeholder.
void WorldCheck::checkScenes() {
    const ContentModel& m = _ctx.model;
    for (const SceneRow& s : m.scenes) {
        const std::string where = rowName("scene", s.id);
        std::string problem;
        std::optional<LayoutInfo> layout = _ctx.layouts.find(s.uiFileName, problem);
        // find() leaves its reason in problem when it returns nothing. The placeholder checks need
        // the layout, so the scene is left here and its music is not checked either.
        if (!layout) {
            _ctx.report.error(where, problem);
            continue;
        }
        checkPlaceholders(where + " (" + s.uiFileName + ")", *layout, s.id, -1);
        if (_ctx.checkSkeletons && !s.music.empty() && !_ctx.skeletons.exists(s.music))
            _ctx.report.warning(where, "music " + s.music + " is not in the built assets");
    }
    for (const HiddenRewardRow& h : m.hiddenRewards) {
        const std::string where = "user_db hidden_reward " + std::to_string(h.id);
        const SceneRow* s = m.scene(h.sceneId);
        if (!s) {
            _ctx.report.error(where, "scene_id " + std::to_string(h.sceneId) + " is no scene");
            continue;
        }
        // An empty skin is reported once and ends the picture checks, as both the skin lookup and
        // the png name are built from it. The png is checked even if the skeleton can't be read,
        // so both problems show in one run.
        if (h.skin.empty()) {
            _ctx.report.error(where, "the reward has no skin (its picture)");
        } else if (_ctx.checkSkeletons) {
            const SkeletonInfo* sk = _ctx.skeletons.find("hidden_reward.json");
            if (!sk)
                _ctx.report.error(where, "hidden_reward.json is missing or unreadable");
            else if (!sk->skins.count(h.skin))
                _ctx.report.error(where, "skin \"" + h.skin + "\" is not in hidden_reward.json");
            if (!_ctx.skeletons.exists("hidden_reward/" + h.skin + ".png"))
                _ctx.report.error(where, "picture hidden_reward/" + h.skin + ".png is missing");
        }
        std::string problem;
        std::optional<LayoutInfo> layout = _ctx.layouts.find(s->uiFileName, problem);
        // The whole name must match: reward 4 needs exactly "hidden_4". If the layout could not be
        // loaded, placed stays false and this warning joins the scene's own layout error.
        bool placed = false;
        if (layout)
            for (const std::string& n : layout->mainChildren)
                placed = placed || n == "hidden_" + std::to_string(h.id);
        if (!placed)
            _ctx.report.warning(where, "scene " + std::to_string(h.sceneId) +
                                           " has no placeholder \"hidden_" + std::to_string(h.id) +
                                           "\", so the reward never shows");
    }
}

void WorldCheck::checkUis() {
    const ContentModel& m = _ctx.model;
    // Gathers the placeholder names of all scene and project layouts into one set, so an object
    // counts as placed wherever it appears. Load failures are ignored here because the scene and
    // project passes report them.
    std::set<std::string> placed;
    std::string problem;
    for (const SceneRow& s : m.scenes)
        if (std::optional<LayoutInfo> l = _ctx.layouts.find(s.uiFileName, problem))
            placed.insert(l->mainChildren.begin(), l->mainChildren.end());
    for (const ProjectRow& p : m.projects)
        if (std::optional<LayoutInfo> l = _ctx.layouts.find(p.path, problem))
            placed.insert(l->mainChildren.begin(), l->mainChildren.end());
    for (const UiRow& u : m.uis) {
        const std::string where = rowName("ui", u.id);
        if (!placed.count("ui_" + std::to_string(u.id)))
            _ctx.report.warning(where,
                                "no layout places this scene object (\"ui_" + std::to_string(u.id) + "\")");
        if (u.activity.empty()) _ctx.report.error(where, "the scene object has no activity");
        // isDecimal comes first so that a target that is no number is reported without being
        // parsed. The tests in this loop are independent, so one row can collect several messages.
        if (u.activity == "move" && (!isDecimal(u.target) || !m.scene(parseInt(u.target))))
            _ctx.report.error(where, "move names scene \"" + u.target + "\", which does not exist");
        if ((u.activity == "expand_menu" || u.activity == "collapse_menu") && !isDecimal(u.target))
            _ctx.report.error(where, u.activity + " needs a group number, not \"" + u.target + "\"");
        // The four condition lists hold task ids and follow the same rule, so they are walked
        // through pointers to avoid copying them. Each unknown id gives its own error.
        for (const std::vector<int>* list :
             {&u.enableByDo, &u.enableByDone, &u.disableByDo, &u.disableByDone})
            for (int t : *list)
                if (!m.task(t))
                    _ctx.report.error(where, "names task " + std::to_string(t) + ", which does not exist");
        // Only the two enabling lists count here. An object with disable lists alone and
        // alwaysEnable unset has nothing that would switch it on.
        if (!u.alwaysEnable && u.enableByDo.empty() && u.enableByDone.empty())
            _ctx.report.warning(where, "nothing ever enables this scene object");
        // Group -1 means the object belongs to no menu group. Any other group needs some
        // "expand_menu" row whose target is that number: group 3 is satisfied by a target of "3",
        // while a "collapse_menu" row with the same target does not count.
        if (u.group != -1) {
            bool opener = false;
            for (const UiRow& o : m.uis)
                opener = opener || (o.activity == "expand_menu" && parseInt(o.target) == u.group);
            if (!opener)
                _ctx.report.error(
                    where, "group " + std::to_string(u.group) + " is never expanded, so it stays hidden");
        }
    }
}

void WorldCheck::checkNpcs() {
    const ContentModel& m = _ctx.model;
    for (const NpcRow& n : m.npcs) {
        const std::string where = rowName("npc", n.id);
        if (n.file.empty() || n.atlas.empty()) {
            _ctx.report.error(where, "the character names no skeleton file or atlas");
            continue;
        }
        if (!_ctx.checkSkeletons) continue;
        const SkeletonInfo* sk = _ctx.skeletons.find(n.file + ".json");
        // An unreadable skeleton does not end the row, so a missing atlas is reported in the same
        // run. Only the skin test needs sk, and an empty skin is accepted as no choice of skin.
        if (!sk) _ctx.report.error(where, "skeleton " + n.file + ".json is missing or unreadable");
        if (!_ctx.skeletons.exists(n.atlas + ".atlas"))
            _ctx.report.error(where, "atlas " + n.atlas + ".atlas is missing");
        if (sk && !n.skin.empty() && !sk->skins.count(n.skin))
            _ctx.report.error(where, "skin \"" + n.skin + "\" is not in " + n.file + ".json");
    }
}

void WorldCheck::checkItems() {
    // Both stay null when skeleton checks are off, which checkItemArt takes as a sign to skip the
    // art lookup. A file that can't be read is reported once below, not per item. The female
    // pointer is still used after the male file is looked up, so find() must keep earlier results
    // in place.
    const SkeletonInfo* female = nullptr;
    const SkeletonInfo* male = nullptr;
    if (_ctx.checkSkeletons) {
        female = _ctx.skeletons.find("Player.json");
        male = _ctx.skeletons.find("Male_character.json");
        if (!female) _ctx.report.error("Player.json", "the female skeleton is missing or unreadable");
        if (!male) _ctx.report.error("Male_character.json", "the male skeleton is missing or unreadable");
    }
    for (const ItemRow& i : _ctx.model.items) {
        checkItemArt(i, "item", femaleRules(), female, "Player.json", _ctx.report);
        if (_ctx.checkSkeletons && !i.icon.empty() && !_ctx.skeletons.exists(i.icon))
            _ctx.report.warning(rowName("item", i.id),
                                "thumbnail " + i.icon + " is missing; the shop shows the default");
    }
    for (const ItemRow& i : _ctx.model.maleItems)
        checkItemArt(i, "item_male", maleRules(), male, "Male_character.json", _ctx.report);
    // The NPC generator draws an item of each of these types for every NPC.
    for (const char* type : {"HEAD", "HAIR", "SHOES", "COAT", "PANT", "DRESS"}) {
        bool any = false;
        for (const ItemRow& i : _ctx.model.items) any = any || i.type == type;
        if (!any)
            _ctx.report.error(
                "item", std::string("the female catalogue has no ") + type + " item for the NPC outfits");
    }
    // The male list is shorter than the female one: SHOES has male art rules, but a catalogue
    // without male shoes is accepted here.
    for (const char* type : {"HAIR", "COAT", "PANT"}) {
        bool any = false;
        for (const ItemRow& i : _ctx.model.maleItems) any = any || i.type == type;
        if (!any)
            _ctx.report.error("item_male",
                              std::string("the male catalogue has no ") + type + " item for the NPC outfits");
    }
}

// Checks each project and its layout, then the task rows by themselves. A missing scene or a bad
// duration does not stop the later checks of the same project; only a layout that can't be loaded
// does.
void WorldCheck::checkProjects() {
    const ContentModel& m = _ctx.model;
    for (const ProjectRow& p : m.projects) {
        const std::string where = rowName("project", p.id);
        if (!m.scene(p.sceneId))
            _ctx.report.error(where, "scene_id " + std::to_string(p.sceneId) + " is no scene");
        if (p.time <= 0) _ctx.report.error(where, "the project needs a duration (time) above 0");
        int normal = 0, special = 0;
        // The conditional picks which counter to increase, so each task of this project counts
        // once. Two plain tasks and one special task give normal = 2 and special = 1, which passes
        // both tests below.
        for (const ProjectTaskRow& t : m.projectTasks)
            if (t.projectId == p.id) (t.special ? special : normal)++;
        if (normal == 0) _ctx.report.error(where, "the project has no task that is not special");
        if (p.invite && special == 0) _ctx.report.warning(where, "an invited friend gets no special task");
        std::string problem;
        std::optional<LayoutInfo> layout = _ctx.layouts.find(p.path, problem);
        if (!layout) {
            _ctx.report.error(where, problem);
            continue;
        }
        checkPlaceholders(where + " (" + p.path + ")", *layout, 0, p.id);
    }
    // This is a separate loop over all task rows, because a task with an unknown project would
    // never be met in the loop over projects.
    for (const ProjectTaskRow& t : m.projectTasks) {
        const std::string where = rowName("project_task", t.id);
        if (!m.project(t.projectId))
            _ctx.report.error(where, "id_project " + std::to_string(t.projectId) + " is no project");
        if (t.rEnergy < 1) _ctx.report.error(where, "r_energy must be at least 1");
    }
}

// Ids the game's own rules name: the tutorial's scenes, tasks and placeholders, the reward of
// "nova_4", the shop's item 71 and the loader's update rule.
void WorldCheck::checkFixedIds() {
    const ContentModel& m = _ctx.model;
    for (const char* key : {"nova_4", "nova_158", "nova_200"})
        if (!m.questExact(key))
            _ctx.report.error("quest_nova",
                              std::string("quest ") + key + " is named by the game and missing");
    for (int t : {2, 5, 6, 7, 8, 9, 10, 11, 12})
        if (!m.task(t))
            _ctx.report.error("quest_task",
                              "task " + std::to_string(t) + " is named by the tutorial and missing");
    if (!m.project(24)) _ctx.report.error("project", "project 24 is named by the tutorial and missing");
    // Follows task to project to scene. A missing task, a missing project and a wrong scene all
    // end in the same message. Only the scene is tested, so these tasks may belong to a project
    // other than 24.
    for (int t : {136, 137, 138}) {
        const ProjectTaskRow* pt = m.projectTask(t);
        const ProjectRow* p = pt ? m.project(pt->projectId) : nullptr;
        if (!p || p->sceneId != 2)
            _ctx.report.error("project_task", "task " + std::to_string(t) +
                                                  " must belong to a project of scene 2 (tutorial)");
    }
    if (!m.item(5)) _ctx.report.error("item", "item 5 (worn on collecting nova_4) is missing");
    // The null test must come first, as the type is read through the pointer.
    const ItemRow* i71 = m.item(71);
    if (!i71 || i71->type != "PANT")
        _ctx.report.error("item", "item 71 must exist and cover the lower body (type PANT)");
    // Scene id to the placeholder names the tutorial needs there. When the tutorial's targets
    // change, this table has to change with them.
    const std::map<int, std::vector<std::string>> tutorial = {{1, {"char_1", "ui_2", "ui_3", "ui_7", "ui_8"}},
                                                              {2, {"char_2", "char_1", "ui_1"}},
                                                              {4, {"ui_5"}},
                                                              {5, {"ui_19"}},
                                                              {8, {"char_3_1"}}};
    for (const auto& [sceneId, names] : tutorial) {
        const SceneRow* s = m.scene(sceneId);
        const std::string where = rowName("scene", sceneId);
        if (!s) {
            _ctx.report.error(where, "the scene is named by the tutorial and missing");
            continue;
        }
        std::string problem;
        std::optional<LayoutInfo> layout = _ctx.layouts.find(s->uiFileName, problem);
        if (!layout) continue;  // reported with the scene
        for (const std::string& n : names) {
            // Names are compared whole, suffix included: scene 8 needs "char_3_1", and a layout
            // that holds "char_3" is reported although it names the same character.
            bool found = false;
            for (const std::string& c : layout->mainChildren) found = found || c == n;
            if (!found)
                _ctx.report.error(where, "the tutorial points at \"" + n + "\", which the layout lacks");
        }
    }
}

}  // namespace contentcheck
