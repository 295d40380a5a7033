-- Scenes, scene objects and scene characters.
-- Generated from the story draft: one INSERT per row. See assets/content/README.md.
-- scenes
INSERT INTO scene ("id", "uiFileName", "title", "music") VALUES (1, 'scene_map_1.csb', 'Phố Hoa Sữa', 'bg_street.mp3');
INSERT INTO scene ("id", "uiFileName", "title", "music") VALUES (2, 'scene_map_2.csb', 'Căn hộ nhỏ', 'bg_home.mp3');
INSERT INTO scene ("id", "uiFileName", "title", "music") VALUES (3, 'scene_map_3.csb', 'Quán cà phê Mây', 'bg_cafe.mp3');
INSERT INTO scene ("id", "uiFileName", "title", "music") VALUES (4, 'scene_map_4.csb', 'Studio Ánh Sao', 'bg_studio.mp3');
INSERT INTO scene ("id", "uiFileName", "title", "music") VALUES (5, 'scene_map_5.csb', 'Trung tâm thương mại Ngân Hà', 'bg_mall.mp3');
INSERT INTO scene ("id", "uiFileName", "title", "music") VALUES (6, 'scene_map_6.csb', 'Công viên Bờ Hồ', 'bg_park.mp3');
INSERT INTO scene ("id", "uiFileName", "title", "music") VALUES (7, 'scene_map_7.csb', 'Phòng thu Giai Điệu', 'bg_studio.mp3');
INSERT INTO scene ("id", "uiFileName", "title", "music") VALUES (8, 'scene_map_8.csb', 'Đài truyền hình Nova', 'bg_party.mp3');

-- scene objects
-- ui 2: Về nhà (scene 1)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (2, -1, 'move', '2', '', '', '', '', 1, 0);
-- ui 3: Studio Ánh Sao (scene 1)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (3, -1, 'move', '4', '9', '9', '', '', 0, 0);
-- ui 4: Máy bán nước (scene 1)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (4, -1, 'interact', 'mua_nuoc', '', '', '', '', 1, 10);
-- ui 6: Sạp báo (scene 1)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (6, -1, 'open_popup', 'popup_news', '', '', '', '', 1, 0);
-- ui 7: Gọi taxi (scene 1)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (7, -1, 'expand_menu', '1', '10', '10', '', '', 0, 0);
-- ui 8: Trung tâm thương mại (scene 1)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (8, 1, 'move', '5', '10', '10', '', '', 0, 0);
-- ui 9: Đài truyền hình (scene 1)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (9, 1, 'move', '8', '12', '12', '', '', 0, 0);
-- ui 10: Quán cà phê Mây (scene 1)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (10, 1, 'move', '3', '', '13', '', '', 0, 0);
-- ui 11: Công viên Bờ Hồ (scene 1)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (11, 1, 'move', '6', '', '13', '', '', 0, 0);
-- ui 12: Phòng thu Giai Điệu (scene 1)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (12, 1, 'move', '7', '', '21', '', '', 0, 0);
-- ui 17: Đóng (scene 1)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (17, 1, 'collapse_menu', '1', '10', '10', '', '', 0, 0);
-- ui 18: Studio Ánh Sao (scene 1)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (18, 1, 'move', '4', '', '9', '', '', 0, 0);
-- ui 1: Ra phố (scene 2)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (1, -1, 'move', '1', '', '', '', '', 1, 0);
-- ui 13: Gương (scene 2)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (13, -1, 'interact', 'soi_guong', '', '', '', '', 1, 0);
-- ui 14: Laptop (scene 2)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (14, -1, 'open_popup', 'popup_news', '', '', '', '', 1, 0);
-- ui 15: Giường (scene 2)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (15, -1, 'interact', 'ngu_trua', '', '4', '', '', 0, 0);
-- ui 16: Tủ đồ (scene 2)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (16, -1, 'go_shoping', '16', '', '11', '', '', 0, 0);
-- ui 20: Ra phố (scene 3)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (20, -1, 'move', '1', '', '', '', '', 1, 0);
-- ui 21: Gọi cà phê (scene 3)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (21, -1, 'interact', 'goi_cafe', '', '', '', '', 1, 15);
-- ui 22: Đàn piano (scene 3)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (22, -1, 'interact', 'dan_piano', '', '', '', '', 1, 0);
-- ui 5: Ra phố (scene 4)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (5, -1, 'move', '1', '', '', '', '', 1, 0);
-- ui 23: Bảng casting (scene 4)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (23, -1, 'interact', 'xem_bang_tin', '', '', '', '', 1, 0);
-- ui 24: Bàn trang điểm (scene 4)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (24, -1, 'interact', 'trang_diem', '', '', '', '', 1, 20);
-- ui 19: Cửa hàng thời trang (scene 5)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (19, -1, 'go_shoping', '19', '', '', '', '', 1, 0);
-- ui 25: Ra phố (scene 5)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (25, -1, 'move', '1', '', '', '', '', 1, 0);
-- ui 26: Thang máy (scene 5)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (26, -1, 'expand_menu', '2', '', '', '', '', 1, 0);
-- ui 27: Áp phích sự kiện (scene 5)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (27, -1, 'interact', 'xem_poster', '', '', '', '', 1, 0);
-- ui 36: Tầng 2: Giày dép (scene 5)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (36, 2, 'go_shoping', '36', '', '', '', '', 1, 0);
-- ui 37: Tầng 3: Kem tươi (scene 5)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (37, 2, 'interact', 'an_kem', '', '', '', '', 1, 25);
-- ui 38: Đóng (scene 5)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (38, 2, 'collapse_menu', '2', '', '', '', '', 1, 0);
-- ui 28: Ra phố (scene 6)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (28, -1, 'move', '1', '', '', '', '', 1, 0);
-- ui 29: Đường chạy bộ (scene 6)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (29, -1, 'interact', 'chay_bo', '', '', '', '', 1, 0);
-- ui 30: Đài phun nước (scene 6)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (30, -1, 'interact', 'dai_phun_nuoc', '', '', '', '', 1, 5);
-- ui 31: Ra phố (scene 7)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (31, -1, 'move', '1', '', '', '', '', 1, 0);
-- ui 32: Micro (scene 7)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (32, -1, 'interact', 'thu_am', '', '', '', '', 1, 0);
-- ui 33: Bàn mix (scene 7)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (33, -1, 'interact', 'ban_mix', '', '', '', '', 1, 0);
-- ui 34: Ra phố (scene 8)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (34, -1, 'move', '1', '', '', '', '', 1, 0);
-- ui 35: Máy quay (scene 8)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (35, -1, 'interact', 'tham_do', '', '', '', '', 1, 0);
-- ui 39: Lịch ghi hình (scene 8)
INSERT INTO ui ("id", "group", "activity", "target_activity", "enable_by_do", "enable_by_done", "disable_by_do", "disable_by_done", "always_enable", "r_money") VALUES (39, -1, 'open_popup', 'popup_quest', '', '', '', '', 1, 0);

-- characters placed in scenes
INSERT INTO npc ("id", "name", "note", "file", "skin", "atlas") VALUES (1, 'Brisa', 'Stylist trẻ, bạn thân của nhân vật chính', 'npc_brisa', '', 'npc_brisa');
INSERT INTO npc ("id", "name", "note", "file", "skin", "atlas") VALUES (2, 'Chị Mỹ Hạnh', 'Quản lý của nhân vật chính', 'npc_hanh', '', 'npc_hanh');
INSERT INTO npc ("id", "name", "note", "file", "skin", "atlas") VALUES (3, 'Anh Quang', 'Nhà sản xuất ở Đài truyền hình Nova', 'npc_quang', '', 'npc_quang');
INSERT INTO npc ("id", "name", "note", "file", "skin", "atlas") VALUES (4, 'Cô Diệp', 'Đạo diễn casting ở Studio Ánh Sao', 'npc_diep', '', 'npc_diep');
INSERT INTO npc ("id", "name", "note", "file", "skin", "atlas") VALUES (5, 'Corvel', 'Nhiếp ảnh gia tự do', 'npc_corvel', '', 'npc_corvel');
INSERT INTO npc ("id", "name", "note", "file", "skin", "atlas") VALUES (6, 'Dovra', 'Nữ ca sĩ nổi tiếng, đối thủ đáng gờm', 'npc_dovra', 'stage', 'npc_dovra');
INSERT INTO npc ("id", "name", "note", "file", "skin", "atlas") VALUES (7, 'Elsin', 'Nhạc sĩ trẻ chơi guitar', 'npc_elsin', '', 'npc_elsin');
INSERT INTO npc ("id", "name", "note", "file", "skin", "atlas") VALUES (8, 'Bé Na', 'Nhân viên cửa hàng thời trang ở trung tâm thương mại', 'npc_na', '', 'npc_na');
INSERT INTO npc ("id", "name", "note", "file", "skin", "atlas") VALUES (9, 'Anh Khoa', 'Chủ quán cà phê Mây', 'npc_khoa', '', 'npc_khoa');
INSERT INTO npc ("id", "name", "note", "file", "skin", "atlas") VALUES (10, 'Bông', 'Chú chó nhỏ ở công viên Bờ Hồ', 'npc_bong', '', 'npc_bong');
