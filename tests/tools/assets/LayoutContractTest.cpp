// Every layout document the game loads exists, follows the layout format, and provides the children
// (names, widget kinds, tags) its callers look up; the pictures the documents name are built.
#include <gtest/gtest.h>

#include <functional>

#include <map>
#include <set>
#include <vector>
#include "engine/base/RefPtr.h"

#include "AssetFiles.h"
#include "engine/core/Node.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "support/LogCapture.h"
#include "support/StageFixture.h"

using rapidjson::Value;

namespace {

// Required children per layout. "a/b" means b somewhere below a; "=a" a direct child of the root;
// ":Kind" after the name restricts the widget type ("Text*" is Text or TextField); "#n" asks for
// a node with tag n.
const std::map<std::string, std::vector<std::string>> kRequired = {
    {"scene_start", {"=tf_name:TextField", "btn_play:Button", "btn_dice:Button", "=bg", "=title"}},
    {"scene_shop", {"bg", "light", "btn_leave:Button", "list_item:ScrollView"}},
    {"Node_Shop_item", {"bg_Shop_item", "bg_money", "tf_value:Text*", "container_icon"}},
    {"Node_Nav_top",
     {"tf_level:Text*", "btn_energy:Button", "btn_energy/tf_energy:Text*", "btn_cash:Button",
      "btn_cash/tf_cash:Text*", "btn_diamond:Button", "btn_diamond/tf_diamond:Text*",
      "loadingbar_exp:LoadingBar", "btn_setting:Button"}},
    {"Node_Rank", {"tf_rank:Text*", "tf_fan:Text*", "container_icon"}},
    {"Node_Menu_Bar", {"btn_feed:Button", "btn_call:Button", "btn_shop:Button", "btn_goal:Button"}},
    {"Node_Btn", {"btn:Button"}},
    {"Node_Project_Bar", {"label_title:Text*", "label_time:Text*", "loadingbar:LoadingBar"}},
    {"Node_Project_Activity",
     {"btn_icon:Button", "btn_bar:Button", "btn_bar/label:Text*", "btn_bar/title:Text*",
      "btn_bar/bar:LoadingBar"}},
    {"Node_Quest_Signal", {"btn_collect:Button", "tf_description:TextField", "title"}},
    {"Node_Project_Signal",
     {"btn_collect:Button", "tf_description:TextField", "loadingbar_star:LoadingBar", "title"}},
    {"Node_Phone_Signal", {"tf_name:TextField", "bg_bar"}},
    {"Node_Level_Popup",
     {"btn_collect:Button", "label_reward:Text*", "label_reward_xu:Text*", "label_level:Text*"}},
    {"Node_Rank_Popup", {"btn_collect:Button", "label_rank:Text*", "label_reward:Text*"}},
    {"Node_Dialog_Question", {"background"}},
    {"Node_Dialog_Answer", {"background", "tf_content:TextField"}},
    {"Node_Shopping_Popup_3",
     {"Panel_glam",
      "Panel_glam/Button_1:Button",
      "Panel_glam/Button_2:Button",
      "Panel_glam/Button_3:Button",
      "Panel_glam/Panel_glam_sms",
      "Panel_glam/Panel_glam_card",
      "Panel_glam/Panel_glam_iap",
      "Panel_glam_sms/Button_5:Button",
      "Panel_glam_sms/Button_9:Button",
      "Panel_glam_iap/Button_5:Button",
      "Panel_glam_iap/Button_9:Button",
      "Panel_xu/Panel_xu_in",
      "Panel_xu_in/Button_5:Button",
      "Panel_xu_in/Button_6:Button",
      "Panel_xu_in/Button_7:Button",
      "Panel_xu_in/Button_8:Button",
      "Panel_xu_in/Button_9:Button",
      "Panel_calo/Panel_calo_in",
      "Panel_calo_in/Button_5:Button",
      "Panel_calo_in/Button_6:Button",
      "Panel_calo_in/Button_7:Button",
      "Panel_calo_in/Button_8:Button",
      "Panel_calo_in/Button_9:Button",
      "Panel_12/Button_87:Button",
      "Panel_12/Button_88:Button",
      "Panel_12/TextField_42:TextField",
      "Panel_13/Image_2_Copy_Copy",
      "Panel_13/Image_2_Copy",
      "Panel_13/Image_2",
      "Button_83:Button",
      "Button_83/#1500:Button",
      "Button_83/#1499:Button",
      "Button_83/#1501:Button",
      "Button_83/Button_82:Button",
      "Button_83/TextField_36_Copy:TextField",
      "Button_83/TextField_36:TextField",
      "Text_4_Copy_Copy:Text*",
      "Button_84:Button",
      "Image_1"}},
    {"Node_Purchase_Result", {"tfContent:Text*", "btnOk:Button"}},
    {"Node_Share_FB_Popup", {"btnOk:Button", "btnCancel:Button", "tfContent:Text*"}},
    {"Node_Friends_FB",
     {"pnlMain", "pnlMain/listView:ListView", "pnlMain/btnLogin:Button", "=btnClose:Button", "=item:Panel",
      "item/TextField_2:Text*"}},
    {"Node_Dailygift_Popup",
     {"btn_receive:Button", "btn_close:Button", "box_1:Button", "box_2:Button", "box_3:Button",
      "box_4:Button", "box_5:Button", "box_6:Button", "box_7:Button", "box_8:Button"}},
    {"Node_Quest_Popup", {"btn_close:Button", "list_quest:ScrollView"}},
    {"Node_Quest_UI",
     {"bg_top", "bg_top/tf_title:Text*", "bg_mid", "bg_bot", "bg_bot/tf_exp:Text*", "bg_bot/tf_money:Text*"}},
    {"Node_News_Popup", {"btn_close:Button", "list_npc:ScrollView"}},
    {"Node_NPCFriend_Popup",
     {"btn_close:Button", "list_npc:ScrollView", "btn_invite:Button", "btn_fb:Button", "Button_3:Button"}},
    {"Node_NPC_Item_Model", {"tf_rank:Text*", "tf_name:Text*", "tf_fan:Text*", "star:Sprite"}},
    {"Node_Callnow_Popup", {"tf_content:Text*", "btn_cancel:Button", "btn_ok:Button"}},
    {"Node_Lack_Material_Popup", {"tf_content:Text*", "btn_cancel:Button", "btn_buy:Button"}},
    {"Node_Lack_Cloth_Popup",
     {"btn_cancel:Button", "btn_continue:Button", "btn_buy:Button", "tf_money:Text*", "tf_glam:Text*",
      "icon_money", "icon_glam"}},
    {"Node_Confirm_Buy_Item_Popup",
     {"btn_ok:Button", "btn_cancel:Button", "tf_price:Text*", "container_icon", "container_sb"}},
    {"Node_Confirm_Buy_Material_Popup",
     {"btn_ok:Button", "btn_cancel:Button", "tf_price:Text*", "tf_value:Text*", "container_sb"}},
    {"Node_Cheat_Popup",
     {"btn_calo:Button", "btn_glam:Button", "btn_xu:Button", "btn_close:Button", "btn_skip:Button"}},
    {"InstructionPopup", {"TextField_1:TextField", "btnClose:Button"}},
};

// A node with no type, or with one that is not a string, counts as "Node". checkFormat reports the
// second case separately, when it reaches the member itself. The value passed in must be an
// object, since FindMember requires one.
std::string typeOf(const Value& n) {
    auto it = n.FindMember("type");
    return it != n.MemberEnd() && it->value.IsString() ? it->value.GetString() : "Node";
}

// A key such as "#1500" is compared with the integer tag 1500, any other key with the name. A node
// that lacks the member, or has it with another type, does not match. The text after "#" must be a
// number, or std::stoi throws.
bool matches(const Value& n, const std::string& key) {
    if (!key.empty() && key[0] == '#') {
        auto it = n.FindMember("tag");
        return it != n.MemberEnd() && it->value.IsInt() && it->value.GetInt() == std::stoi(key.substr(1));
    }
    auto it = n.FindMember("name");
    return it != n.MemberEnd() && it->value.IsString() && key == it->value.GetString();
}

// Depth-first search below `n` (not n itself); direct children only when `direct`.
const Value* findBelow(const Value& n, const std::string& key, bool direct) {
    auto ch = n.FindMember("children");
    if (ch == n.MemberEnd() || !ch->value.IsArray()) return nullptr;
    // All direct children are compared before any of them is entered, so a match at this level
    // wins over a deeper one, even one below an earlier child. The pointer returned leads into the
    // document and is valid only as long as that is.
    for (const auto& c : ch->value.GetArray())
        if (c.IsObject() && matches(c, key)) return &c;
    if (direct) return nullptr;
    // Subtrees are searched in document order, and the first hit ends the search. With duplicate
    // names, the order of the children therefore decides which node is found.
    for (const auto& c : ch->value.GetArray())
        if (c.IsObject())
            if (const Value* f = findBelow(c, key, false)) return f;
    return nullptr;
}

// Checks one node against the layout format; problems are appended with their path.
void checkFormat(const Value& n, const std::string& where, std::vector<std::string>& problems,
                 std::set<std::string>& pictures) {
    static const std::set<std::string> types = {"Node",     "Sprite",    "ImageView", "Button",
                                                "Text",     "TextField", "Panel",     "ScrollView",
                                                "ListView", "LoadingBar"};
    auto isNum = [](const Value& v) { return v.IsNumber(); };
    // The length must match exactly: a position with three numbers is as wrong as one with a
    // single number.
    auto isVec = [&](const Value& v, rapidjson::SizeType k) {
        if (!v.IsArray() || v.Size() != k) return false;
        for (const auto& e : v.GetArray())
            if (!e.IsNumber()) return false;
        return true;
    };
    // Nothing further can be checked without members, and iterating over them requires an object,
    // so the function reports the problem and returns.
    if (!n.IsObject()) {
        problems.push_back(where + ": not an object");
        return;
    }
    std::string t = typeOf(n);
    // An unknown type does not stop the check; the members and children of the node are still
    // looked at, so one run reports as many problems as it can.
    if (!types.count(t)) problems.push_back(where + ": unknown type " + t);
    // Walks the members that are present instead of asking for known ones, which is how a
    // misspelled member comes to light. No member is required here; kRequired covers what has to
    // exist.
    for (auto m = n.MemberBegin(); m != n.MemberEnd(); ++m) {
        std::string k = m->name.GetString();
        const Value& v = m->value;
        // Set by each branch for a known member; the branch for unknown members leaves the loop
        // step before it is read. A new layout member needs a branch here, or each document that
        // uses it fails.
        bool ok;
        if (k == "type" || k == "name" || k == "titleFont" || k == "font" || k == "title" || k == "text" ||
            k == "placeholder")
            ok = v.IsString();
        else if (k == "image" || k == "normal" || k == "pressed" || k == "disabled") {
            ok = v.IsString();
            // An empty string is accepted and names no picture. Other names are only collected
            // here; the caller checks that the files exist.
            if (ok && v.GetStringLength() > 0) pictures.insert(v.GetString());
        } else if (k == "tag" || k == "z" || k == "maxLength")
            ok = v.IsInt();
        else if (k == "position" || k == "anchor" || k == "size" || k == "innerSize")
            ok = isVec(v, 2);
        else if (k == "scale")
            ok = isNum(v) || isVec(v, 2);
        else if (k == "rotation" || k == "titleSize" || k == "fontSize" || k == "itemMargin")
            ok = isNum(v);
        else if (k == "opacity" || k == "backgroundOpacity" || k == "percent")
            ok = isNum(v) && v.GetDouble() >= 0 && v.GetDouble() <= (k == "percent" ? 100 : 255);
        else if (k == "visible" || k == "touchEnabled" || k == "swallowTouches" || k == "enabled" ||
                 k == "clip")
            ok = v.IsBool();
        else if (k == "color" || k == "titleColor" || k == "textColor" || k == "background")
            ok = isVec(v, 3);
        else if (k == "scale9")
            ok = isVec(v, 4);
        else if (k == "hAlign")
            ok = v.IsString() && std::set<std::string>{"left", "center", "right"}.count(v.GetString());
        else if (k == "vAlign")
            ok = v.IsString() && std::set<std::string>{"top", "center", "bottom"}.count(v.GetString());
        else if (k == "direction")
            ok = v.IsString() && std::set<std::string>{"vertical", "horizontal"}.count(v.GetString());
        else if (k == "children") {
            ok = v.IsArray();
            if (ok)
                for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
                    // Children without a usable name are shown by their index from zero, so the
                    // third child of bg may appear as "scene_shop.json/bg/#2". This "#" is a
                    // position, not a tag as in kRequired.
                    std::string child = v[i].IsObject() && v[i].HasMember("name") && v[i]["name"].IsString()
                                            ? v[i]["name"].GetString()
                                            : "#" + std::to_string(i);
                    // Checked even when the child is not an object, so that the call reports it
                    // with its path.
                    checkFormat(v[i], where + "/" + child, problems, pictures);
                }
        } else {
            // The continue keeps ok, which has no value in this branch, from being read below.
            problems.push_back(where + ": unknown member \"" + k + "\"");
            continue;
        }
        // The same message covers values out of range or outside a fixed list of words: an opacity
        // of 300 or an hAlign of "middle" also ends up here.
        if (!ok) problems.push_back(where + ": member \"" + k + "\" has the wrong type");
    }
}

}  // namespace

TEST(LayoutContract, EveryRequiredChildIsThere) {
    for (const auto& [layout, required] : kRequired) {
        rapidjson::Document doc;
        auto path = asset_test::assets() / "layouts" / (layout + ".json");
        // A missing or broken document ends the whole test, so later layouts are not checked until
        // it is mended.
        ASSERT_TRUE(asset_test::parseJson(path, doc)) << path;
        for (const auto& req : required) {
            // Takes the entry apart from the outside in. "=item:Panel" first loses its "=", which
            // sets direct, then is split at the colon into the path "item" and the kind "Panel".
            // Without a colon kind stays empty and the type is not checked.
            std::string childPath = req, kind;
            bool direct = !childPath.empty() && childPath[0] == '=';
            if (direct) childPath = childPath.substr(1);
            if (auto colon = childPath.find(':'); colon != std::string::npos) {
                kind = childPath.substr(colon + 1);
                childPath = childPath.substr(0, colon);
            }
            const Value* node = &doc;
            // Follows the path one part at a time, each search starting below the node found
            // before. "Panel_glam_sms/Button_5" thus finds the Button_5 of that panel and not one
            // of the same name in Panel_xu_in. The first match for a part is final: if the next
            // part is not below it, no other node of that name is tried. The loop stops at the
            // last part or as soon as node is null.
            for (size_t start = 0; node && start <= childPath.size();) {
                size_t slash = childPath.find('/', start);
                std::string part =
                    childPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
                node = findBelow(*node, part, direct);
                if (slash == std::string::npos) break;
                start = slash + 1;
            }
            // Has to stop the test, because the type checks below read through node.
            ASSERT_TRUE(node) << layout << ": no child " << req;
            if (kind == "Text*") {
                std::string t = typeOf(*node);
                EXPECT_TRUE(t == "Text" || t == "TextField") << layout << ": " << req << " is a " << t;
            } else if (!kind.empty()) {
                // Compares the type as written in the document, so a kind other than "Text*"
                // accepts only that one word.
                EXPECT_EQ(typeOf(*node), kind) << layout << ": " << req;
            }
        }
    }
}

TEST(LayoutContract, TouchTargetsOfThePhoneConversationTakeTouches) {
    for (const char* layout : {"Node_Dialog_Question", "Node_Dialog_Answer"}) {
        rapidjson::Document doc;
        ASSERT_TRUE(
            asset_test::parseJson(asset_test::assets() / "layouts" / (std::string(layout) + ".json"), doc));
        const Value* bg = findBelow(doc, "background", false);
        ASSERT_TRUE(bg);
        // Anything but a plain node or a sprite counts as a widget. A background with no type also
        // fails, since typeOf reports it as "Node".
        bool widget = typeOf(*bg) != "Node" && typeOf(*bg) != "Sprite";
        EXPECT_TRUE(widget) << layout << ": background must be a widget";
        // HasMember has to come first, as rapidjson's operator[] asserts on a missing member. The
        // document must state touchEnabled itself; a default in the loader would not satisfy this.
        EXPECT_TRUE(bg->HasMember("touchEnabled") && (*bg)["touchEnabled"].GetBool()) << layout;
    }
}

TEST(LayoutContract, EveryDocumentFollowsTheFormatAndItsPicturesExist) {
    size_t checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(asset_test::assets() / "layouts")) {
        if (entry.path().extension() != ".json") continue;
        rapidjson::Document doc;
        ASSERT_TRUE(asset_test::parseJson(entry.path(), doc)) << entry.path() << " is not valid JSON";
        std::vector<std::string> problems;
        // A set, so a picture used by several nodes of one document is checked and reported once.
        std::set<std::string> pictures;
        // The file name starts the path of each problem, as in "Node_Btn.json/btn: unknown type
        // X".
        checkFormat(doc, entry.path().filename().string(), problems, pictures);
        // Each problem becomes a failure of its own and the loop goes on, so one run lists the
        // format problems of all documents that parse.
        for (const auto& p : problems) ADD_FAILURE() << p;
        for (const auto& pic : pictures)
            EXPECT_TRUE(std::filesystem::exists(asset_test::assets() / pic))
                << entry.path().filename() << " names a picture that is not built: " << pic;
        ++checked;
    }
    // Guards against an empty or half-built folder, for which the loop alone would pass. More
    // documents than kRequired lists are fine, as not every layout needs an entry.
    EXPECT_GE(checked, kRequired.size());
}

namespace {

class EngineLayouts : public testing_support::StageFixture {
protected:
    void SetUp() override {
        // The base step comes first, so the director is reset and the manual clock installed
        // before a layout is loaded.
        StageFixture::SetUp();
        // Lets the loader find layouts and pictures by their relative names in the built assets.
        engine::FileUtils::getInstance()->addSearchPath(asset_test::assets().string() + "/", true);
    }
};

// Uses dynamic_cast, so a subclass of the wanted widget passes too, unlike the comparison of type
// words in the document test. Kinds not listed, such as the "Sprite" of Node_NPC_Item_Model, are
// accepted here; the document test compares those. A new kind in kRequired needs a line here to be
// checked on the built nodes.
bool kindMatches(engine::Node* n, const std::string& kind) {
    if (kind.empty()) return true;
    if (kind == "Button") return dynamic_cast<engine::Button*>(n);
    if (kind == "TextField") return dynamic_cast<engine::TextField*>(n);
    if (kind == "Text*") return dynamic_cast<engine::Text*>(n);
    if (kind == "LoadingBar") return dynamic_cast<engine::LoadingBar*>(n);
    if (kind == "ScrollView") return dynamic_cast<engine::ScrollView*>(n);
    if (kind == "ListView") return dynamic_cast<engine::ListView*>(n);
    if (kind == "Panel") return dynamic_cast<engine::Panel*>(n);
    return true;
}

}  // namespace

// The game's own loader builds every document without a log line, and the children the game looks up
// are found the way the game finds them (by name, directly or anywhere below) with the widget kind it casts
// to.
TEST_F(EngineLayouts, LoaderBuildsEveryDocumentCleanlyWithItsChildren) {
    for (const auto& entry : std::filesystem::directory_iterator(asset_test::assets() / "layouts")) {
        if (entry.path().extension() != ".json") continue;
        std::string stem = entry.path().stem().string();
        // Created anew for each document and before the load, so the lines examined below belong
        // to this layout.
        testing_support::LogCapture log;
        // The loader is given a .csb name although the folder was searched for .json files:
        // Node_Btn.json is requested as "Node_Btn.csb". The RefPtr holds the tree while the
        // lookups below work with raw pointers into it.
        engine::RefPtr<engine::Node> root(engine::LayoutLoader::load(stem + ".csb"));
        ASSERT_TRUE(root) << stem;
        // Lines below Warn are tolerated; a warning or anything more severe fails the document.
        for (const auto& l : log.lines())
            EXPECT_LT(l.level, engine::LogLevel::Warn) << stem << ": " << l.text;
        auto it = kRequired.find(stem);
        // Documents without an entry have still been loaded and had their log checked.
        if (it == kRequired.end()) continue;
        for (const auto& req : it->second) {
            std::string childPath = req, kind;
            bool direct = !childPath.empty() && childPath[0] == '=';
            if (direct) childPath = childPath.substr(1);
            if (auto colon = childPath.find(':'); colon != std::string::npos) {
                kind = childPath.substr(colon + 1);
                childPath = childPath.substr(0, colon);
            }
            engine::Node* node = root.get();
            // Takes the same steps as the walk over the JSON in EveryRequiredChildIsThere, but on
            // the built nodes. A child that is in the document and not found here was lost or
            // renamed in loading.
            for (size_t start = 0; node && start <= childPath.size();) {
                size_t slash = childPath.find('/', start);
                std::string part =
                    childPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
                // Tags are looked up at any depth, whatever direct says; for names, direct chooses
                // between the children of the node and its whole subtree.
                if (part[0] == '#')
                    node = node->findChildByTagRecursive(std::stoi(part.substr(1)));
                else
                    node = direct ? node->getChildByName(part) : node->findChildByNameRecursive(part);
                if (slash == std::string::npos) break;
                start = slash + 1;
            }
            ASSERT_TRUE(node) << stem << ": the loader gives no child " << req;
            EXPECT_TRUE(kindMatches(node, kind)) << stem << ": " << req << " is not a " << kind;
        }
    }
}
