// A host application for tests: records every bridge message and answers only
// when the test says so, naming the selector itself or answering the
// "to_be_called" of the last message of a name.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/platform/HostBridge.h"

class TestHost : public engine::HostApplication {
public:
    struct Message {
        std::string name;
        engine::ValueMap params;
    };

    // Installs itself on the bridge; the destructor uninstalls it.
    TestHost();
    ~TestHost() override;

    void onMessage(const std::string& name, const engine::ValueMap& params) override;

    const std::vector<Message>& getMessages() const { return _messages; }
    int count(const std::string& name) const;
    // The last message of that name; null when none came.
    const Message* last(const std::string& name) const;
    void clear() { _messages.clear(); }

    // Queues an answer for the selector (delivered at the next frame).
    void answer(const std::string& selector, const engine::ValueMap& params);
    // Answers the "to_be_called" of the last message of that name; false when there is none.
    bool answerLast(const std::string& messageName, const engine::ValueMap& params);

private:
    std::vector<Message> _messages;
};
