-- Content database "DB_Nova.db": quests by line, quest tasks, dialogues, scene
-- objects, NPC placements, catalogues, projects, project tasks and scenes.
-- Rows come from the numbered files after this one (10_*.sql and up).
-- Lists are comma lists ("1,2,3"; "" for none); booleans are the text TRUE/FALSE,
-- except ui.always_enable, which is the integer 1 for "always enabled".

-- One table per quest line, "quest_" + line key. A quest's key is the line key,
-- "_" and the text of its id, e.g. "nova_158".
CREATE TABLE quest_nova (
    "id" INTEGER, "title" TEXT, "npc_id" INTEGER, "type" TEXT,
    "b_fan" INTEGER, "time" INTEGER,
    "b_exp" INTEGER, "b_money" INTEGER, "b_gem" INTEGER, "b_energy" INTEGER,
    "next" TEXT, "require_quest" TEXT, "require_conversation" TEXT
);
CREATE TABLE quest_brisa (
    "id" INTEGER, "title" TEXT, "npc_id" INTEGER, "type" TEXT,
    "b_fan" INTEGER, "time" INTEGER,
    "b_exp" INTEGER, "b_money" INTEGER, "b_gem" INTEGER, "b_energy" INTEGER,
    "next" TEXT, "require_quest" TEXT, "require_conversation" TEXT
);
CREATE TABLE quest_corvel (
    "id" INTEGER, "title" TEXT, "npc_id" INTEGER, "type" TEXT,
    "b_fan" INTEGER, "time" INTEGER,
    "b_exp" INTEGER, "b_money" INTEGER, "b_gem" INTEGER, "b_energy" INTEGER,
    "next" TEXT, "require_quest" TEXT, "require_conversation" TEXT
);
CREATE TABLE quest_dovra (
    "id" INTEGER, "title" TEXT, "npc_id" INTEGER, "type" TEXT,
    "b_fan" INTEGER, "time" INTEGER,
    "b_exp" INTEGER, "b_money" INTEGER, "b_gem" INTEGER, "b_energy" INTEGER,
    "next" TEXT, "require_quest" TEXT, "require_conversation" TEXT
);
CREATE TABLE quest_elsin (
    "id" INTEGER, "title" TEXT, "npc_id" INTEGER, "type" TEXT,
    "b_fan" INTEGER, "time" INTEGER,
    "b_exp" INTEGER, "b_money" INTEGER, "b_gem" INTEGER, "b_energy" INTEGER,
    "next" TEXT, "require_quest" TEXT, "require_conversation" TEXT
);

-- A task of a quest; "quest_id" holds the quest key ("brisa_7").
CREATE TABLE quest_task (
    "id" INTEGER, "title" TEXT, "quest_id" TEXT,
    "activity" TEXT, "target_activity" TEXT,
    "duration" INTEGER, "can_callnow" TEXT, "time" INTEGER
);

-- An NPC's dialogue line and the player's three answers. "condition" is the
-- category: continue_story, make_friends, follow_quest_task, get_quest,
-- do_quest_task (or empty).
CREATE TABLE conversation (
    "id" INTEGER, "npc_id" INTEGER, "scene_id" INTEGER, "project_id" INTEGER,
    "content" TEXT, "auto" TEXT, "mobile" TEXT,
    "condition" TEXT, "target_condition" TEXT, "audio" TEXT,
    "textAnswer1" TEXT, "nextAnswer1" INTEGER, "activity1" TEXT, "target1" TEXT,
    "textAnswer2" TEXT, "nextAnswer2" INTEGER, "activity2" TEXT, "target2" TEXT,
    "textAnswer3" TEXT, "nextAnswer3" INTEGER, "activity3" TEXT, "target3" TEXT
);

-- An interactive object of a scene layout ("ui_<id>" nodes).
CREATE TABLE ui (
    "id" INTEGER, "group" INTEGER,
    "activity" TEXT, "target_activity" TEXT,
    "enable_by_do" TEXT, "enable_by_done" TEXT,
    "disable_by_do" TEXT, "disable_by_done" TEXT,
    "always_enable" INTEGER, "r_money" INTEGER
);

-- An NPC placed in scenes: skeleton "<file>.json", atlas "<atlas>.atlas", skin.
CREATE TABLE npc (
    "id" INTEGER, "name" TEXT, "note" TEXT,
    "file" TEXT, "skin" TEXT, "atlas" TEXT
);

-- Female catalogue. type_value is the price currency: 2 cash, 3 premium.
CREATE TABLE item (
    "id" INTEGER, "name" TEXT, "type" TEXT, "path" TEXT,
    "type_value" INTEGER, "value" INTEGER, "color" TEXT, "icon" TEXT,
    "fan" INTEGER, "level_unlock" INTEGER
);

-- Male catalogue (no fans, no unlock level).
CREATE TABLE item_male (
    "id" INTEGER, "name" TEXT, "type" TEXT, "path" TEXT,
    "type_value" INTEGER, "value" INTEGER, "color" TEXT, "icon" TEXT
);

-- A timed job run in a scene; "path" is the layout of its project scene.
CREATE TABLE project (
    "id" INTEGER, "scene_id" INTEGER, "path" TEXT, "title" TEXT,
    "b_energy" INTEGER, "b_exp" INTEGER, "b_money" INTEGER,
    "r_star" INTEGER, "time" INTEGER, "invite" TEXT
);

-- A task of a project; "special" TRUE marks the one kept for an invited friend.
CREATE TABLE project_task (
    "id" INTEGER, "id_project" INTEGER, "title" TEXT,
    "r_energy" INTEGER, "b_exp" INTEGER, "b_star" INTEGER,
    "b_money" INTEGER, "b_energy" INTEGER, "special" TEXT
);

-- A scene: its layout document and background music.
CREATE TABLE scene (
    "id" INTEGER, "uiFileName" TEXT, "title" TEXT, "music" TEXT
);
