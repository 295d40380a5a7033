/*
 * Arranges widgets in a row or column inside the scroll view's inner container. _items holds their
 * order as plain pointers, while the nodes themselves are children of _inner, so adding and
 * removing has to change both. Each such change ends in doLayout, which sizes the inner container
 * to fit and places the items. Touches reach interceptTouchEvent, which turns the touched node
 * into an item index, keeps it in _selected and reports it to the callback.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

namespace engine {

ListView* ListView::create() {
    auto* l = new ListView();
    l->init();
    l->autorelease();
    return l;
}

ListView::ListView() = default;

void ListView::setItemModel(Widget* model) { _model = model; }

// Adds a clone, so the model stays out of the list and can be used again. Without a model nothing
// happens.
void ListView::pushBackDefaultItem() {
    if (_model) pushBackCustomItem(_model->clone());
}

void ListView::insertDefaultItem(ssize_t index) {
    if (_model) insertCustomItem(_model->clone(), index);
}

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, ssize_t(_items.size())); }

void ListView::insertCustomItem(Widget* item, ssize_t index) {
    // A widget that already has a parent is ignored, not moved.
    if (!item || item->getParent()) return;
    // Out-of-range positions go to the nearest end: with three items, -1 inserts at 0 and 9
    // appends at 3.
    index = std::clamp<ssize_t>(index, 0, ssize_t(_items.size()));
    _items.insert(_items.begin() + index, item);
    _inner->addChild(item);
    doLayout();
}

void ListView::removeItem(ssize_t index) {
    if (index < 0 || index >= ssize_t(_items.size())) return;
    Widget* item = _items[size_t(index)];
    _items.erase(_items.begin() + index);
    // Keeps _selected on the same widget: with 4 selected, removing item 1 makes it 3, and
    // removing item 4 clears it to -1.
    if (_selected == index) _selected = -1;
    else if (_selected > index) --_selected;
    // May free the item if the tree held the last reference, so its pointer leaves _items first
    // and is not used afterwards.
    item->removeFromParent();
    doLayout();
}

void ListView::removeLastItem() { removeItem(ssize_t(_items.size()) - 1); }

void ListView::removeAllItems() {
    std::vector<Widget*> items = std::move(_items);
    _items.clear();
    for (Widget* w : items) w->removeFromParent();
    // Also clears children that are not widgets, which addChild puts into _inner without an entry
    // in _items.
    _inner->removeAllChildren();
    _selected = -1;
    doLayout();
}

Widget* ListView::getItem(ssize_t index) const {
    if (index < 0 || index >= ssize_t(_items.size())) return nullptr;
    return _items[size_t(index)];
}

ssize_t ListView::getIndex(const Widget* item) const {
    auto it = std::find(_items.begin(), _items.end(), item);
    return it == _items.end() ? -1 : ssize_t(it - _items.begin());
}

void ListView::setItemsMargin(float margin) {
    _margin = std::max(0.f, margin);
    doLayout();
}

void ListView::onSizeChanged() { doLayout(); }

void ListView::doLayout() {
    // Stops a nested pass when a step below leads back here, for example through onSizeChanged.
    if (_laying) return;
    _laying = true;
    // Items removed from the tree by other code drop out of the list.
    std::erase_if(_items, [&](Widget* w) { return w->getParent() != _inner; });
    const bool horizontal = _direction == Direction::HORIZONTAL;
    float total = 0;
    for (size_t i = 0; i < _items.size(); ++i) {
        Rect bb = _items[i]->getBoundingBox();
        total += horizontal ? bb.size.width : bb.size.height;
        // Margins go between items, not after the last: three items of 40 with a margin of 10 make
        // 140.
        if (i + 1 < _items.size()) total += _margin;
    }
    if (horizontal) setInnerContainerSize(Size(total, _contentSize.height));
    else setInnerContainerSize(Size(_contentSize.width, total));
    // Read back instead of assuming total, so a column starts at the container's real top even if
    // its size came out different.
    const Size inner = _inner->getContentSize();
    float cursor = horizontal ? 0 : inner.height;
    for (Widget* w : _items) {
        // A negative scale mirrors an item but still takes up room, hence the absolute value.
        Size s(w->getContentSize().width * std::fabs(w->getScaleX()), w->getContentSize().height * std::fabs(w->getScaleY()));
        const Vec2& a = w->getAnchorPoint();
        if (horizontal) {
            w->setPosition(cursor + a.x * s.width, a.y * s.height);
            cursor += s.width + _margin;
        } else {
            // y grows upwards, so a column is filled from the top down. With an inner height of
            // 140, a 40 high item with anchor 0.5 gets y = 140 - 40 + 20 = 120, and a margin of 10
            // moves the cursor to 90.
            w->setPosition(a.x * s.width, cursor - s.height + a.y * s.height);
            cursor -= s.height + _margin;
        }
    }
    _laying = false;
}

// Climbs from the touched node to the ancestor directly under _inner, so a touch on a button
// inside an item counts for that item. Gives -1 if that ancestor is not a listed widget.
ssize_t ListView::itemIndexOf(const Node* node) const {
    for (const Node* n = node; n && n != this; n = n->getParent()) {
        if (n->getParent() == _inner) return getIndex(dynamic_cast<const Widget*>(n));
    }
    return -1;
}

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) {
    // Saved before the base class handles the event, so the test at ENDED uses the drag state from
    // before that call.
    bool wasDrag = _childDrag;
    ScrollView::interceptTouchEvent(type, sender, touch);
    if (!_listCallback) {
        if (type == TouchEventType::BEGAN) _selected = itemIndexOf(sender);
        return;
    }
    // Holds the list alive in case the callback drops the last reference to it.
    RefPtr<ListView> keep(this);
    if (type == TouchEventType::BEGAN) {
        _selected = itemIndexOf(sender);
        if (_selected >= 0) _listCallback(this, EventType::ON_SELECTED_ITEM_START);
    } else if (type == TouchEventType::ENDED && !wasDrag && _selected >= 0) {
        _listCallback(this, EventType::ON_SELECTED_ITEM_END);
    }
}

void ListView::copySpecialProperties(const Widget* from) {
    Panel::copySpecialProperties(from);
    auto* l = dynamic_cast<const ListView*>(from);
    if (!l) return;
    _direction = l->_direction;
    _inertia = l->_inertia;
    _margin = l->_margin;
    _model = l->_model ? l->_model->clone() : nullptr;
    _listCallback = l->_listCallback;
    // Comes after direction and margin are copied, because each insertion lays out the list with
    // them. The items are cloned, so the two lists share no widgets.
    for (Widget* item : l->_items) pushBackCustomItem(item->clone());
}

void ListView::addChild(Node* child) { addChild(child, child ? child->getLocalZOrder() : 0); }
void ListView::addChild(Node* child, int z) {
    // Widgets are appended as items and laid out; other nodes go into the inner container and keep
    // their own position. For a widget, z sets the drawing order and not its place in the list.
    if (auto* w = dynamic_cast<Widget*>(child)) {
        w->setLocalZOrder(z);
        pushBackCustomItem(w);
    } else {
        _inner->addChild(child, z);
    }
}
void ListView::addChild(Node* child, int z, int tag) {
    if (child) child->setTag(tag);
    addChild(child, z);
}
void ListView::addChild(Node* child, int z, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, z);
}

}  // namespace engine
