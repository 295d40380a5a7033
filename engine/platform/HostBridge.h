// The message bridge to the host application: the game sends named messages
// with a dictionary of parameters; the host answers by naming a selector the
// game registered, and the answer is run on the main thread at the next frame.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/base/Value.h"

namespace engine {

// The host side of the bridge (the real platform application, or a simulated
// one on the desktop and in tests). It receives every message on the main thread.
class HostApplication {
public:
    virtual ~HostApplication() = default;
    virtual void onMessage(const std::string& name, const ValueMap& params) = 0;
};

class HostBridge {
public:
    using Handler = std::function<void(const ValueMap& params)>;

    static HostBridge* getInstance();

    // The host that receives messages; not owned. Null drops messages with a log line.
    void setHost(HostApplication* host) { _host = host; }
    HostApplication* getHost() const { return _host; }

    // Game side (main thread only).
    void sendMessage(const std::string& name, const ValueMap& params);
    // Registers (or replaces) the handler of a selector name in a group.
    void addSelector(const std::string& group, const std::string& selector, Handler handler);
    // Removes every selector of the group; returns how many were removed.
    int removeSelectorsInGroup(const std::string& group);
    bool hasSelector(const std::string& selector) const;

    // Host side, safe from any thread: queues the answer for the selector; it
    // runs on the main thread when the director drains its queue. An answer
    // for a selector that is not registered by then is dropped with a log line.
    void callSelector(const std::string& selector, const ValueMap& params);
    // The same with the answer as JSON text (an object); bad text is logged and dropped.
    void callSelectorWithJson(const std::string& selector, const std::string& json);

    // Forgets every selector and the host (tests).
    void reset();

private:
    HostBridge() = default;
    void deliver(const std::string& selector, const ValueMap& params);

    struct Entry {
        std::string group;
        Handler handler;
    };
    std::map<std::string, Entry> _selectors;
    HostApplication* _host = nullptr;
};

}  // namespace engine
