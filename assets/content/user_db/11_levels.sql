-- Experience needed to leave each level; levels 16 to 20 are added by the loader.
INSERT INTO level ("id", "level", "reqExp") VALUES (1, 1, 60);
INSERT INTO level ("id", "level", "reqExp") VALUES (2, 2, 120);
INSERT INTO level ("id", "level", "reqExp") VALUES (3, 3, 200);
INSERT INTO level ("id", "level", "reqExp") VALUES (4, 4, 320);
INSERT INTO level ("id", "level", "reqExp") VALUES (5, 5, 480);
INSERT INTO level ("id", "level", "reqExp") VALUES (6, 6, 680);
INSERT INTO level ("id", "level", "reqExp") VALUES (7, 7, 950);
INSERT INTO level ("id", "level", "reqExp") VALUES (8, 8, 1300);
INSERT INTO level ("id", "level", "reqExp") VALUES (9, 9, 1750);
INSERT INTO level ("id", "level", "reqExp") VALUES (10, 10, 2300);
INSERT INTO level ("id", "level", "reqExp") VALUES (11, 11, 3000);
INSERT INTO level ("id", "level", "reqExp") VALUES (12, 12, 4000);
INSERT INTO level ("id", "level", "reqExp") VALUES (13, 13, 5500);
INSERT INTO level ("id", "level", "reqExp") VALUES (14, 14, 7500);
INSERT INTO level ("id", "level", "reqExp") VALUES (15, 15, 10000);
