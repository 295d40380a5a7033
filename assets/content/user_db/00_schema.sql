-- Player database "user_db.db", shipped with the fresh player's state and copied
-- to the writable directory on the first launch only. The loader applies the
-- player columns in table order, so "level" stays ahead of "exp".
-- Level rows and hidden rewards come from the numbered files after this one.

CREATE TABLE player (
    "level" INTEGER, "highest_rank_lv" TEXT, "exp" INTEGER, "fan" INTEGER,
    "last_login" INTEGER, "last_daily_gift" INTEGER, "last_time_get_energy" INTEGER,
    "name" TEXT, "hair_color" TEXT, "skin_color" TEXT,
    "cash" INTEGER, "energy" INTEGER, "diamond" INTEGER, "scene" INTEGER,
    "item_use" TEXT, "waitting_quest" TEXT, "waitting_quest_time" TEXT,
    "doing_quest" TEXT, "time_start_doing_quest" TEXT, "done_quest" TEXT,
    "doing_task" TEXT, "done_task" TEXT, "done_dialog" TEXT,
    "item" TEXT, "npc_friends" TEXT, "sex" TEXT
);

-- Experience "reqExp" needed to leave each level (levels 16-20 are added at load).
CREATE TABLE level (
    "id" INTEGER, "level" INTEGER, "reqExp" INTEGER
);

-- Rewards hidden in scenes; they show again "time" seconds after "time_get".
CREATE TABLE hidden_reward (
    "id" INTEGER, "scene_id" INTEGER, "time_get" INTEGER, "time" INTEGER,
    "skin" TEXT, "b_money" INTEGER, "b_exp" INTEGER, "b_energy" INTEGER
);

-- Running projects, one row each; lists are comma lists, invite TRUE/FALSE.
CREATE TABLE doing_project (
    "id" INTEGER, "quest_task" INTEGER, "scene_id" INTEGER,
    "time" INTEGER, "time_start" INTEGER, "invite" TEXT, "friend" INTEGER,
    "b_exp" INTEGER, "b_money" INTEGER,
    "current_star" INTEGER, "required_star" INTEGER,
    "doing_task_id" TEXT, "doing_task_progress" TEXT
);

-- The fresh player: exactly one row, which every save updates. Scene 0 means
-- no scene entered yet (character creation comes first); a last energy time
-- of 0 reads as the moment of the first launch.
INSERT INTO player VALUES (
    1, '1', 0, 0,
    0, 0, 0,
    '', '255, 255, 255', '255, 255, 255',
    100, 100, 100, 0,
    '', '', '',
    '', '', '',
    '', '', '',
    '', '', 'female'
);
