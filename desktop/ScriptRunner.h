// Scripted play: reads a small line-based script and drives the running game
// frame by frame, as a player would (taps, drags, typing), with checks,
// screenshots and state dumps. A failing line stops the script with a message
// naming it.
//
//   wait SECONDS            advance frames at 1/60 s, the game clock with them
//   tap NAME                touch the centre of the first visible node of that name
//   tap X Y                 touch a point (design units, y up)
//   drag X1 Y1 X2 Y2 SECS   touch at one point, move to the other over SECS, release
//   type NAME TEXT          type TEXT into the text field NAME
//   clock +SECONDS          move the wall clock only
//   screenshot FILE         write a PNG of the current frame
//   expect NAME             a node of that name is on the stage and visible
//   expect-not NAME         no visible node of that name is on the stage
//   dump                    print the player's state as JSON
//
// Blank lines and lines starting with '#' are skipped.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class ManualClock;
class Node;
}  // namespace engine

class ScriptRunner {
public:
    struct Hooks {
        // Writes a screenshot; false when it could not.
        std::function<bool(const std::string& path)> screenshot;
        // Types text into a text-field node; false when the node is no text field.
        std::function<bool(engine::Node* field, const std::string& text)> type;
        // The player's state as JSON.
        std::function<std::string()> dump;
        // Steps one frame (a window also draws and presents it); the director's
        // stepFrame when empty.
        std::function<void(float dt)> stepFrame;
    };

    ScriptRunner(Hooks hooks, std::ostream& out);

    // Runs every line; returns false (and sets error()) at the first failure.
    bool runFile(const std::string& path);
    bool runText(const std::string& text, const std::string& sourceName = "script");
    const std::string& error() const { return _error; }
    // The clock the script drives (installed as the game clock when run starts).
    std::shared_ptr<engine::ManualClock> clock() const { return _clock; }

    // The first node of that name on the running scene's stage that is visible.
    static engine::Node* findVisible(const std::string& name);

private:
    bool runLine(const std::vector<std::string>& words, const std::string& rest);
    void advance(double seconds);
    void touch(int phase, float x, float y);

    Hooks _hooks;
    std::ostream& _out;
    std::string _error;
    std::shared_ptr<engine::ManualClock> _clock;
    double _clockFraction = 0;
};
