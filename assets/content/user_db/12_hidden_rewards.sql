-- Hidden rewards, one per placeholder "hidden_<id>" of the scene layouts.
INSERT INTO hidden_reward ("id", "scene_id", "time_get", "time", "skin", "b_money", "b_exp", "b_energy") VALUES (1, 1, 0, 1800, 'gift_box', 20, 4, 2);
INSERT INTO hidden_reward ("id", "scene_id", "time_get", "time", "skin", "b_money", "b_exp", "b_energy") VALUES (2, 3, 0, 2700, 'perfume', 15, 6, 2);
INSERT INTO hidden_reward ("id", "scene_id", "time_get", "time", "skin", "b_money", "b_exp", "b_energy") VALUES (3, 5, 0, 3600, 'handbag', 30, 5, 1);
INSERT INTO hidden_reward ("id", "scene_id", "time_get", "time", "skin", "b_money", "b_exp", "b_energy") VALUES (4, 6, 0, 1800, 'flower_pot', 10, 4, 3);
INSERT INTO hidden_reward ("id", "scene_id", "time_get", "time", "skin", "b_money", "b_exp", "b_energy") VALUES (5, 7, 0, 3600, 'star_chest', 25, 8, 2);
INSERT INTO hidden_reward ("id", "scene_id", "time_get", "time", "skin", "b_money", "b_exp", "b_energy") VALUES (6, 8, 0, 5400, 'money_bag', 40, 6, 2);
