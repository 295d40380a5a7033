// Records the notifications a test listens to, in delivery order, with what
// rode on each (activity type and value, a boxed string or integer).
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace rules_test {

class Recorder : public engine::Ref {
public:
    struct Entry {
        std::string name;
        std::string type;   // Activity type, when an Activity rode on it
        std::string value;  // Activity value, or the boxed string / integer in decimal
        engine::Ref* object = nullptr;
    };

    static Recorder* create(const std::vector<std::string>& names);
    ~Recorder() override;

    void listen(const std::string& name);
    const std::vector<Entry>& entries() const { return _entries; }
    // Names only, in order.
    std::vector<std::string> names() const;
    // Names only, keeping those in `only`.
    std::vector<std::string> names(const std::vector<std::string>& only) const;
    int count(const std::string& name) const;
    // Entries of one name.
    std::vector<Entry> of(const std::string& name) const;
    void clear() { _entries.clear(); }

private:
    Recorder() = default;
    std::vector<Entry> _entries;
};

}  // namespace rules_test
