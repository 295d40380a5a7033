// A node that records the life-cycle calls it receives into a shared journal,
// the way life-cycle order is tested.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace testing_support {

using Journal = std::shared_ptr<std::vector<std::string>>;

// Each override calls the base first and writes its entry afterwards, so anything journalled
// during the base call comes before this node's own line.
template <class Base>
class Recording : public Base {
public:
    // The node is returned autoreleased, so a caller that needs it for longer must retain it or
    // add it to a parent.
    static Recording* create(std::string label, Journal journal) {
        auto* n = new Recording(std::move(label), std::move(journal));
        n->init();
        n->autorelease();
        return n;
    }
    void onEnter() override {
        Base::onEnter();
        _journal->push_back(_label + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Base::onEnterTransitionDidFinish();
        _journal->push_back(_label + ":enterDone");
    }
    void onExitTransitionDidStart() override {
        Base::onExitTransitionDidStart();
        _journal->push_back(_label + ":exitStart");
    }
    void onExit() override {
        Base::onExit();
        _journal->push_back(_label + ":exit");
    }
    // Runs before the base destructor, so this entry precedes those of children released there.
    // Sharing the journal lets it outlive the node.
    ~Recording() override { _journal->push_back(_label + ":dtor"); }

private:
    Recording(std::string label, Journal journal) : _label(std::move(label)), _journal(std::move(journal)) {}
    std::string _label;
    Journal _journal;
};

using RecordingNode = Recording<engine::Node>;
using RecordingScene = Recording<engine::Scene>;

// Nodes given the same journal write into one list, which shows their order relative to each
// other.
inline Journal makeJournal() { return std::make_shared<std::vector<std::string>>(); }

}  // namespace testing_support
