// The NPC roster: generated once into "npc_all" of the NPC database (800 NPCs
// from the shipped name tables, in one transaction with one prepared
// statement), then read at every launch into the roster list and the player's
// NPC list.
#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "systems/DataSystem.h"
#include "systems/ItemProvider.h"
#include "systems/User.h"
#include "utils/kutil.h"

namespace {

const char* kSource = "jni/../../Classes/systems/DataSystem";

// Callers pass __LINE__ themselves because inside this helper it would always give the same line.
// generateNPCTable reports under the name loadAllNPCTable, so messages from both methods carry
// that name.
void fail(const char* function, int line, const std::string& message) {
    engine::logAssert(kSource, function, line, message);
}

// A NULL column becomes "", since building a std::string from a null pointer is undefined. SQLite
// converts integer columns to text here, which lets the loader read numbers through this helper
// too.
std::string text(sqlite3_stmt* s, int column) {
    const unsigned char* t = sqlite3_column_text(s, column);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// Appends one entry to each vector per row, so an index valid in one is valid in the other and
// names the same row. The table name is concatenated because SQL parameters cannot stand for
// identifiers. On a false result from a failed step, rows read before it stay in the vectors.
bool readNames(sqlite3* db, const char* table, std::vector<std::string>& first, std::vector<std::string>& last) {
    sqlite3_stmt* s = nullptr;
    std::string sql = std::string("SELECT first, last FROM ") + table;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        first.push_back(text(s, 0));
        last.push_back(text(s, 1));
    }
    sqlite3_finalize(s);
    return rc == SQLITE_DONE;
}

std::string colourText(engine::Color3B c) {
    return std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b);
}

// Appends one slot group: its slot names and attachment names, each joined with ",".
void addGroup(std::vector<std::string>& slotGroups, std::vector<std::string>& attachmentGroups,
              const ItemData& item) {
    // Exactly one string goes to each group list per call, even for an item without slots or
    // attachments, so the two lists keep equal lengths.
    std::string slots, attachments;
    for (size_t i = 0; i < item.slots.size(); ++i) {
        if (i) slots += ",";
        slots += item.slots[i];
    }
    for (size_t i = 0; i < item.attachments.size(); ++i) {
        if (i) attachments += ",";
        attachments += item.attachments[i];
    }
    slotGroups.push_back(slots);
    attachmentGroups.push_back(attachments);
}

// Groups {"a,b"} and {"c"} give "a,b, c". textList drops the spaces before splitting, so the
// loader sees one flat list a, b, c and the group borders are not recovered.
std::string joinGroups(const std::vector<std::string>& groups) {
    std::string out;
    for (size_t i = 0; i < groups.size(); ++i) {
        if (i) out += ", ";
        out += groups[i];
    }
    return out;
}

// Maps the creation index to a fan tier, with r from 0 to 1 placing the NPC inside it. Over 800
// NPCs the tiers hold 3, 30, 160, 180, 320 and 107. For example, i = 100 with r = 0.5 gives 100000
// + 450000 = 550000.
int fansFor(int i, float r) {
    if (i <= 2) return static_cast<int>(10000000 + r * 10000000.0);
    if (i <= 32) return static_cast<int>(1000000 + r * 9000000.0);
    if (i <= 192) return static_cast<int>(100000 + r * 900000.0);
    if (i <= 372) return static_cast<int>(10000 + r * 90000.0);
    if (i <= 692) return static_cast<int>(1000 + r * 9000.0);
    return static_cast<int>(1 + r * 998.0);
}

std::vector<std::string> textList(const std::string& column) {
    return kutil::split(kutil::removeChars(column, " "), ",");
}

// Reverses colourText: "255, 128, 0" becomes the parts 255, 128 and 0. Fewer than three parts give
// the default colour, and the mask keeps only the low byte, so 256 would become 0.
engine::Color3B colourFrom(const std::string& column) {
    std::vector<std::string> parts = textList(column);
    if (parts.size() < 3) return engine::Color3B();
    return engine::Color3B(static_cast<uint8_t>(std::atoi(parts[0].c_str()) & 0xFF),
                           static_cast<uint8_t>(std::atoi(parts[1].c_str()) & 0xFF),
                           static_cast<uint8_t>(std::atoi(parts[2].c_str()) & 0xFF));
}

}  // namespace

// Looks only at the schema, so a table without rows still counts as present. A failed prepare
// gives false, which makes loadAllNPCTable start generation.
bool DataSystem::hasNPCTable(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    bool exists = false;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' AND name='npc_all'", -1, &s,
                           nullptr) == SQLITE_OK)
        exists = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
    return exists;
}

// The name lists are members and readNames appends, so they are cleared first to keep a repeated
// run from doubling them.
void DataSystem::generateNPCTable(sqlite3* db) {
    __firstFemaleName.clear();
    __lastFemaleName.clear();
    __firstMaleName.clear();
    __lastMaleName.clear();
    if (!readNames(db, "female_name", __firstFemaleName, __lastFemaleName))
        fail("loadAllNPCTable", __LINE__, "get female name failed");
    if (!readNames(db, "male_name", __firstMaleName, __lastMaleName))
        fail("loadAllNPCTable", __LINE__, "get male name failed");

    const char* create =
        "CREATE TABLE npc_all (id INT, name TEXT, job TEXT, hair_color TEXT, skin_color TEXT, fan INT, "
        "slot TEXT, attachment TEXT, sex INT)";
    if (sqlite3_exec(db, create, nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail("loadAllNPCTable", __LINE__, "Create npc_all table failed");
        return;
    }
    // Without an explicit transaction SQLite would commit each of the 800 inserts separately,
    // which is far slower.
    sqlite3_exec(db, "BEGIN TRANSACTION", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // Has to follow the CREATE TABLE, because SQLite resolves the table name when it prepares the
    // statement.
    if (sqlite3_prepare_v2(db, "INSERT INTO npc_all VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &insert, nullptr) !=
        SQLITE_OK) {
        fail("loadAllNPCTable", __LINE__, "Commit failed " + std::to_string(sqlite3_errcode(db)));
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    ItemProvider* items = ItemProvider::getInstance();
    // Drawing from this pool without putting back gives exactly 500 NPCs of sex 0 and 300 of sex 1
    // in random order. Each pass removes one entry, so the loop count must not exceed the pool
    // size.
    std::vector<int> pool(500, 0);
    pool.insert(pool.end(), 300, 1);
    for (int i = 0; i < 800; ++i) {
        size_t at = ItemProvider::pickIndex(ItemProvider::random01(), pool.size());
        int sex = pool[at];
        pool.erase(pool.begin() + static_cast<long>(at));

        std::vector<std::string> slotGroups, attachmentGroups;
        if (sex == 0) {
            addGroup(slotGroups, attachmentGroups, items->getRandomItem("HEAD"));
            addGroup(slotGroups, attachmentGroups, items->getRandomItem("HAIR"));
            addGroup(slotGroups, attachmentGroups, items->getRandomItem("SHOES"));
            // The outfit has either a coat with pants or a dress, never both.
            if (ItemProvider::random01() > 0.5f) {
                addGroup(slotGroups, attachmentGroups, items->getRandomItem("COAT"));
                addGroup(slotGroups, attachmentGroups, items->getRandomItem("PANT"));
            } else {
                addGroup(slotGroups, attachmentGroups, items->getRandomItem("DRESS"));
            }
        } else {
            addGroup(slotGroups, attachmentGroups, items->getRandomMaleItem("HAIR"));
            addGroup(slotGroups, attachmentGroups, items->getRandomMaleItem("COAT"));
            addGroup(slotGroups, attachmentGroups, items->getRandomMaleItem("PANT"));
        }

        const auto& firsts = sex == 0 ? __firstFemaleName : __firstMaleName;
        const auto& lasts = sex == 0 ? __lastFemaleName : __lastMaleName;
        // One index serves both name lists, so first and last name come from the same row. A draw
        // of 0.5 for sex 0 gives 35; with only 20 rows it wraps to 15.
        size_t k = static_cast<size_t>(ItemProvider::random01() * (sex == 0 ? 70 : 30));
        std::string name;
        // Short name tables would index past their end: wrap instead.
        if (!firsts.empty()) {
            k %= firsts.size();
            name = firsts[k] + " " + lasts[k];
        }
        // Fans depend on the loop index, not on sex, so the lowest ids get the highest tiers.
        int fans = fansFor(i, ItemProvider::random01());
        std::string hair = colourText(items->getRandomHairColor());
        std::string skin = colourText(items->getRandomSkinColor());
        std::string slots = joinGroups(slotGroups), attachments = joinGroups(attachmentGroups);

        sqlite3_bind_int(insert, 1, i + 1);
        // SQLITE_TRANSIENT makes SQLite copy the text, as bindings outlive this pass's local
        // strings. The "nojob" literal lives for the whole program and needs no copy.
        sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, "nojob", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, hair.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, skin.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 6, fans);
        sqlite3_bind_text(insert, 7, slots.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 8, attachments.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 9, sex);
        int rc = sqlite3_step(insert);
        if (rc != SQLITE_DONE) fail("loadAllNPCTable", __LINE__, "Commit failed " + std::to_string(rc));
        // The statement must be reset before it can be bound again. Old bindings survive a reset,
        // but all nine are overwritten on the next pass.
        sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
}

void DataSystem::loadAllNPCTable(sqlite3* db) {
    if (!db) return;
    if (!hasNPCTable(db)) generateNPCTable(db);

    sqlite3_stmt* s = nullptr;
    // rc carries the outcome to the end: a prepare error skips the loop and stays in it, otherwise
    // it holds the last step result, SQLITE_DONE after a full read.
    int rc = sqlite3_prepare_v2(
        db, "SELECT id, name, job, hair_color, skin_color, fan, slot, attachment, sex FROM npc_all", -1, &s, nullptr);
    User* user = User::getInstance();
    std::vector<NPCFriendData> roster;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            NPCFriendData npc;
            npc.id = std::atoi(text(s, 0).c_str());
            npc.name = text(s, 1);
            npc.job = text(s, 2);
            npc.hair_color = colourFrom(text(s, 3));
            npc.skin_color = colourFrom(text(s, 4));
            npc.fan = std::atoi(text(s, 5).c_str());
            npc.slot = textList(text(s, 6));
            npc.attachment = textList(text(s, 7));
            npc.sex = std::atoi(text(s, 8).c_str());
            // Must come before the std::move below, which leaves npc in an unspecified state.
            addNPCFriendData(npc);
            roster.push_back(std::move(npc));
        }
    }
    sqlite3_finalize(s);
    // The same order as adding them one by one, with one sort.
    user->addNPCDataList(roster);
    user->setNoFan(user->getNoFan(), false);
    // Checked last, so rows read before an error have already been added.
    if (rc != SQLITE_DONE) fail("loadAllNPCTable", __LINE__, "Get npc_all table data failed");
}
