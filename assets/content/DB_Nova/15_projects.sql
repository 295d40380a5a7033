-- Projects (timed jobs) and their tasks; special TRUE is the invited friend's task.
-- Generated from the story draft: one INSERT per row. See assets/content/README.md.
-- project 1
INSERT INTO project ("id", "scene_id", "path", "title", "b_energy", "b_exp", "b_money", "r_star", "time", "invite") VALUES (1, 2, 'scene_map_2_p1.csb', 'Livestream đầu tay', 0, 20, 100, 6, 600, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (136, 1, 'Chỉnh đèn và máy quay', 2, 2, 2, 5, 0, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (137, 1, 'Chào khán giả', 2, 2, 2, 5, 1, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (138, 1, 'Giới thiệu sản phẩm', 3, 3, 3, 8, 0, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (139, 1, 'Đọc bình luận của fan', 1, 1, 1, 3, 0, 'FALSE');
-- project 2
INSERT INTO project ("id", "scene_id", "path", "title", "b_energy", "b_exp", "b_money", "r_star", "time", "invite") VALUES (2, 4, 'scene_map_4_p2.csb', 'Chụp ảnh bìa tạp chí Sao', 0, 60, 300, 14, 10800, 'TRUE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (150, 2, 'Tạo dáng trước phông nền', 2, 3, 2, 10, 0, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (151, 2, 'Đổi trang phục', 3, 3, 3, 12, 0, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (152, 2, 'Chụp cận cảnh', 2, 2, 2, 10, 1, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (153, 2, 'Phỏng vấn ngắn', 3, 4, 3, 15, 0, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (154, 2, 'Chụp ảnh nhóm', 2, 3, 2, 10, 0, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (155, 2, 'Bạn thân tạo dáng cùng', 2, 4, 4, 15, 1, 'TRUE');
-- project 3
INSERT INTO project ("id", "scene_id", "path", "title", "b_energy", "b_exp", "b_money", "r_star", "time", "invite") VALUES (3, 3, 'scene_map_3_p3.csb', 'Hát ở quán cà phê Mây', 0, 40, 200, 10, 1800, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (160, 3, 'Thử âm thanh', 1, 1, 1, 5, 0, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (161, 3, 'Hát bài mở màn', 3, 3, 3, 12, 0, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (162, 3, 'Giao lưu với khán giả', 2, 2, 2, 8, 1, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (163, 3, 'Hát bài tủ', 3, 4, 3, 15, 0, 'FALSE');
-- project 4
INSERT INTO project ("id", "scene_id", "path", "title", "b_energy", "b_exp", "b_money", "r_star", "time", "invite") VALUES (4, 7, 'scene_map_7_p4.csb', 'Thu âm đĩa đơn đầu tay', 0, 120, 600, 20, 28800, 'TRUE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (170, 4, 'Luyện thanh', 2, 3, 2, 10, 0, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (171, 4, 'Thu đoạn điệp khúc', 4, 5, 4, 20, 0, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (172, 4, 'Thu phần lời', 4, 5, 4, 20, 0, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (173, 4, 'Nghe lại bản thu', 1, 2, 1, 5, 1, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (174, 4, 'Thu lại câu cao', 3, 4, 3, 15, 0, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (175, 4, 'Chỉnh bản phối', 2, 3, 2, 10, 0, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (176, 4, 'Bè giọng cùng bạn', 3, 5, 5, 20, 1, 'TRUE');
-- project 5
INSERT INTO project ("id", "scene_id", "path", "title", "b_energy", "b_exp", "b_money", "r_star", "time", "invite") VALUES (5, 6, 'scene_map_6_p5.csb', 'Chạy bộ gây quỹ từ thiện', 0, 50, 150, 10, 1200, 'TRUE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (180, 5, 'Khởi động', 1, 1, 1, 3, 1, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (181, 5, 'Chạy vòng quanh hồ', 3, 3, 3, 8, 0, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (182, 5, 'Phát nước cho mọi người', 2, 2, 2, 6, 0, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (183, 5, 'Chụp ảnh với người hâm mộ', 2, 3, 2, 8, 0, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (184, 5, 'Chạy tiếp sức cùng bạn', 2, 3, 3, 10, 1, 'TRUE');
-- project 6
INSERT INTO project ("id", "scene_id", "path", "title", "b_energy", "b_exp", "b_money", "r_star", "time", "invite") VALUES (6, 5, 'scene_map_5_p6.csb', 'Trình diễn bộ sưu tập của Brisa', 0, 70, 350, 12, 3600, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (190, 6, 'Thử đồ trong cánh gà', 2, 2, 2, 10, 0, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (191, 6, 'Bước ra sàn diễn', 3, 4, 3, 15, 0, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (192, 6, 'Tạo dáng cuối sàn', 2, 3, 3, 12, 0, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (193, 6, 'Chào khán giả cùng Brisa', 2, 3, 2, 10, 1, 'FALSE');
-- project 23
INSERT INTO project ("id", "scene_id", "path", "title", "b_energy", "b_exp", "b_money", "r_star", "time", "invite") VALUES (23, 5, 'scene_map_5_p23.csb', 'Buổi ký tặng ở trung tâm thương mại', 0, 80, 400, 9, 2400, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (230, 23, 'Ký tặng poster', 2, 2, 2, 10, 0, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (231, 23, 'Chụp ảnh cùng fan', 2, 3, 2, 10, 1, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (232, 23, 'Tặng quà lưu niệm', 3, 3, 3, 15, 0, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (233, 23, 'Trả lời phỏng vấn', 2, 3, 2, 10, 0, 'FALSE');
-- project 24
INSERT INTO project ("id", "scene_id", "path", "title", "b_energy", "b_exp", "b_money", "r_star", "time", "invite") VALUES (24, 8, 'scene_map_8_p24.csb', 'Quay quảng cáo nước ngọt', 0, 40, 250, 8, 3600, 'TRUE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (140, 24, 'Tập lời thoại', 2, 2, 2, 6, 0, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (141, 24, 'Trang điểm', 1, 1, 1, 4, 1, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (142, 24, 'Diễn cảnh mở nắp chai', 3, 3, 3, 10, 0, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (143, 24, 'Nụ cười sảng khoái', 2, 2, 2, 6, 0, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (144, 24, 'Cảnh quay cận mặt', 2, 2, 2, 8, 0, 'FALSE');
INSERT INTO project_task ("id", "id_project", "title", "r_energy", "b_exp", "b_star", "b_money", "b_energy", "special") VALUES (145, 24, 'Bạn diễn cùng quay', 2, 3, 4, 10, 1, 'TRUE');
