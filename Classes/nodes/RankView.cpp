/*
 * Creates the bare widget autoreleased; whoever keeps it across scenes must retain it.
 */
#include "nodes/RankView.h"

RankView* RankView::create() {
    auto* node = new RankView();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}
