// Collects and prints the checker's findings.
#include "Report.h"

namespace contentcheck {

// Appends errors and warnings to one shared list, so print shows them in the order they were
// reported, with the notes last. errorCount counts the flagged entries on each call, and
// warningCount is whatever remains of the list.
void Report::error(const std::string& where, const std::string& message) {
    _findings.push_back({true, where, message});
}

void Report::warning(const std::string& where, const std::string& message) {
    _findings.push_back({false, where, message});
}

int Report::errorCount() const {
    int n = 0;
    for (const Finding& f : _findings) n += f.error ? 1 : 0;
    return n;
}

int Report::warningCount() const {
    return static_cast<int>(_findings.size()) - errorCount();
}

void Report::print(std::ostream& out) const {
    for (const Finding& f : _findings)
        out << (f.error ? "error: " : "warning: ") << f.where << ": " << f.message << "\n";
    for (const std::string& n : _notes) out << "note: " << n << "\n";
}

}  // namespace contentcheck
