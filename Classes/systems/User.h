// The one player's whole state in memory: identity and looks, the quantities of
// the player bar, and the lists of quests, tasks, dialogues, items, NPCs, running
// projects and hidden rewards. Visible changes are posted as notifications; the
// state reaches the disk only through DataSystem::saveStateUserData().
#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "systems/DataTypes.h"
#include "systems/PlayerTypes.h"

class User {
public:
    static User* m_instance;
    static User* getInstance();

    // Back to the values of a freshly created player (a new load starts from these).
    void reset();

    // Identity, looks, scene -----------------------------------------------------
    const std::string& getCurrentSceneMode() const { return _sceneMode; }
    void setCurrentSceneMode(const std::string& mode) { _sceneMode = mode; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name, bool notify);
    const std::string& getSex() const { return _sex; }
    void setSex(const std::string& sex, bool notify);
    const std::string& getCurrentMusic() const { return _currentMusic; }
    void setCurrentMusic(const std::string& file) { _currentMusic = file; }
    engine::Color3B getSkinColor() const { return _skinColor; }
    void setSkinColor(engine::Color3B color) { _skinColor = color; }
    engine::Color3B getHairColor() const { return _hairColor; }
    void setHairColor(engine::Color3B color) { _hairColor = color; }
    int getCurrentScene() const { return _currentScene; }
    void setCurrentScene(int sceneId) { _currentScene = sceneId; }

    // Quantities -------------------------------------------------------------------
    int getExp() const { return _exp; }
    // Stores the experience, posts "ntf_update_exp" and climbs levels while the
    // experience covers the current level's requirement (see progression rules).
    void setExp(int exp, bool notify);
    int getLv() const { return _level; }
    void setLv(int level, bool notify);
    int getCash() const { return _cash; }
    void setCash(int value, bool notify);
    int getEnergy() const { return _energy; }
    void setEnergy(int value, bool notify);
    int getDiamond() const { return _diamond; }
    void setDiamond(int value, bool notify);
    int getNoFan() const { return _fans; }
    // Fans (never below 0), rank and rank level; with notify also the HUD posts
    // and, on a new highest rank level, its reward, a save and the rank-up signal.
    void setNoFan(int value, bool notify);
    int getRank() const { return _rank; }
    int getRankLv() const { return _rankLv; }
    int getHighestRankLv() const { return _highestRankLv; }
    void setHighestRankLv(int level) { _highestRankLv = level; }

    int getLastDayLogin() const { return _lastDayLogin; }
    void saveLastDayLogin(int day) { _lastDayLogin = day; }
    int getLastDayGetDailyGift() const { return _lastDayDailyGift; }
    void saveLastDayGetDailyGift(int day) { _lastDayDailyGift = day; }
    int getLastTimeGetEnergy() const { return _lastTimeGetEnergy; }
    void saveLastTimeGetEnergy(int seconds) { _lastTimeGetEnergy = seconds; }

    // Progression ------------------------------------------------------------------
    // Experience needed to leave the level; -1 when the level table has no row.
    int getExpOnLevel(int level) const;
    float getExpPercent() const;
    int getLimitEnergy() const { return _level + 14; }
    // The play scene's per-frame energy step: schedules the "energy full"
    // reminder when more energy is missing than at the last reminder
    // (`rememberedMissing` is the scene's memory of that amount) and adds one
    // point per whole 300 s since the last refill, up to the limit.
    void refillEnergy(long long now, int& rememberedMissing);

    // Lists (copies) -----------------------------------------------------------------
    std::vector<std::string> getDoingQuestList() const { return _doingQuests; }
    std::vector<std::string> getDoneQuestList() const { return _doneQuests; }
    std::vector<std::string> getCandoQuestList() const { return _waitingQuests; }
    std::vector<int> getTimeWaittingQuestList() const { return _waitingTimes; }
    std::vector<int> getTimeStartingDoingQuestList() const { return _questStartTimes; }
    std::vector<int> getDoingTaskList() const { return _doingTasks; }
    std::vector<int> getDoneTaskList() const { return _doneTasks; }
    std::vector<int> getDoneDialogList() const { return _doneDialogs; }
    std::vector<int> getNPCfriends() const { return _npcFriends; }
    std::vector<int> getStrangerNPCs() const { return _strangers; }
    std::vector<int> getItemList() const { return _items; }
    std::vector<int> getUsingItemList() const { return _usingItems; }
    std::vector<DoingProjectData> getDoingProjectList() const { return _doingProjects; }
    std::vector<NPCFriendData> getNPCList() const { return _npcList; }
    std::vector<HiddenRewardData> getHiddenRewardList() const { return _hiddenRewards; }
    // Read-only views for hot paths that only count or scan.
    const std::vector<NPCFriendData>& npcList() const { return _npcList; }

    // Whole-list replacement (the loader, the wardrobe). The parallel lists
    // (doing quests / start times, waiting quests / waiting times) are set one
    // after the other by the loader and must end up the same length.
    void setDoingQuestList(const std::vector<std::string>& keys) { _doingQuests = keys; }
    void setTimeStartDoingQuests(const std::vector<int>& times) { _questStartTimes = times; }
    void setWaittingQuests(const std::vector<std::string>& keys) { _waitingQuests = keys; }
    void setWaittingQuestTimes(const std::vector<int>& times) { _waitingTimes = times; }
    void setDoingTaskList(const std::vector<int>& ids) { _doingTasks = ids; }
    void setDoneTaskList(const std::vector<int>& ids) { _doneTasks = ids; }
    void setDoneDialogs(const std::vector<int>& ids) { _doneDialogs = ids; }
    void setNPCfriends(const std::vector<int>& ids) { _npcFriends = ids; }
    void setItems(const std::vector<int>& ids) { _items = ids; }
    void setUsingItemList(const std::vector<int>& ids) { _usingItems = ids; }
    void setDoingProjects(const std::vector<DoingProjectData>& projects) { _doingProjects = projects; }
    void setHiddenRewards(const std::vector<HiddenRewardData>& rewards) { _hiddenRewards = rewards; }
    // Replaces the done quests and marks every task of those quests done.
    void setDoneQuestList(const std::vector<std::string>& keys);

    // Queries ------------------------------------------------------------------------
    bool isDoingQuest(const std::string& key) const;
    bool isDoneQuest(const std::string& key) const;
    bool isWaittingQuest(const std::string& key) const;
    int getTimeWaittingQuest(const std::string& key) const;
    int getTimeStartDoingQuest(const std::string& key) const;
    bool isDoingTask(int id) const;
    bool isDoneTask(int id) const;
    bool isDoneDialog(int id) const;
    bool isBoughtItem(int id) const;
    bool isMadeFriends(int id) const;
    bool isDoingProject(int id) const;
    bool isDoingProjectFromScene(int sceneId) const;
    // A copy of the first match, or a record with every number 0 and empty lists.
    DoingProjectData getDoingProject(int id) const;
    DoingProjectData getDoingProjectFromScene(int sceneId) const;
    bool hasHiddenRewardInScene(int sceneId) const;
    // A copy of the first match, or a record with id -1.
    HiddenRewardData getHiddenRewardData(int id) const;

    // Quests ------------------------------------------------------------------------
    void addWaittingQuest(const std::string& key, int time);
    void saveTimeWaittingQuest(const std::string& key, int time);
    void addDoingQuest(const std::string& key);
    void addDoneQuest(const std::string& key);
    void addCallNowQuest(const std::string& key);

    // Tasks, dialogues, items, NPCs ---------------------------------------------------
    void addDoneTask(int id);
    void addDoneDialog(int id);
    void addItem(int id);
    // Keeps the NPC list in ascending order of fans, equal fans in arrival order.
    void addNPCData(const NPCFriendData& npc);
    // The same as addNPCData for each entry in turn, with one sort for the
    // whole roster instead of an insertion per NPC.
    void addNPCDataList(const std::vector<NPCFriendData>& npcs);
    void addNPCfriend(int id);

    // Projects ------------------------------------------------------------------------
    void addProject(int id, int questTask);
    // Appends up to 5 distinct random non-special tasks of the project.
    void addNewProjectTasks(DoingProjectData& project);
    void saveDoingProjectTask(int projectId, int taskId, int amount);
    void finishProjectTask(int taskId);
    void saveFriendInDoingProject(int projectId, int friendId);
    void setStar(int projectId, int stars);
    void removeProject(int id);

    // Hidden rewards --------------------------------------------------------------------
    void saveTimeGetHiddenReward(int id, int time);

private:
    User() = default;
    DoingProjectData* findProject(int id);

    std::string _sceneMode;
    std::string _name;
    std::string _sex;
    std::string _currentMusic;
    engine::Color3B _skinColor{255, 255, 255};
    engine::Color3B _hairColor{255, 255, 255};
    int _exp = 0;
    int _level = 1;
    int _cash = 100;
    int _energy = 100;
    int _diamond = 100;
    int _currentScene = 0;
    int _fans = 0;
    int _lastDayLogin = 0;
    int _lastDayDailyGift = 0;
    int _rank = 0;
    int _rankLv = 1;
    int _highestRankLv = 1;
    int _lastTimeGetEnergy = 0;
    std::vector<std::string> _doingQuests;
    std::vector<std::string> _doneQuests;
    std::vector<int> _doingTasks;
    std::vector<int> _doneTasks;
    std::vector<int> _doneDialogs;
    std::vector<int> _npcFriends;
    std::vector<int> _strangers;
    std::vector<int> _items;
    std::vector<int> _questStartTimes;  // parallel to _doingQuests
    std::vector<int> _waitingTimes;     // parallel to _waitingQuests
    std::vector<std::string> _waitingQuests;
    std::vector<DoingProjectData> _doingProjects;
    std::vector<NPCFriendData> _npcList;  // ascending fans
    std::vector<HiddenRewardData> _hiddenRewards;
    std::vector<int> _usingItems;
};
