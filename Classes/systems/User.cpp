/*
 * Holds the player's state and tells the rest of the game about changes by posting notifications.
 * Quantity setters store the value first and post afterwards, and gains in experience or fans can
 * pay further rewards, save and raise a signal. Quests move from waiting to doing to done, with
 * key lists and time lists that run in parallel and must be changed together. Running projects are
 * records in one list, edited in place through findProject, while outside callers get copies. The
 * NPC list must stay sorted by fans, since the player's rank is found in it by binary search.
 */
#include "systems/User.h"

#include <algorithm>
#include <cstdlib>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/events/NotificationCenter.h"
#include "native/NativeHandler.h"
#include "systems/DataSystem.h"
#include "systems/FanHelper.h"
#include "systems/SignalSystem.h"
#include "utils/Activity.h"
#include "utils/kutil.h"

namespace {
constexpr int kEnergyInterval = 300;      // seconds per energy point
constexpr int kMaxProjectTasks = 5;       // tasks offered at once
constexpr int kNeverRefilledProject = 23;  // its tasks are offered only once

void post(const char* name, engine::Ref* object = nullptr) {
    engine::NotificationCenter::getInstance()->postNotification(name, object);
}

int nowSeconds() { return static_cast<int>(engine::Clock::now()); }

template <class T>
bool contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

template <class T>
int indexOf(const std::vector<T>& list, const T& value) {
    auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

template <class T>
void eraseFirst(std::vector<T>& list, const T& value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

// Removes position i of a key list and of its parallel time list. The time
// list is guarded on its own so a short list read from a damaged save cannot
// take the game down.
void eraseParallel(std::vector<std::string>& keys, std::vector<int>& times, int i) {
    // The index must be valid for keys; callers look it up first and skip the call when the key is
    // missing.
    keys.erase(keys.begin() + i);
    if (i < static_cast<int>(times.size())) times.erase(times.begin() + i);
}
}  // namespace

User* User::m_instance = nullptr;

User* User::getInstance() {
    if (!m_instance) m_instance = new User();
    return m_instance;
}

// Assigns a new user over the existing object, so pointers already taken from getInstance() stay
// valid.
void User::reset() { *this = User(); }

// ---------------------------------------------------------------------------
// Quantities

void User::setName(const std::string& name, bool notify) {
    _name = name;
    if (notify) post("ntf_update_name");
}

// Posts on every call, whatever the flag says; setLv and setExp do the same.
void User::setSex(const std::string& sex, bool /*notify*/) {
    _sex = sex;
    post("ntf_update_sex");
}

void User::setLv(int level, bool /*notify*/) {
    _level = level;
    post("ntf_update_level");
}

void User::setCash(int value, bool notify) {
    _cash = value;
    if (notify) post("ntf_update_cash");
}

void User::setEnergy(int value, bool notify) {
    _energy = value;
    if (notify) post("ntf_update_energy");
}

void User::setDiamond(int value, bool notify) {
    _diamond = value;
    if (notify) post("ntf_update_diamond");
}

// Climbs by calling itself with what is left after each level. With needs of 100 and 150 for
// levels 1 and 2, 300 experience at level 1 gives level 2 with 200, then level 3 with 50, where it
// stops if level 3 needs more. The rewards are then paid as the calls return, once for each level.
void User::setExp(int exp, bool /*notify*/) {
    _exp = exp;
    post("ntf_update_exp");

    const int need = getExpOnLevel(_level);
    // No requirement (no row for this level) means nothing to climb; the last
    // row of the table is the top level, where experience keeps accumulating.
    if (need < 0 || exp < need) return;
    if (DataSystem::getInstance()->getLevelData(_level + 1).level != _level + 1) return;

    // The level must rise before the inner setExp, which looks up its requirement by _level; in
    // the other order the old requirement would be charged again.
    setLv(_level + 1, true);
    setExp(exp - need, true);

    // Once per level gained, after the inner call has climbed as far as it goes.
    engine::AudioEngine::getInstance()->playEffect("level up.mp3", false, 1.0f, 0.0f, 1.0f);
    // Energy is only raised to the limit; an amount above it is kept.
    if (_energy < getLimitEnergy()) setEnergy(getLimitEnergy(), true);
    // The inner call has already finished climbing, so _level is the level finally reached, also
    // when several were gained at once.
    const LevelData row = DataSystem::getInstance()->getLevelData(_level);
    setDiamond(_diamond + row.b_diamond, true);
    setCash(_cash + row.b_money, true);
    DataSystem::getInstance()->saveStateUserData();
    SignalSystem::getInstance()->signLevelUp();
}

// Sets the fans, the rank level and the position among the NPCs. Only NPCs with strictly more fans
// stand above the player: with NPCs at 10, 50, 50 and 80, a value of 50 gives position 2. Without
// notify the numbers are still recomputed, but nothing is posted, rewarded or saved.
void User::setNoFan(int value, bool notify) {
    _fans = std::max(value, 0);
    _rankLv = FanHelper::getRank(value);
    // The NPC list is sorted by fans, so the NPCs above the player are a tail.
    auto firstAbove = std::upper_bound(_npcList.begin(), _npcList.end(), value,
                                       [](int fans, const NPCFriendData& npc) { return fans < npc.fan; });
    _rank = 1 + static_cast<int>(_npcList.end() - firstAbove);
    if (!notify) return;

    post("ntf_update_fan", engine::IntObject::create(_fans));
    post("ntf_update_rank_lv");
    // Compared with the highest level so far, so losing a rank and regaining it pays no second
    // reward. The new highest is stored before the save so that it is saved along with the
    // diamonds.
    if (_rankLv > _highestRankLv) {
        _highestRankLv = _rankLv;
        const int reward = FanHelper::getRankUpDiamond(_rankLv);
        if (reward > 0) setDiamond(_diamond + reward, true);
        DataSystem::getInstance()->saveStateUserData();
        SignalSystem::getInstance()->signRankUp();
    }
}

// ---------------------------------------------------------------------------
// Progression

int User::getExpOnLevel(int level) const { return DataSystem::getInstance()->getRequiredExpFromLv(level); }

float User::getExpPercent() const {
    return static_cast<float>(_exp) / static_cast<float>(getExpOnLevel(_level)) * 100.0f;
}

// The caller keeps rememberedMissing between calls. The full-energy reminder is set again only
// when more points are missing than remembered: 3 missing points set it to 900 seconds, and
// spending 2 more sets it to 1500. Reaching the limit exactly clears the memory, so the next
// spending sets a reminder again.
void User::refillEnergy(long long now, int& rememberedMissing) {
    const int limit = getLimitEnergy();
    const int missing = limit - _energy;
    if (missing > 0 && missing > rememberedMissing) {
        rememberedMissing = missing;
        const int seconds = missing * kEnergyInterval;
        engine::log("+++++++++++++++++++setNotification - TimeToWaitForFullEnergy: time = %d", seconds);
        NativeHandler::getInstance()->setNotification(NativeHandler::NOTIFICATION_ENERGY, seconds);
    } else if (missing == 0) {
        rememberedMissing = 0;
    }

    // Whole intervals only: 650 seconds give 2 points, and counting then restarts from now.
    const long long ticks = (now - _lastTimeGetEnergy) / kEnergyInterval;
    if (ticks > 0 && _energy < limit) {
        _lastTimeGetEnergy = static_cast<int>(now);
        // The minimum is taken in long long before the cast, so a very long absence neither
        // overflows nor lifts the energy past the limit.
        setEnergy(_energy + static_cast<int>(std::min<long long>(ticks, limit - _energy)), true);
    }
}

// ---------------------------------------------------------------------------
// Queries

bool User::isDoingQuest(const std::string& key) const { return contains(_doingQuests, key); }
bool User::isDoneQuest(const std::string& key) const { return contains(_doneQuests, key); }
bool User::isWaittingQuest(const std::string& key) const { return contains(_waitingQuests, key); }

// Gives 0 both for a quest that is not waiting and for one whose time is missing from a short
// list. getTimeStartDoingQuest follows the same rule.
int User::getTimeWaittingQuest(const std::string& key) const {
    const int i = indexOf(_waitingQuests, key);
    return i >= 0 && i < static_cast<int>(_waitingTimes.size()) ? _waitingTimes[i] : 0;
}

int User::getTimeStartDoingQuest(const std::string& key) const {
    const int i = indexOf(_doingQuests, key);
    return i >= 0 && i < static_cast<int>(_questStartTimes.size()) ? _questStartTimes[i] : 0;
}

bool User::isDoingTask(int id) const { return contains(_doingTasks, id); }
bool User::isDoneTask(int id) const { return contains(_doneTasks, id); }
bool User::isDoneDialog(int id) const { return contains(_doneDialogs, id); }
bool User::isBoughtItem(int id) const { return contains(_items, id); }
bool User::isMadeFriends(int id) const { return contains(_npcFriends, id); }

bool User::isDoingProject(int id) const {
    return std::any_of(_doingProjects.begin(), _doingProjects.end(), [id](const auto& p) { return p.id == id; });
}

bool User::isDoingProjectFromScene(int sceneId) const {
    return std::any_of(_doingProjects.begin(), _doingProjects.end(),
                       [sceneId](const auto& p) { return p.scene_id == sceneId; });
}

// Returns a copy, or a default record when the project is not running, so changing the result does
// not change the user. Edits go through findProject.
DoingProjectData User::getDoingProject(int id) const {
    for (const auto& p : _doingProjects)
        if (p.id == id) return p;
    return DoingProjectData();
}

DoingProjectData User::getDoingProjectFromScene(int sceneId) const {
    for (const auto& p : _doingProjects)
        if (p.scene_id == sceneId) return p;
    return DoingProjectData();
}

bool User::hasHiddenRewardInScene(int sceneId) const {
    return std::any_of(_hiddenRewards.begin(), _hiddenRewards.end(),
                       [sceneId](const auto& r) { return r.scene_id == sceneId; });
}

HiddenRewardData User::getHiddenRewardData(int id) const {
    for (const auto& r : _hiddenRewards)
        if (r.id == id) return r;
    // Here a missing entry is recognised by the id -1.
    HiddenRewardData none;
    none.id = -1;
    return none;
}

// The pointer leads into the vector and is valid only until a project is added or removed, so it
// must not be kept across such a change.
DoingProjectData* User::findProject(int id) {
    for (auto& p : _doingProjects)
        if (p.id == id) return &p;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Quests

void User::addWaittingQuest(const std::string& key, int time) {
    // A quest already waiting keeps its first time; saveTimeWaittingQuest is the way to change it.
    if (isWaittingQuest(key)) return;
    _waitingQuests.push_back(key);
    _waitingTimes.push_back(time);
}

void User::saveTimeWaittingQuest(const std::string& key, int time) {
    const int i = indexOf(_waitingQuests, key);
    if (i >= 0 && i < static_cast<int>(_waitingTimes.size())) _waitingTimes[i] = time;
}

// Starts a quest: stamps the start time, puts all its tasks in the doing list and takes it off the
// waiting list. The post comes last, so observers see the move completed. A quest already being
// done is left alone, which keeps its start time and avoids listing its tasks twice.
void User::addDoingQuest(const std::string& key) {
    if (isDoingQuest(key)) return;
    _doingQuests.push_back(key);
    _questStartTimes.push_back(nowSeconds());

    const QuestData quest = DataSystem::getInstance()->getQuestData(key);
    bool reminderSet = false;
    for (const TaskData& task : quest.tasks) {
        _doingTasks.push_back(task.id);
        // Only the first task that has a time sets a reminder, even if later ones have times too.
        if (!reminderSet && task.time > 0) {
            reminderSet = true;
            engine::log("User::addDoingQuest: questID = %d, time = %d", task.id, task.time);
            NativeHandler::getInstance()->setNotification(NativeHandler::NOTIFICATION_TASK, task.time);
        }
    }

    // A quest may also start without having waited; then there is nothing to remove.
    const int waiting = indexOf(_waitingQuests, key);
    if (waiting >= 0) eraseParallel(_waitingQuests, _waitingTimes, waiting);
    post("ntf_add_quest", engine::StringObject::create(key));
}

void User::addDoneQuest(const std::string& key) {
    if (!isDoneQuest(key)) {
        _doneQuests.push_back(key);
        post("ntf_task_done", engine::StringObject::create(key));
    }
    // Outside the check above, so a quest that was already done still leaves the doing list. On a
    // first completion the post runs earlier, while the quest is in both lists.
    const int doing = indexOf(_doingQuests, key);
    if (doing >= 0) eraseParallel(_doingQuests, _questStartTimes, doing);
}

void User::addCallNowQuest(const std::string& key) {
    const int i = indexOf(_doingQuests, key);
    if (i < 0) return;
    // A start time of -1 makes SignalSystem::verifyPhone treat the quest's timed call as due
    // without waiting.
    if (i < static_cast<int>(_questStartTimes.size())) _questStartTimes[i] = -1;
    post("ntf_call_now", engine::StringObject::create(key));
}

// Replaces the done quests and derives their tasks from the content data. Done tasks already
// present are kept, none is added twice, and nothing is posted.
void User::setDoneQuestList(const std::vector<std::string>& keys) {
    _doneQuests = keys;
    for (const std::string& key : _doneQuests)
        for (const TaskData& task : DataSystem::getInstance()->getTasksBelongToQuest(key))
            if (!isDoneTask(task.id)) _doneTasks.push_back(task.id);
}

// ---------------------------------------------------------------------------
// Tasks, dialogues, items, NPCs

void User::addDoneTask(int id) {
    // A task newly done is announced as "ntf_done_quest" with its id, whereas a quest newly done
    // goes out as "ntf_task_done" with its key.
    if (!isDoneTask(id)) {
        _doneTasks.push_back(id);
        post("ntf_done_quest", engine::IntObject::create(id));
    }
    eraseFirst(_doingTasks, id);
}

void User::addDoneDialog(int id) {
    if (!isDoneDialog(id)) _doneDialogs.push_back(id);
}

void User::addItem(int id) {
    if (isBoughtItem(id)) return;
    _items.push_back(id);
    post("ntf_buy_item", engine::IntObject::create(id));
}

void User::addNPCData(const NPCFriendData& npc) {
    // Before the first entry with more fans: equal fans keep their arrival order.
    auto at = std::upper_bound(_npcList.begin(), _npcList.end(), npc.fan,
                               [](int fans, const NPCFriendData& other) { return fans < other.fan; });
    _npcList.insert(at, npc);
    // An NPC is either a friend or a stranger; addNPCfriend later moves the id from one list to
    // the other.
    if (!isMadeFriends(npc.id)) _strangers.push_back(npc.id);
}

void User::addNPCDataList(const std::vector<NPCFriendData>& npcs) {
    // A stable sort of the list followed by the newcomers places every entry
    // exactly where one insertion after another would.
    _npcList.insert(_npcList.end(), npcs.begin(), npcs.end());
    std::stable_sort(_npcList.begin(), _npcList.end(),
                     [](const NPCFriendData& a, const NPCFriendData& b) { return a.fan < b.fan; });
    for (const NPCFriendData& npc : npcs)
        if (!isMadeFriends(npc.id)) _strangers.push_back(npc.id);
}

void User::addNPCfriend(int id) {
    if (isMadeFriends(id)) return;
    _npcFriends.push_back(id);
    eraseFirst(_strangers, id);
    post("ntf_add_friend", engine::IntObject::create(id));
}

// ---------------------------------------------------------------------------
// Projects

void User::addProject(int id, int questTask) {
    // A project can run only once at a time, so its id is enough for findProject to identify it.
    if (isDoingProject(id)) return;
    const ProjectData project = DataSystem::getInstance()->getProjectData(id);
    if (project.id != id) engine::logWarn("User::addProject: project %d is not in the content database", id);
    // Level 1 uses the table values as they are. At level 4 there are 3 steps, which add 15
    // experience, 30 money and 15 required stars.
    const int steps = _level - 1;

    DoingProjectData doing;
    doing.id = id;
    doing.quest_task = questTask;
    doing.scene_id = project.scene_id;
    doing.time = project.time;
    doing.time_start = nowSeconds();
    doing.invite = project.invite;
    doing.friend_ = -1;
    doing.b_exp = project.b_exp + steps * 5;
    doing.b_money = project.b_money + steps * 10;
    doing.required_star = project.r_star + steps * 5;
    doing.current_star = 0;
    // The first tasks are drawn while the record is still local, so the list receives it complete.
    addNewProjectTasks(doing);
    _doingProjects.push_back(doing);

    if (doing.time > 0) {
        engine::log("setNotification - finishProject: id = %d, time = %d", id, doing.time);
        NativeHandler::getInstance()->setNotification(NativeHandler::NOTIFICATION_TASK, doing.time);
    }
}

// Draws tasks at random without putting them back, so one draw never offers the same pool entry
// twice. A pool of 8 gives 5 tasks and a pool of 3 gives all 3. With an empty pool the loop does
// not run, so the modulo never divides by zero.
void User::addNewProjectTasks(DoingProjectData& project) {
    std::vector<ProjectTaskData> pool = DataSystem::getInstance()->getListTaskFromProject(project.id);
    const size_t picks = std::min<size_t>(kMaxProjectTasks, pool.size());
    for (size_t n = 0; n < picks; ++n) {
        const size_t i = static_cast<size_t>(lrand48()) % pool.size();
        project.doing_task_id.push_back(pool[i].id);
        project.doing_task_progress.push_back(0);
        pool.erase(pool.begin() + static_cast<long>(i));
    }
}

void User::saveDoingProjectTask(int projectId, int taskId, int amount) {
    DoingProjectData* project = findProject(projectId);
    if (!project) return;
    // Brings the progress list to the length of the id list, filling with 0, so that the index
    // below is valid for both.
    project->doing_task_progress.resize(project->doing_task_id.size(), 0);
    bool listed = false;
    for (size_t i = 0; i < project->doing_task_id.size(); ++i) {
        if (project->doing_task_id[i] != taskId) continue;
        project->doing_task_progress[i] += amount;
        listed = true;
    }
    if (!listed) {
        project->doing_task_id.push_back(taskId);
        project->doing_task_progress.push_back(0);
    }
}

// Removes the task from the first project that lists it and stops there. When that was the last
// task, a new set is drawn, except for the project that is never refilled.
void User::finishProjectTask(int taskId) {
    for (DoingProjectData& project : _doingProjects) {
        const int i = indexOf(project.doing_task_id, taskId);
        if (i < 0) continue;
        project.doing_task_id.erase(project.doing_task_id.begin() + i);
        if (i < static_cast<int>(project.doing_task_progress.size()))
            project.doing_task_progress.erase(project.doing_task_progress.begin() + i);
        if (project.doing_task_id.empty() && project.id != kNeverRefilledProject) {
            addNewProjectTasks(project);
            post("ntf_update_new_project_task");
        }
        // Returning right after the post means the loop does not touch the project list again,
        // even if an observer has changed it.
        return;
    }
}

void User::saveFriendInDoingProject(int projectId, int friendId) {
    DoingProjectData* project = findProject(projectId);
    if (!project) return;
    project->friend_ = friendId;
    // The friend brings in one more task: the first one marked special, if the project has any.
    for (const ProjectTaskData& task : DataSystem::getInstance()->getAllTaskFromProject(projectId)) {
        if (!task.special) continue;
        project->doing_task_id.push_back(task.id);
        project->doing_task_progress.push_back(0);
        break;
    }
}

// Takes the new total, not an increment. A total above the requirement is ignored rather than cut
// down: with 20 required, 20 completes the project and 21 changes nothing.
void User::setStar(int projectId, int stars) {
    DoingProjectData* project = findProject(projectId);
    if (!project || stars > project->required_star) return;
    project->current_star = stars;
    // Worked out before the post, because an observer might remove the project and leave the
    // pointer dangling; nothing below reads through it.
    const bool complete = stars == project->required_star;
    post("ntf_collect_star");
    if (complete) {
        _currentMusic.clear();
        post("activity", Activity::create(Activity::END_TIME_PROJECT, kutil::to_string(projectId)));
    }
}

void User::removeProject(int id) {
    auto it = std::find_if(_doingProjects.begin(), _doingProjects.end(), [id](const auto& p) { return p.id == id; });
    // An id that is not running returns here, so no reminder is cancelled for it.
    if (it == _doingProjects.end()) return;
    _doingProjects.erase(it);
    NativeHandler::getInstance()->removeNotification(NativeHandler::NOTIFICATION_TASK);
}

// ---------------------------------------------------------------------------
// Hidden rewards

void User::saveTimeGetHiddenReward(int id, int time) {
    // Only the first entry with this id is stamped; an unknown id changes nothing.
    for (auto& r : _hiddenRewards) {
        if (r.id != id) continue;
        r.time_get = time;
        return;
    }
}
