#include "desktop/CommandLine.h"

#include <cstdlib>

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine cl;
    auto needValue = [&](size_t& i, const std::string& name) -> std::optional<std::string> {
        if (i + 1 >= args.size()) {
            cl.error = "missing value for " + name;
            return std::nullopt;
        }
        return args[++i];
    };
    for (size_t i = 0; i < args.size() && cl.error.empty(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--data-dir") {
            if (auto v = needValue(i, a)) cl.dataDir = *v;
        } else if (a == "--assets") {
            if (auto v = needValue(i, a)) cl.assetsDir = *v;
        } else if (a == "--frames") {
            if (auto v = needValue(i, a)) {
                char* end = nullptr;
                long n = std::strtol(v->c_str(), &end, 10);
                if (v->empty() || *end != '\0' || n < 0)
                    cl.error = "--frames needs a whole number, not '" + *v + "'";
                else
                    cl.frames = n;
            }
        } else {
            cl.error = "unknown option '" + a + "'";
        }
    }
    return cl;
}

std::string CommandLine::usage() {
    return "usage: nova [options]\n"
           "  --headless        run without a window\n"
           "  --data-dir DIR    where the player's save and state files live\n"
           "  --assets DIR      the built assets folder\n"
           "  --frames N        stop after N frames (headless)\n"
           "  --help            this text\n";
}
