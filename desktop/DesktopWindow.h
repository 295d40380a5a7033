// The desktop frame loop around a window: mouse to touches (pixels to design
// units, y flipped), keys to the text field that has the keyboard, resizes to
// the director's frame size, minimise/restore to background/foreground, and
// frames paced at the director's animation interval until the window closes.
#pragma once

#include <functional>
#include <memory>

#include "engine/math/Vec2.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SdlWindow.h"

class DesktopWindow {
public:
    struct Hooks {
        std::function<void()> onBackground;
        std::function<void()> onForeground;
    };

    DesktopWindow(engine::SdlWindow& window, engine::SdlRenderer& renderer, Hooks hooks);

    // Runs until the window closes, the director ends, or `frames` frames (-1 = no limit).
    void run(long frames);
    // One round: events, a frame step of `dt`, drawing and presenting. False once the loop should stop.
    bool runOnce(float dt);

    // Window pixels (top-left origin) → design units (bottom-left origin).
    static engine::Vec2 pixelsToDesign(float x, float y, float frameHeight, float contentScale);

private:
    bool handleEvents();
    void touch(int phase, float px, float py);

    engine::SdlWindow& _window;
    engine::SdlRenderer& _renderer;
    Hooks _hooks;
    bool _minimized = false;
    bool _quit = false;
};
