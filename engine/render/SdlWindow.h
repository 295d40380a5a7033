// The desktop window backend: an SDL2 window that shows the SDL renderer's
// frames, and its input turned into plain events (mouse in window pixels,
// typed UTF-8 text, a few editing keys, resize, minimise, close). Keeps SDL
// out of the desktop host's code.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Size.h"

struct SDL_Window;

namespace engine {

class SdlRenderer;

struct WindowEvent {
    enum class Kind { Quit, Resized, Minimized, Restored, MouseDown, MouseMove, MouseUp, Text, Backspace, Enter, Escape };
    Kind kind = Kind::Quit;
    float x = 0, y = 0;  // mouse, in frame pixels from the top-left
    std::string text;    // Text: UTF-8
};

class SdlWindow {
public:
    // A resizable window of `width` x `height`; null when no display can be
    // opened (then `whyNot` says why).
    static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height, std::string* whyNot);
    ~SdlWindow();

    void setTitle(const std::string& title);
    // The drawable size in pixels (may differ from the window size on high-density screens).
    Size getPixelSize() const;
    // Next pending event; false when none.
    bool pollEvent(WindowEvent& event);
    // Sleeps until an event arrives or `milliseconds` pass.
    void waitEvent(int milliseconds);
    // Typed text reaches pollEvent only while on.
    void setTextInput(bool on);
    void present(SdlRenderer& renderer);

    // Seconds on a steady clock, and a sleep.
    static double now();
    static void sleep(double seconds);

private:
    SdlWindow() = default;
    SDL_Window* _window = nullptr;
    bool _textInput = false;
    bool _mouseDown = false;
};

}  // namespace engine
