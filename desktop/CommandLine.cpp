/*
 * Fills a CommandLine from the argument list in one pass from left to right, stopping at the first
 * problem. A problem is neither thrown nor printed but left as text in `error`, so a caller has to
 * look there before using the rest: fields set by earlier arguments keep their values. Fields that
 * no argument touched hold the defaults from the struct.
 */
#include "desktop/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine cl;
    // Takes the argument after the option and moves `i` onto it, so the loop does not read the
    // value as an option. Whatever follows is taken, even if it starts with dashes: `--script
    // --help` gives a script named `--help`. A missing or empty value sets `error`, which ends the
    // loop.
    auto needValue = [&](size_t& i, const std::string& name) -> std::optional<std::string> {
        if (i + 1 >= args.size() || args[i + 1].empty()) {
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
            if (auto v = needValue(i, a)) {
                // Repeated --assets options add up, where for the other value options the last one
                // wins: `--assets a --assets b` puts `a` in assetsDir and `b` in moreAssetsDirs.
                if (cl.assetsDir.empty()) cl.assetsDir = *v;
                else cl.moreAssetsDirs.push_back(*v);
            }
        } else if (a == "--settings") {
            if (auto v = needValue(i, a)) cl.settingsFile = *v;
        } else if (a == "--script") {
            if (auto v = needValue(i, a)) cl.scriptFile = *v;
        } else if (a == "--host-config") {
            if (auto v = needValue(i, a)) cl.hostConfig = *v;
        } else if (a == "--social-config") {
            if (auto v = needValue(i, a)) cl.socialConfig = *v;
        } else if (a == "--preview-layout") {
            if (auto v = needValue(i, a)) cl.previewLayout = *v;
        } else if (a == "--screenshot") {
            if (auto v = needValue(i, a)) cl.screenshot = *v;
        } else if (a == "--frames") {
            if (auto v = needValue(i, a)) {
                char* end = nullptr;
                long n = std::strtol(v->c_str(), &end, 10);
                // Trailing text such as `10x` is refused, and so are negatives, so the -1 for "no
                // limit" comes only from the default. Zero passes.
                if (*end != '\0' || n < 0)
                    cl.error = "--frames needs a whole number, not '" + *v + "'";
                else
                    cl.frames = n;
            }
        } else if (a == "--window") {
            if (auto v = needValue(i, a)) {
                int w = 0, h = 0;
                char x = 0, rest = 0;
                // The last %c catches trailing text: `960x640` converts three items, `960x640p`
                // four and `960x` two, so only exactly three will do.
                if (std::sscanf(v->c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 320 ||
                    h < 240 || w > 7680 || h > 4320)
                    cl.error = "--window needs WIDTHxHEIGHT (at least 320x240), not '" + *v + "'";
                else
                    cl.windowWidth = w, cl.windowHeight = h;
            }
        } else {
            cl.error = "unknown option '" + a + "'";
        }
    }
    return cl;
}

std::string CommandLine::usage() {
    return "usage: nova [options]\n"
           "  --headless             run without a window\n"
           "  --window WxH           window size in pixels (default 960x640)\n"
           "  --data-dir DIR         where the player's save and state files live\n"
           "  --assets DIR           the built assets folder\n"
           "  --frames N             stop after N frames\n"
           "  --script FILE          play a scripted session (see README)\n"
           "  --screenshot FILE      write a PNG of the last frame\n"
           "  --preview-layout NAME  show one layout document alone (e.g. scene_start.csb)\n"
           "  --settings FILE        deployment settings (NOVA_API_BASE=..., NOVA_CLIENT_ID=..., NOVA_CHECKSUM_KEY=...)\n"
           "  --host-config FILE     answers of the simulated host application (JSON)\n"
           "  --social-config FILE   answers of the simulated social-network agent (JSON)\n"
           "  --help                 this text\n";
}
