-- Quests of the five lines: nova (main story), brisa, corvel, dovra, elsin.
-- Generated from the story draft: one INSERT per row. See assets/content/README.md.

-- quest line nova
INSERT INTO quest_nova ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (1, 'Chào thành phố!', 2, 'main', 10, 0, 20, 100, 0, 0, '', '', '');
INSERT INTO quest_nova ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (2, 'Buổi livestream đầu tay', 2, 'main', 30, 0, 30, 150, 2, 0, 'nova_3', 'nova_1', '');
INSERT INTO quest_nova ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (3, 'Dạo phố Hoa Sữa', 1, 'main', 20, 0, 30, 100, 0, 0, 'nova_4', '', '');
INSERT INTO quest_nova ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (4, 'Món quà của Brisa', 1, 'main', 30, 0, 40, 100, 0, 0, 'nova_5', '', '');
INSERT INTO quest_nova ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (5, 'Buổi casting đầu tiên', 2, 'main', 40, 0, 40, 150, 0, 0, '', '', '');
INSERT INTO quest_nova ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (6, 'Sắm đồ đi casting', 2, 'main', 50, 0, 50, 300, 3, 0, 'nova_7', 'nova_5', '');
INSERT INTO quest_nova ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (7, 'Quảng cáo trên truyền hình', 3, 'main', 150, 0, 80, 400, 5, 0, 'nova_8', '', '');
INSERT INTO quest_nova ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (8, 'Ngôi sao đang lên', 2, 'main', 80, 0, 60, 200, 0, 0, 'nova_9', '', '');
INSERT INTO quest_nova ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (9, 'Đêm nhạc ở quán cà phê Mây', 9, 'main', 100, 0, 80, 300, 0, 0, '', '', '');
INSERT INTO quest_nova ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (10, 'Chụp ảnh bìa tạp chí', 2, 'main', 200, 60, 120, 500, 5, 0, 'nova_11', 'nova_9', '');
INSERT INTO quest_nova ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (11, 'Đối thủ xuất hiện', 6, 'main', 150, 0, 100, 300, 0, 0, 'nova_12', '', '');
INSERT INTO quest_nova ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (12, 'Luyện giọng ở phòng thu', 7, 'main', 120, 0, 100, 300, 0, 0, '', '', '');
INSERT INTO quest_nova ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (13, 'Đĩa đơn đầu tay', 7, 'main', 300, 0, 150, 600, 10, 0, '', 'nova_12', '');
INSERT INTO quest_nova ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (14, 'Buổi ký tặng đầu tiên', 8, 'main', 250, 60, 120, 400, 0, 0, '', 'nova_13', '');
INSERT INTO quest_nova ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (15, 'Lời mời lên thảm đỏ', 2, 'main', 300, 300, 150, 500, 0, 0, '', 'nova_14', '');
INSERT INTO quest_nova ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (16, 'Đêm trao giải', 3, 'main', 500, 0, 200, 800, 10, 0, 'nova_158', 'nova_15', '');
INSERT INTO quest_nova ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (158, 'Khép lại chương một', 2, 'main', 300, 0, 150, 500, 10, 0, '', '', '');
INSERT INTO quest_nova ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (200, 'Chương hai: Chuyến lưu diễn', 2, 'main', 300, 600, 150, 500, 0, 0, 'nova_201', 'nova_158', '');
INSERT INTO quest_nova ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (201, 'Buổi tổng duyệt', 7, 'main', 400, 0, 200, 600, 5, 0, 'nova_202', '', '');
INSERT INTO quest_nova ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (202, 'Trước giờ lên đường', 3, 'main', 300, 0, 150, 500, 5, 0, '', '', '');

-- quest line brisa
INSERT INTO quest_brisa ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (1, 'Phong cách riêng', 1, 'side', 40, 0, 40, 150, 0, 0, 'brisa_2', 'nova_7', '');
INSERT INTO quest_brisa ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (2, 'Buổi chụp lookbook', 1, 'side', 60, 0, 50, 200, 0, 0, '', '', '');
INSERT INTO quest_brisa ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (3, 'Người mẫu cho Brisa', 1, 'side', 80, 180, 60, 250, 2, 0, 'brisa_4', 'brisa_2', '');
INSERT INTO quest_brisa ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (4, 'Bộ sưu tập mùa hè', 1, 'side', 120, 0, 80, 350, 3, 0, 'brisa_5', '', '');
INSERT INTO quest_brisa ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (5, 'Bạn thân thời trang', 1, 'side', 150, 0, 100, 400, 5, 0, '', '', '');

-- quest line corvel
INSERT INTO quest_corvel ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (1, 'Ảnh đường phố', 5, 'side', 50, 0, 50, 150, 0, 0, 'corvel_2', 'nova_10', '');
INSERT INTO quest_corvel ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (2, 'Khoảnh khắc hoàng hôn', 5, 'side', 70, 0, 60, 200, 0, 0, '', '', '');
INSERT INTO quest_corvel ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (3, 'Triển lãm ảnh', 5, 'side', 100, 300, 80, 300, 2, 0, 'corvel_4', 'corvel_2', '');
INSERT INTO quest_corvel ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (4, 'Chụp ảnh từ thiện', 5, 'side', 150, 0, 100, 300, 3, 0, 'corvel_5', '', '');
INSERT INTO quest_corvel ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (5, 'Người giữ khoảnh khắc', 5, 'side', 150, 0, 100, 400, 5, 0, '', '', '');

-- quest line dovra
INSERT INTO quest_dovra ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (1, 'Lời thách đấu', 6, 'side', 60, 0, 60, 200, 0, 0, 'dovra_2', 'nova_11', '');
INSERT INTO quest_dovra ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (2, 'Song ca bất đắc dĩ', 6, 'side', 80, 0, 70, 250, 0, 0, 'dovra_3', '', '');
INSERT INTO quest_dovra ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (3, 'Tin đồn trên mạng', 6, 'side', 100, 0, 80, 300, 2, 0, 'dovra_4', '', '');
INSERT INTO quest_dovra ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (4, 'Ly trà chanh hòa giải', 6, 'side', 120, 0, 100, 300, 3, 0, 'dovra_5', '', '');
INSERT INTO quest_dovra ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (5, 'Từ đối thủ thành bạn', 6, 'side', 200, 0, 120, 400, 5, 0, '', '', '');

-- quest line elsin
INSERT INTO quest_elsin ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (1, 'Chàng nhạc sĩ ở quán cà phê', 7, 'side', 50, 0, 50, 150, 0, 0, 'elsin_2', 'nova_9', '117');
INSERT INTO quest_elsin ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (2, 'Giai điệu công viên', 7, 'side', 70, 0, 60, 200, 0, 0, '', '', '');
INSERT INTO quest_elsin ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (3, 'Lời bài hát', 7, 'side', 100, 240, 80, 300, 2, 0, 'elsin_4', 'elsin_2', '');
INSERT INTO quest_elsin ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (4, 'Bản phối cuối cùng', 7, 'side', 120, 0, 100, 300, 3, 0, 'elsin_5', '', '');
INSERT INTO quest_elsin ("id", "title", "npc_id", "type", "b_fan", "time", "b_exp", "b_money", "b_gem", "b_energy", "next", "require_quest", "require_conversation") VALUES (5, 'Tri kỷ âm nhạc', 7, 'side', 200, 0, 120, 400, 5, 0, '', '', '');
