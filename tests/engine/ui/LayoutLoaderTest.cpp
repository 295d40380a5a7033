// Layout documents: a full document with every property applied and children
// found at depth, name resolution, and each kind of bad document refused.
#include <gtest/gtest.h>

#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "support/LogCapture.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::LayoutLoader;

namespace {

// Read by the full-document test, which checks most of these values one by one, so a change here
// needs the matching change there. The root gives no "type", which is accepted. "Ui/nope.png" is
// the picture meant to be missing.
const char* kFull = R"({
  "name": "root", "size": [960, 640],
  "children": [
    {"type": "Panel", "name": "panel_outer", "position": [10, 20], "size": [400, 300],
     "background": [10, 20, 30], "backgroundOpacity": 128, "clip": true, "image": "Ui/bg.png", "scale9": [8, 8, 8, 8],
     "children": [
       {"type": "Panel", "name": "panel_inner", "position": [5, 5], "size": [200, 100], "z": 3,
        "children": [
          {"type": "Button", "name": "btn_play", "tag": 42, "position": [100, 50], "normal": "Ui/btn.png",
           "pressed": "", "title": "Chơi", "titleFont": "arialbd.ttf", "titleSize": 24, "titleColor": [1, 2, 3],
           "anchor": [0.5, 0], "scale": [2, 1.5], "rotation": 15, "opacity": 200, "color": [250, 240, 230],
           "enabled": false, "swallowTouches": false},
          {"type": "Text", "name": "txt_hint", "text": "Xin chào", "font": "Arial", "fontSize": 18,
           "textColor": [9, 8, 7], "size": [150, 60], "hAlign": "right", "vAlign": "bottom", "visible": false}
        ]}
     ]},
    {"type": "TextField", "name": "tf_name", "placeholder": "Tên của bạn", "maxLength": 12, "text": "Lan",
     "fontSize": 22, "size": [300, 40]},
    {"type": "ListView", "name": "list", "position": [500, 100], "size": [200, 300], "itemMargin": 10,
     "direction": "vertical", "background": [0, 0, 0],
     "children": [
       {"type": "ImageView", "name": "item_0", "image": "Ui/btn.png", "touchEnabled": true},
       {"type": "ImageView", "name": "item_1", "image": "Ui/btn.png"},
       {"type": "Panel", "name": "item_2", "size": [120, 80],
        "children": [{"type": "Text", "name": "deep_label", "text": "sâu"}]}
     ]},
    {"type": "ScrollView", "name": "scroll", "size": [100, 100], "innerSize": [100, 500], "direction": "vertical",
     "children": [{"type": "Sprite", "name": "in_scroll", "image": "Ui/bg.png", "scale9": [4, 4, 4, 4], "size": [90, 400]}]},
    {"type": "LoadingBar", "name": "loadingbar_exp", "image": "Ui/btn.png", "percent": 35},
    {"type": "Sprite", "name": "missing_pic", "image": "Ui/nope.png", "position": [1, 2]}
  ]
})";

// Adds nothing to UiFixture; it gives these tests their own suite name.
class LayoutLoaderTest : public ui_test::UiFixture {};

// Resolving replaces ".csb" with ".json", or adds ".json" where there is no extension, and puts
// "layouts/" in front. Subfolders are kept, and a path already in final form is unchanged, so
// resolving twice does no harm.
TEST_F(LayoutLoaderTest, NamesResolveToJsonDocumentsUnderLayouts) {
    EXPECT_EQ(LayoutLoader::resolvePath("scene_start.csb"), "layouts/scene_start.json");
    EXPECT_EQ(LayoutLoader::resolvePath("Node_Btn.csb"), "layouts/Node_Btn.json");
    EXPECT_EQ(LayoutLoader::resolvePath("popup/InstructionPopup.csb"), "layouts/popup/InstructionPopup.json");
    EXPECT_EQ(LayoutLoader::resolvePath("layouts/a.json"), "layouts/a.json");
    EXPECT_EQ(LayoutLoader::resolvePath("plain"), "layouts/plain.json");
    // Stored under the bare name but loaded below as "scene_start.csb", so load has to go through
    // the same resolution.
    layout("scene_start", R"({"name": "start", "children": [{"type": "TextField", "name": "tf_name"}]})");
    engine::Node* root = LayoutLoader::load("scene_start.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "start");
    EXPECT_NE(root->getChildByName<engine::TextField>("tf_name"), nullptr);
}

TEST_F(LayoutLoaderTest, FullDocumentAppliesEveryPropertyAndFindsChildrenAtDepth) {
    // Opened before loading because the line about the missing picture is logged during the load
    // and checked only at the end.
    testing_support::LogCapture logs;
    // The second argument only labels the document, for use in messages; the text itself comes
    // from kFull.
    engine::Node* root = LayoutLoader::loadFromString(kFull, "layouts/full.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getContentSize().width, 960);
    EXPECT_EQ(root->getAnchorPoint().x, 0);

    auto* outer = root->getChildByName<engine::Panel>("panel_outer");
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->getPosition().x, 10);
    EXPECT_EQ(outer->getPosition().y, 20);
    EXPECT_EQ(outer->getContentSize().width, 400);
    EXPECT_TRUE(outer->isClippingEnabled());
    EXPECT_TRUE(outer->isBackGroundColorEnabled());
    EXPECT_EQ(outer->getBackGroundColor(), engine::Color3B(10, 20, 30));
    // The background's opacity is a value of its own, set by "backgroundOpacity" and apart from
    // the three-number colour.
    EXPECT_EQ(outer->getBackGroundColorOpacity(), 128);
    EXPECT_EQ(outer->getBackGroundImageFile(), "Ui/bg.png");
    EXPECT_EQ(outer->getAnchorPoint().x, 0);  // containers default to the bottom-left

    auto* inner = outer->getChildByName<engine::Panel>("panel_inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getLocalZOrder(), 3);

    // Found from the root at depth 3, and by direct lookup on its parent.
    auto* btn = root->findChild<engine::Button>("btn_play");
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(inner->getChildByName("btn_play"), btn);
    // getChildByName looks at direct children only, so the root does not see the button, which
    // sits below panel_outer and panel_inner. findChild searches the whole tree.
    EXPECT_EQ(root->getChildByName("btn_play"), nullptr);
    EXPECT_EQ(btn->getTag(), 42);
    EXPECT_EQ(btn->getNormalFile(), "Ui/btn.png");
    // An empty "pressed" stays empty and is not filled in from "normal".
    EXPECT_EQ(btn->getPressedFile(), "");
    // The document gives this button no size, so it takes the picture's 120 by 40. The scale of 2
    // by 1.5 does not enter the content size.
    EXPECT_EQ(btn->getContentSize().width, 120);  // the picture's size
    EXPECT_EQ(btn->getContentSize().height, 40);
    // The title contains a multi-byte UTF-8 character, so this also checks that such text passes
    // through parsing unchanged.
    EXPECT_EQ(btn->getTitleText(), "Chơi");
    EXPECT_EQ(btn->getTitleFontName(), "arialbd.ttf");
    EXPECT_EQ(btn->getTitleFontSize(), 24);
    EXPECT_EQ(btn->getTitleColor(), engine::Color3B(1, 2, 3));
    EXPECT_EQ(btn->getAnchorPoint().y, 0);
    EXPECT_EQ(btn->getScaleX(), 2);
    EXPECT_FLOAT_EQ(btn->getScaleY(), 1.5f);
    EXPECT_EQ(btn->getRotation(), 15);
    EXPECT_EQ(btn->getOpacity(), 200);
    EXPECT_EQ(btn->getColor(), engine::Color3B(250, 240, 230));
    EXPECT_FALSE(btn->isEnabled());
    EXPECT_FALSE(btn->isSwallowTouches());
    // Enabled and touch-enabled are separate flags: "enabled": false leaves touch on, and a button
    // has touch on although the document does not ask for it.
    EXPECT_TRUE(btn->isTouchEnabled());

    auto* hint = root->findChild<engine::Text>("txt_hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getString(), "Xin chào");
    EXPECT_EQ(hint->getFontSize(), 18);
    // Colours in a document have three numbers; the text colour gets full alpha, 255.
    EXPECT_EQ(hint->getTextColor(), engine::Color4B(9, 8, 7, 255));
    // For a Text, "size" sets both the content size and the area the text is aligned in, so one
    // dimension is checked through each getter.
    EXPECT_EQ(hint->getContentSize().width, 150);
    EXPECT_EQ(hint->getTextAreaSize().height, 60);
    EXPECT_EQ(hint->getTextHorizontalAlignment(), engine::TextHAlignment::RIGHT);
    EXPECT_EQ(hint->getTextVerticalAlignment(), engine::TextVAlignment::BOTTOM);
    // A hidden node is still built and found by name; "visible" affects only its flag.
    EXPECT_FALSE(hint->isVisible());

    auto* tf = root->getChildByName<engine::TextField>("tf_name");
    ASSERT_NE(tf, nullptr);
    EXPECT_EQ(tf->getString(), "Lan");
    EXPECT_EQ(tf->getPlaceHolder(), "Tên của bạn");
    EXPECT_EQ(tf->getMaxLength(), 12);
    EXPECT_EQ(tf->getFontSize(), 22);
    EXPECT_EQ(tf->getContentSize().width, 300);

    auto* list = root->getChildByName<engine::ListView>("list");
    ASSERT_NE(list, nullptr);
    // Must be an ASSERT: the lines below index items 0 to 2 and would go out of range in a shorter
    // list. The children in the document become list items in the same order.
    ASSERT_EQ(list->getItems().size(), 3u);
    EXPECT_EQ(list->getItem(0)->getName(), "item_0");
    EXPECT_EQ(list->getItemsMargin(), 10);
    EXPECT_EQ(list->getDirection(), engine::ScrollView::Direction::VERTICAL);
    // The document sets no "clip" on the list, so clipping is on by default here.
    EXPECT_TRUE(list->isClippingEnabled());
    EXPECT_TRUE(list->getItem(0)->isTouchEnabled());
    // Only item_0 asks for touch. An ImageView has it off otherwise, unlike a Button.
    EXPECT_FALSE(list->getItem(1)->isTouchEnabled());
    // Items stack from the top with the margin: 40 + 10 + 40 + 10 + 80 = 180 < 300.
    EXPECT_EQ(list->getInnerContainerSize().height, 300);
    // The items need less than the view, so the inner container keeps the list's height of 300.
    // The first item then spans 300 down to 260, and with the margin of 10 the second one starts
    // at 250.
    engine::Rect first = list->getItem(0)->getBoundingBox(), second = list->getItem(1)->getBoundingBox();
    EXPECT_FLOAT_EQ(first.getMaxY(), 300);
    EXPECT_FLOAT_EQ(second.getMaxY(), first.getMinY() - 10);
    // The label lies inside a list item, so the search from the root must also pass through the
    // list's own container.
    EXPECT_NE(root->findChild<engine::Text>("deep_label"), nullptr);
    EXPECT_EQ(list->getChildByName("item_2"), list->getItem(2));

    auto* scroll = root->getChildByName<engine::ScrollView>("scroll");
    ASSERT_NE(scroll, nullptr);
    // "innerSize" is the area that scrolls, here 500 high behind a view of 100.
    EXPECT_EQ(scroll->getInnerContainerSize().height, 500);
    // A "Sprite" with "scale9" is built as a Scale9Sprite, which takes the size from the document.
    // The cast gives null if a plain sprite was made.
    auto* inScroll = dynamic_cast<engine::Scale9Sprite*>(scroll->getChildByName("in_scroll"));
    ASSERT_NE(inScroll, nullptr);
    EXPECT_EQ(inScroll->getContentSize().height, 400);
    EXPECT_EQ(inScroll->getInsets().left, 4);

    auto* bar = root->getChildByName<engine::LoadingBar>("loadingbar_exp");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 35);

    // A missing picture still builds the node, empty, and names the path.
    auto* missing = dynamic_cast<engine::Sprite*>(root->getChildByName("missing_pic"));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getTexture(), nullptr);
    // With neither a picture nor a "size" there is nothing to take a width from, so it stays 0.
    // The position on the next line shows that the other properties are still applied.
    EXPECT_EQ(missing->getContentSize().width, 0);
    EXPECT_EQ(missing->getPosition().y, 2);
    EXPECT_TRUE(logs.contains("Ui/nope.png"));
}

// One wrong value anywhere refuses the whole document, even when it sits in a nested child; no
// partly built tree is returned.
TEST_F(LayoutLoaderTest, BadDocumentsGiveNullAndOneLineNamingFileAndProblem) {
    struct Case {
        const char* json;
        const char* expect;  // a piece of the log line
    };
    // The expected pieces include the path to the value, counted from the root: a bad title in the
    // first child is reported as "children[0].title". The cases cover broken syntax, wrong types,
    // wrong array lengths and values out of range, such as an opacity of 300 where 255 is the
    // most.
    const Case cases[] = {
        {"{ \"name\": \"x\", ", "invalid JSON"},
        {"[1, 2]", "must be a JSON object"},
        {R"({"children": [3]})", "children[0]"},
        {R"({"type": "Spinner"})", "unknown node type \"Spinner\""},
        {R"({"children": [{"type": "Button", "title": 5}]})", "children[0].title: expected a string"},
        {R"({"position": [1]})", "position: expected an array of 2 numbers"},
        {R"({"position": "10,20"})", "position"},
        {R"({"opacity": 300})", "opacity: expected an integer from 0 to 255"},
        {R"({"tag": 1.5})", "tag: expected an integer"},
        {R"({"visible": "yes"})", "visible: expected true or false"},
        {R"({"color": [1, 2]})", "color"},
        {R"({"type": "Text", "hAlign": "middle"})", "hAlign: expected one of left, center, right"},
        {R"({"type": "LoadingBar", "percent": 150})", "percent"},
        {R"({"children": {"type": "Node"}})", "children: expected an array"},
        {R"({"type": "Button", "scale9": [1, 2, 3]})", "scale9"},
        {R"({"size": [-5, 10]})", "size"},
    };
    for (const Case& c : cases) {
        // Created per case, so that a line from one document cannot satisfy the checks of the
        // next.
        testing_support::LogCapture logs;
        EXPECT_EQ(LayoutLoader::loadFromString(c.json, "layouts/bad.json"), nullptr) << c.json;
        EXPECT_TRUE(logs.contains("layouts/bad.json")) << c.json;
        // The failure message shows the first logged line. The test for an empty list is needed
        // because indexing into one would be undefined.
        EXPECT_TRUE(logs.contains(c.expect)) << c.json << " → " << (logs.lines().empty() ? "" : logs.lines()[0].text);
        // Counts lines carrying the loader's name, so output from other parts of the engine does
        // not matter, while a second complaint by the loader would fail.
        EXPECT_EQ(logs.count("LayoutLoader"), 1u) << c.json;
    }
    // Missing file.
    testing_support::LogCapture logs;
    EXPECT_EQ(LayoutLoader::load("no_such_scene.csb"), nullptr);
    // The line names the resolved path and not the name passed in, so the reader sees which file
    // was looked for.
    EXPECT_TRUE(logs.contains("layouts/no_such_scene.json"));
    // Deep nesting is refused, not recursed into without end.
    std::string deep;
    // Each round opens one object and one array, and the second loop closes them again. The text
    // is therefore valid JSON 200 levels deep, and only its depth can be the reason for refusing
    // it. The exact limit is not fixed by this test.
    for (int i = 0; i < 200; ++i) deep += R"({"children": [)";
    deep += "{}";
    for (int i = 0; i < 200; ++i) deep += "]}";
    EXPECT_EQ(LayoutLoader::loadFromString(deep, "layouts/deep.json"), nullptr);
}

// "flavour" is no known member at all, while "title" is known but means nothing to a Sprite. Both
// are logged and the node is still returned, in contrast to a known member with a wrong value,
// which refuses the document.
TEST_F(LayoutLoaderTest, UnknownAndUnusedMembersAreLoggedButNotFatal) {
    testing_support::LogCapture logs;
    engine::Node* root = LayoutLoader::loadFromString(R"({"type": "Sprite", "flavour": "mint", "title": "x"})",
                                                      "layouts/extra.json");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(logs.contains("flavour"));
    EXPECT_TRUE(logs.contains("title"));
}

}  // namespace
