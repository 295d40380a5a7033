// Stand-ins for the popups and scene nodes that carry payloads into the rule
// engine (buy confirmation, lack-of-clothes popup, daily gift, dialogue
// overlay, project task node, material). Each holds exactly what the real
// one hands over through the payload readers.
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "systems/ActivitySystem.h"
#include "utils/GiftDataObj.h"

namespace rules_test {

// Registers a fresh object with autorelease and hands it back as its own type, so each factory
// below can end in one expression. The caller gets a raw pointer it must not delete; code that
// keeps the object beyond the pool's release has to retain it.
template <class T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

// The Node base lets the popup travel as the object of a post, while the payload interface is how
// the item is read back out of it.
class ItemPopup : public engine::Node, public ItemPayload {
public:
    static ItemPopup* create(const ItemData& item) {
        auto* p = new ItemPopup();
        p->item = item;
        return autoreleased(p);
    }
    ItemData getItemData() const override { return item; }
    ItemData item;
};

class ItemListPopup : public engine::Node, public ItemListPayload {
public:
    static ItemListPopup* create(const std::vector<ItemData>& items) {
        auto* p = new ItemListPopup();
        p->items = items;
        return autoreleased(p);
    }
    // Returns a copy, so a reader that edits the list leaves the popup's own items as they were.
    std::vector<ItemData> getListItemData() const override { return items; }
    std::vector<ItemData> items;
};

// Derives from Ref and not from Node, unlike the popups and nodes here: it carries three values
// and has no place in a scene tree.
class MaterialPack : public engine::Ref, public MaterialPackPayload {
public:
    static MaterialPack* create(const std::string& currency, int price, int amount) {
        auto* p = new MaterialPack();
        p->currency = currency;
        p->price = price;
        p->amount = amount;
        return autoreleased(p);
    }
    std::string getPackCurrency() const override { return currency; }
    int getPackPrice() const override { return price; }
    int getPackAmount() const override { return amount; }
    std::string currency;
    int price = 0, amount = 0;
};

class MaterialNode : public engine::Node, public MaterialPayload {
public:
    static MaterialNode* create(int projectId) {
        auto* p = new MaterialNode();
        p->projectId = projectId;
        return autoreleased(p);
    }
    int getProjectId() const override { return projectId; }
    int projectId = 0;
};

class GiftPopup : public engine::Node, public GiftPayload {
public:
    static GiftPopup* create(GiftDataObj* gift) {
        auto* p = new GiftPopup();
        p->gift = gift;
        return autoreleased(p);
    }
    // The pointer is borrowed from the RefPtr member, which keeps the gift alive for as long as
    // the popup holds it.
    GiftDataObj* getChosenGift() const override { return gift.get(); }
    engine::RefPtr<GiftDataObj> gift;
};

class DialogOverlay : public engine::Node, public DialogPayload {
public:
    static DialogOverlay* create(const NPCdialogData& dialog) {
        auto* p = new DialogOverlay();
        p->dialog = dialog;
        return autoreleased(p);
    }
    NPCdialogData getCurrentDialog() const override { return dialog; }
    NPCdialogData dialog;
};

// Progress is passed apart from the task, so a test can give the node a bar value that differs
// from the progress stored in the user's project.
class TaskNode : public engine::Node, public ProjectTaskPayload {
public:
    static TaskNode* create(const ProjectTaskData& task, int progress) {
        auto* p = new TaskNode();
        p->task = task;
        p->progress = progress;
        return autoreleased(p);
    }
    int getProgress() const override { return progress; }
    ProjectTaskData getProjectTaskData() const override { return task; }
    ProjectTaskData task;
    int progress = 0;
};

}  // namespace rules_test
