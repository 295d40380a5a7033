/*
 * Copies the User singleton's state into a map and returns it as JSON text. The keys need not
 * match the getter names: `glam`, for one, comes from getDiamond().
 */
#include "desktop/PlayerDump.h"

#include "engine/base/Value.h"
#include "systems/User.h"

namespace {
// Works for element types a Value can be built from. An empty vector gives an empty list, so its
// key stays in the map.
template <class T>
engine::Value listOf(const std::vector<T>& items) {
    engine::ValueVector list;
    for (const auto& item : items) list.emplace_back(item);
    return engine::Value(list);
}
// Red 255, green 0 and blue 10 give "255, 0, 10".
std::string colour(engine::Color3B c) {
    return std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b);
}
}  // namespace

std::string dumpPlayerState() {
    User* u = User::getInstance();
    engine::ValueMap m;
    m["name"] = u->getName();
    m["sex"] = u->getSex();
    m["scene"] = u->getCurrentScene();
    m["level"] = u->getLv();
    m["exp"] = u->getExp();
    m["cash"] = u->getCash();
    m["energy"] = u->getEnergy();
    m["glam"] = u->getDiamond();
    m["fans"] = u->getNoFan();
    m["rank"] = u->getRank();
    m["rank_level"] = u->getRankLv();
    m["skin_color"] = colour(u->getSkinColor());
    m["hair_color"] = colour(u->getHairColor());
    m["doing_quests"] = listOf(u->getDoingQuestList());
    m["waiting_quests"] = listOf(u->getCandoQuestList());
    m["done_quests"] = listOf(u->getDoneQuestList());
    m["doing_tasks"] = listOf(u->getDoingTaskList());
    m["done_tasks"] = listOf(u->getDoneTaskList());
    m["items"] = listOf(u->getItemList());
    m["worn_items"] = listOf(u->getUsingItemList());
    m["friends"] = listOf(u->getNPCfriends());
    // Projects are structs, so their ids are gathered first into a plain list that listOf() can
    // take.
    std::vector<int> projects;
    for (const auto& p : u->getDoingProjectList()) projects.push_back(p.id);
    m["doing_projects"] = listOf(projects);
    return engine::Value(m).toJson();
}
