// A scroll view that lines its items up (top to bottom, or left to right)
// with a margin between them, sizes the inner container to fit, and reports
// which item was tapped. Items can be copies of an item model.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine {

class ListView : public ScrollView {
public:
    enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static ListView* create();

    // The widget copied by pushBackDefaultItem/insertDefaultItem (kept, not shown).
    void setItemModel(Widget* model);
    Widget* getItemModel() const { return _model.get(); }
    void pushBackDefaultItem();
    void insertDefaultItem(ssize_t index);
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, ssize_t index);
    void removeItem(ssize_t index);
    void removeLastItem();
    void removeAllItems();
    const std::vector<Widget*>& getItems() const { return _items; }
    Widget* getItem(ssize_t index) const;
    ssize_t getIndex(const Widget* item) const;
    void setItemsMargin(float margin);
    float getItemsMargin() const { return _margin; }
    // Lays the items out again (after an item changed size).
    void refreshView() { doLayout(); }
    void doLayout();

    void addEventListener(EventCallback callback) { _listCallback = std::move(callback); }
    using ScrollView::addEventListener;
    ssize_t getCurSelectedIndex() const { return _selected; }

    // Widgets become items; other nodes go into the inner container.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    void removeAllChildren() { removeAllItems(); }

protected:
    ListView();
    Widget* createCloneInstance() const override { return ListView::create(); }
    void copySpecialProperties(const Widget* from) override;
    void onSizeChanged() override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) override;
    // The item that `node` is or lies inside; -1 when none.
    ssize_t itemIndexOf(const Node* node) const;

    std::vector<Widget*> _items;  // children of the inner container, in list order
    RefPtr<Widget> _model;
    float _margin = 0;
    ssize_t _selected = -1;
    bool _laying = false;
    EventCallback _listCallback;
};

}  // namespace engine
