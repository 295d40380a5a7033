/*
 * Plays a script against the running game in simulated time. runFile() loads the text, runText()
 * splits it into lines and words, and runLine() carries out one command, calling advance() when
 * frames must pass. Frames last a fixed 1/60 s and the game clock is a manual one moved from here,
 * so script time does not depend on the speed of the machine. A failing command leaves its reason
 * in _error; runText() adds the place and stops.
 */
#include "desktop/ScriptRunner.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/TouchDispatcher.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// True only when the whole word is a finite number: `0.5s`, `nan` and `1e999` all fail. `out` may
// have been written even then.
bool parseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Depth first, a node before its children. A hidden node keeps its whole subtree out of the
// search, and the start node itself is not tested.
engine::Node* findVisibleBelow(engine::Node* node, const std::string& name) {
    for (engine::Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        if (child->getName() == name) return child;
        if (engine::Node* found = findVisibleBelow(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

ScriptRunner::ScriptRunner(Hooks hooks, std::ostream& out) : _hooks(std::move(hooks)), _out(out) {
    _clock = std::make_shared<engine::ManualClock>(engine::Clock::now());
}

engine::Node* ScriptRunner::findVisible(const std::string& name) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    return findVisibleBelow(scene, name);
}

bool ScriptRunner::runFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        _error = "cannot read script " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return runText(ss.str(), path);
}

bool ScriptRunner::runText(const std::string& text, const std::string& sourceName) {
    engine::Clock::install(_clock);
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Lines from a CRLF script can keep a '\r' after getline. Left in, it would make a blank
        // line look like a command and end up in typed text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        std::istringstream ws(line.substr(start));
        std::vector<std::string> words;
        for (std::string w; ws >> w;) words.push_back(w);
        // The text after the first two words, as typed (for "type NAME TEXT").
        std::string rest;
        {
            // Splitting into words loses the spacing, so the tail is read again from the line:
            // `type name A  B` gives `A  B` with both spaces.
            std::istringstream rs(line.substr(start));
            std::string skip;
            rs >> skip >> skip;
            std::getline(rs, rest);
            size_t r = rest.find_first_not_of(" \t");
            rest = r == std::string::npos ? "" : rest.substr(r);
        }
        _error.clear();
        if (!runLine(words, rest)) {
            _error = sourceName + ":" + std::to_string(number) + ": " + _error + " (" + line.substr(start) + ")";
            return false;
        }
    }
    return true;
}

// Rounds to whole frames: 0.5 s is 30, 0.01 s is 1 and 0.005 s is none. The clock is moved in
// whole seconds, so the remainder is carried in _clockFraction from call to call: thirty taps of
// two frames each add up to one second.
void ScriptRunner::advance(double seconds) {
    auto* director = engine::Director::getInstance();
    long frames = std::lround(seconds / kFrame);
    for (long i = 0; i < frames; ++i) {
        _clockFraction += kFrame;
        // Sixty additions of 1/60 can end a hair below 1; the 1e-9 keeps that second from coming a
        // frame late.
        if (_clockFraction >= 1.0 - 1e-9) {
            long whole = static_cast<long>(std::floor(_clockFraction + 1e-9));
            _clock->advance(whole);
            _clockFraction -= whole;
        }
        if (_hooks.stepFrame)
            _hooks.stepFrame(static_cast<float>(kFrame));
        else
            director->stepFrame(static_cast<float>(kFrame));
    }
}

void ScriptRunner::touch(int phase, float x, float y) {
    engine::Director::getInstance()->injectTouch(static_cast<engine::TouchPhase>(phase), engine::Vec2(x, y));
}

// `w` must hold at least one word. The failing returns rely on the comma operator: _error is set
// first, then false is returned.
bool ScriptRunner::runLine(const std::vector<std::string>& w, const std::string& rest) {
    const std::string& cmd = w[0];
    double a, b, c, d, e;
    if (cmd == "wait") {
        if (w.size() != 2 || !parseNumber(w[1], a) || a < 0) return _error = "wait needs SECONDS", false;
        advance(a);
        return true;
    }
    if (cmd == "tap") {
        float x, y;
        if (w.size() == 3 && parseNumber(w[1], a) && parseNumber(w[2], b)) {
            x = static_cast<float>(a);
            y = static_cast<float>(b);
        } else if (w.size() == 2) {
            engine::Node* node = findVisible(w[1]);
            if (!node) return _error = "no visible node named '" + w[1] + "'", false;
            const auto& size = node->getContentSize();
            engine::Vec2 centre = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
            x = centre.x;
            y = centre.y;
        } else {
            return _error = "tap needs NAME or X Y", false;
        }
        // The frame between press and release lets the game run with the touch held; the one after
        // lets it react before the next line.
        touch(static_cast<int>(engine::TouchPhase::Began), x, y);
        advance(kFrame);
        touch(static_cast<int>(engine::TouchPhase::Ended), x, y);
        advance(kFrame);
        return true;
    }
    if (cmd == "drag") {
        if (w.size() != 6 || !parseNumber(w[1], a) || !parseNumber(w[2], b) || !parseNumber(w[3], c) ||
            !parseNumber(w[4], d) || !parseNumber(w[5], e) || e < 0)
            return _error = "drag needs X1 Y1 X2 Y2 SECONDS", false;
        touch(static_cast<int>(engine::TouchPhase::Began), static_cast<float>(a), static_cast<float>(b));
        // There is at least one move, even for 0 seconds. For 0.5 s there are 30, and the 15th of
        // a drag from x 100 to 400 lands on 250; the last has t = 1, at the end point.
        long frames = std::max(1L, std::lround(e / kFrame));
        for (long i = 1; i <= frames; ++i) {
            double t = static_cast<double>(i) / frames;
            advance(kFrame);
            touch(static_cast<int>(engine::TouchPhase::Moved), static_cast<float>(a + (c - a) * t),
                  static_cast<float>(b + (d - b) * t));
        }
        touch(static_cast<int>(engine::TouchPhase::Ended), static_cast<float>(c), static_cast<float>(d));
        advance(kFrame);
        return true;
    }
    if (cmd == "type") {
        if (w.size() < 2) return _error = "type needs NAME TEXT", false;
        engine::Node* node = findVisible(w[1]);
        if (!node) return _error = "no visible node named '" + w[1] + "'", false;
        if (!_hooks.type || !_hooks.type(node, rest)) return _error = "'" + w[1] + "' takes no typed text", false;
        advance(kFrame);
        return true;
    }
    if (cmd == "clock") {
        // The sign is required, and a minus moves the clock back. No frames run, and the value is
        // rounded to whole seconds, so `+0.4` changes nothing.
        if (w.size() != 2 || w[1].size() < 2 || (w[1][0] != '+' && w[1][0] != '-') || !parseNumber(w[1], a))
            return _error = "clock needs +SECONDS", false;
        _clock->advance(static_cast<int64_t>(std::llround(a)));
        return true;
    }
    if (cmd == "screenshot") {
        if (w.size() != 2) return _error = "screenshot needs FILE", false;
        if (!_hooks.screenshot || !_hooks.screenshot(w[1])) return _error = "could not write " + w[1], false;
        _out << "screenshot " << w[1] << "\n";
        return true;
    }
    if (cmd == "expect" || cmd == "expect-not") {
        if (w.size() != 2) return _error = cmd + " needs NAME", false;
        // Looks at the stage as it is now, without waiting, so a node that takes time to appear
        // needs a `wait` first. With no running scene, expect-not passes.
        bool present = findVisible(w[1]) != nullptr;
        if (cmd == "expect" && !present) return _error = "expected '" + w[1] + "' on the stage", false;
        if (cmd == "expect-not" && present) return _error = "did not expect '" + w[1] + "' on the stage", false;
        return true;
    }
    if (cmd == "dump") {
        if (w.size() != 1) return _error = "dump takes nothing", false;
        _out << (_hooks.dump ? _hooks.dump() : std::string("{}")) << "\n";
        return true;
    }
    return _error = "unknown command '" + cmd + "'", false;
}
