-- NPC database "npc_friend.db": the name tables the roster is generated from
-- on the first launch. The roster table "npc_all" is created by the game then,
-- so it is deliberately absent here. Rows come from the numbered files after
-- this one (at least 70 female and 30 male names).

CREATE TABLE female_name ("first" TEXT, "last" TEXT);
CREATE TABLE male_name ("first" TEXT, "last" TEXT);
