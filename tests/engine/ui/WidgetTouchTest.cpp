// Widget touches: buttons act on touch ended, only when they can take the
// touch; the topmost widget wins; scroll views take drags over; text fields
// take the keyboard on a tap.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextField.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::Button;
using engine::TouchPhase;
using Type = engine::Widget::TouchEventType;

namespace {

// Drives real widgets with injected touches and checks the events they report. Most tests follow
// one path: a button built by button() appends its touch events to a vector owned by the test, the
// test injects a touch at a point worked out from the widget's position and size, and count() or a
// comparison reads the log. Widgets must be added to the scene before they are touched. The item
// model and loading bar tests inject no touches and check the widget's state directly.
class WidgetTouch : public ui_test::UiFixture {
protected:
    Button* button(float x, float y, std::vector<Type>* log) {
        Button* b = Button::create("Ui/btn.png");  // 120 x 40, centred
        b->setPosition(x, y);
        // The lambda keeps the bare pointer, so the log must outlive any touch that can still
        // reach the button.
        b->addTouchEventListener([log](engine::Ref*, Type t) { log->push_back(t); });
        return b;
    }
    static int count(const std::vector<Type>& log, Type t) { return int(std::count(log.begin(), log.end(), t)); }
};

// Three touches on one button: pressed and released inside, dragged out before release, and begun
// outside. The log and the click counter are checked together, since a click must come with ENDED
// and not with CANCELED.
TEST_F(WidgetTouch, ButtonActsOnTouchEndedInside) {
    std::vector<Type> log;
    int clicks = 0;
    Button* b = button(200, 200, &log);
    b->addClickEventListener([&](engine::Ref*) { ++clicks; });
    scene->addChild(b);
    // The 120 x 40 button is centred on (200, 200), so it covers x 140 to 260 and y 180 to 220;
    // (210, 205) is inside.
    touch(TouchPhase::Began, 210, 205);
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_EQ(clicks, 0);  // nothing happens on began
    touch(TouchPhase::Moved, 215, 205);
    touch(TouchPhase::Ended, 215, 205);
    // Comparing the whole vector checks the order as well, and that no further event slipped in.
    EXPECT_EQ(log, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::ENDED}));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->isHighlighted());
    // Released outside: cancelled, no click.
    log.clear();
    touch(TouchPhase::Began, 210, 205);
    touch(TouchPhase::Moved, 500, 500);
    touch(TouchPhase::Ended, 500, 500);
    EXPECT_EQ(count(log, Type::ENDED), 0);
    EXPECT_EQ(count(log, Type::CANCELED), 1);
    // Still 1 from the first touch: the cancelled one added nothing.
    EXPECT_EQ(clicks, 1);
    // Outside from the start: nothing at all.
    log.clear();
    tap(400, 400);
    EXPECT_TRUE(log.empty());
}

TEST_F(WidgetTouch, ButtonsIgnoreTouchesWhenTheyCannotTakeThem) {
    struct Case {
        const char* what;
        void (*setup)(Button*, engine::Node* parent);
    };
    // The last case hides the parent and leaves the button itself visible, so the check has to
    // look up the tree.
    const Case cases[] = {
        {"disabled", [](Button* b, engine::Node*) { b->setEnabled(false); }},
        {"touch disabled", [](Button* b, engine::Node*) { b->setTouchEnabled(false); }},
        {"invisible", [](Button* b, engine::Node*) { b->setVisible(false); }},
        {"invisible parent", [](Button*, engine::Node* p) { p->setVisible(false); }},
    };
    for (const Case& c : cases) {
        // The previous round's button points at a log that has since gone out of scope, so it must
        // leave the scene before the next tap.
        scene->removeAllChildren();
        std::vector<Type> log;
        auto* parent = engine::Node::create();
        Button* b = button(200, 200, &log);
        parent->addChild(b);
        scene->addChild(parent);
        c.setup(b, parent);
        tap(200, 200);
        EXPECT_TRUE(log.empty()) << c.what;
    }
    // Disabled in the middle of a touch: the end is a cancel.
    scene->removeAllChildren();
    std::vector<Type> log;
    Button* b = button(200, 200, &log);
    scene->addChild(b);
    touch(TouchPhase::Began, 200, 200);
    // BEGAN was already delivered when the button is disabled, so the listener is still owed a
    // closing event.
    b->setEnabled(false);
    touch(TouchPhase::Ended, 200, 200);
    EXPECT_EQ(count(log, Type::ENDED), 0);
    EXPECT_EQ(count(log, Type::CANCELED), 1);
}

// Both buttons are 120 wide: the lower covers x 140 to 260 and the upper 160 to 280. Thus x 210
// hits both and x 145 hits just the lower one.
TEST_F(WidgetTouch, TopmostOfOverlappingButtonsTakesTheTouch) {
    std::vector<Type> lowLog, highLog;
    Button* low = button(200, 200, &lowLog);
    Button* high = button(220, 200, &highLog);
    // The upper button is added first but with the greater z order, so a pass shows that z order
    // decides and not the order of adding.
    scene->addChild(high, 5);
    scene->addChild(low, 1);
    tap(210, 200);
    EXPECT_EQ(count(highLog, Type::ENDED), 1);
    EXPECT_TRUE(lowLog.empty());
    // Not swallowing: the one below gets it too.
    high->setSwallowTouches(false);
    tap(210, 200);
    // The logs are not cleared between taps, so the counts add up: the upper button has now ended
    // two touches, the lower one its first.
    EXPECT_EQ(count(highLog, Type::ENDED), 2);
    EXPECT_EQ(count(lowLog, Type::ENDED), 1);
    // Only the lower one under the point.
    tap(145, 200);
    EXPECT_EQ(count(lowLog, Type::ENDED), 2);
    EXPECT_EQ(count(highLog, Type::ENDED), 2);
}

// The button leaves the scene while its own ENDED callback is still running, so the engine must
// not depend on the scene keeping it alive until the callback returns.
TEST_F(WidgetTouch, RemovingAButtonFromItsOwnCallbackIsSafe) {
    Button* b = Button::create("Ui/btn.png");
    b->setPosition(200, 200);
    int ended = 0;
    b->addTouchEventListener([&](engine::Ref* sender, Type t) {
        if (t == Type::ENDED) {
            ++ended;
            static_cast<engine::Node*>(sender)->removeFromParent();
        }
    });
    scene->addChild(b);
    tap(200, 200);
    // A frame passes between the taps, so the second one meets the scene after any work put off to
    // the frame.
    step();
    tap(200, 200);
    EXPECT_EQ(ended, 1);
}

// Follows one list through a drag, the glide after it, a plain tap and a jump to the end. The item
// log and the inner container's y are read after the stages; y runs from -200 at the top of the
// list to 0 at its bottom.
TEST_F(WidgetTouch, ListViewDragScrollsAndCancelsTheItemUnderTheFinger) {
    auto* list = engine::ListView::create();
    list->setContentSize(engine::Size(200, 200));
    list->setPosition(100, 100);
    std::vector<Type> itemLog;
    for (int i = 0; i < 10; ++i) {
        Button* item = Button::create("Ui/btn.png");
        item->setName("item_" + std::to_string(i));
        if (i == 0) item->addTouchEventListener([&](engine::Ref*, Type t) { itemLog.push_back(t); });
        list->pushBackCustomItem(item);
    }
    scene->addChild(list);
    // Ten items of height 40 with no gap between them make 400.
    EXPECT_EQ(list->getInnerContainerSize().height, 400);
    float top = list->getInnerContainerPosition().y;
    // The view is 200 high and the content 400, so showing the top puts the container at 200 - 400
    // = -200.
    EXPECT_EQ(top, -200);  // starts at the top
    // Item 0 is at the top of the view: 100 + 200 - 20 = 280.
    touch(TouchPhase::Began, 150, 280);
    // Ten moves of 5 units lift the finger by 50, from 280 to 330, with a frame after each so that
    // the list sees a speed as well as a distance.
    for (int k = 1; k <= 10; ++k) {
        touch(TouchPhase::Moved, 150, 280 + k * 5);
        step();
    }
    touch(TouchPhase::Ended, 150, 330);
    EXPECT_EQ(count(itemLog, Type::ENDED), 0);
    EXPECT_EQ(count(itemLog, Type::CANCELED), 1);
    float afterDrag = list->getInnerContainerPosition().y;
    // The finger moved 50 but 30 is enough here, which leaves room for movement used up before the
    // drag takes over.
    EXPECT_GT(afterDrag, top + 30);
    // Inertia carries it further on the next frames, then it stops inside the range.
    step(120);
    float settled = list->getInnerContainerPosition().y;
    EXPECT_GT(settled, afterDrag);
    // 0 is the bottom end of the range, so the glide may not carry the container past it.
    EXPECT_LE(settled, 0);
    EXPECT_FALSE(list->isScrolling());
    // A tap without movement still reaches the item and selects it.
    list->jumpToTop();
    // -1 is no valid index, so a selection event that never comes cannot pass for item 0.
    int selected = -1;
    list->addEventListener([&](engine::Ref*, engine::ListView::EventType t) {
        if (t == engine::ListView::EventType::ON_SELECTED_ITEM_END) selected = int(list->getCurSelectedIndex());
    });
    tap(150, 280);
    // The drag added no ENDED, so this single one comes from the tap.
    EXPECT_EQ(count(itemLog, Type::ENDED), 1);
    EXPECT_EQ(selected, 0);
    // Items scrolled out of the clipped view take no touches there.
    list->jumpToBottom();
    itemLog.clear();
    // At the bottom the container sits at 0, which puts item 0 at 100 + 400 - 20 = 480, above the
    // view's top edge at 300.
    tap(150, 280 + 200);
    EXPECT_TRUE(itemLog.empty());
}

// The second of two copies is examined, so making the first must not have used up or changed the
// model.
TEST_F(WidgetTouch, ItemModelCopiesKeepPropertiesAndChildren) {
    auto* model = engine::ImageView::create("Ui/btn.png");
    model->setName("cell");
    model->setTouchEnabled(true);
    auto* label = engine::Label::createWithTTF("tên", "Arial", 14);
    label->setName("lbl");
    model->addChild(label);
    auto* list = engine::ListView::create();
    list->setContentSize(engine::Size(200, 200));
    list->setItemModel(model);
    list->pushBackDefaultItem();
    list->pushBackDefaultItem();
    ASSERT_EQ(list->getItems().size(), 2u);
    // The cast checks that the copy has the model's own class and is not a plain widget.
    auto* copy = dynamic_cast<engine::ImageView*>(list->getItem(1));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, model);
    EXPECT_EQ(copy->getName(), "cell");
    EXPECT_EQ(copy->getFile(), "Ui/btn.png");
    EXPECT_TRUE(copy->isTouchEnabled());
    auto* copiedLabel = dynamic_cast<engine::Label*>(copy->getChildByName("lbl"));
    ASSERT_NE(copiedLabel, nullptr);
    // A different object with the same name and text: the child was copied, not moved or shared.
    EXPECT_NE(copiedLabel, label);
    EXPECT_EQ(copiedLabel->getString(), "tên");
    EXPECT_EQ(model->getParent(), nullptr);  // the model itself is never shown
}

TEST_F(WidgetTouch, TextFieldTakesTheKeyboardOnTapAndKeepsItsLimit) {
    auto* tf = engine::TextField::create("Tên", "Arial", 20);
    tf->setContentSize(engine::Size(200, 40));
    tf->setPosition(300, 300);
    tf->setMaxLength(6);
    std::vector<engine::TextField::EventType> events;
    tf->addEventListener([&](engine::Ref*, engine::TextField::EventType t) { events.push_back(t); });
    scene->addChild(tf);
    EXPECT_EQ(tf->getString(), "");
    // injectText() is static and reports whether some field took the input, so it returns false
    // while none is attached.
    EXPECT_FALSE(engine::TextField::injectText("x"));  // nobody has the keyboard yet
    tap(300, 300);
    EXPECT_TRUE(tf->isAttached());
    // Six characters but nine bytes in UTF-8, so this fits only if the limit counts characters.
    EXPECT_TRUE(engine::TextField::injectText("Hà Nội"));
    EXPECT_EQ(tf->getString(), "Hà Nội");
    // The result is still true, because an attached field received the text even though the limit
    // kept it from growing.
    EXPECT_TRUE(engine::TextField::injectText("xyz"));  // over the limit of 6 characters
    EXPECT_EQ(tf->getString(), "Hà Nội");
    EXPECT_TRUE(engine::TextField::injectBackspace());
    EXPECT_EQ(tf->getString(), "Hà Nộ");  // one character, two bytes
    // The limit holds for text set by code too: the first six characters stay, counting the space.
    tf->setString("một hai ba bốn");
    EXPECT_EQ(tf->getString(), "một ha");
    // Leaving the stage gives the keyboard back.
    tf->removeFromParent();
    EXPECT_EQ(engine::TextField::getAttached(), nullptr);
    using E = engine::TextField::EventType;
    EXPECT_EQ(events.front(), E::ATTACH_WITH_IME);
    EXPECT_EQ(events.back(), E::DETACH_WITH_IME);
    // One backspace, one event: cutting the text short in setString() must not report a deletion.
    EXPECT_EQ(std::count(events.begin(), events.end(), E::DELETE_BACKWARD), 1);
}

// Values above 100 and below 0 stop at the nearer end, as 140 does at 100 and -3 at 0.
TEST_F(WidgetTouch, LoadingBarPercentIsClamped) {
    auto* bar = engine::LoadingBar::create("Ui/btn.png", 50);
    EXPECT_EQ(bar->getPercent(), 50);
    bar->setPercent(140);
    EXPECT_EQ(bar->getPercent(), 100);
    bar->setPercent(-3);
    EXPECT_EQ(bar->getPercent(), 0);
    // Comparisons with NaN are false, so a clamp made of plain comparisons could let it through;
    // it has to read back as 0.
    bar->setPercent(std::nanf(""));
    EXPECT_EQ(bar->getPercent(), 0);
}

}  // namespace
