/*
 * Feeds window events into the engine and paces its frames. Each runOnce() drains the event queue,
 * steps the director unless it is paused, then draws and presents. run() repeats that in real
 * time, while scripted play calls runOnce() itself with its own `dt`. A quit request is remembered
 * in _quit, so later rounds end as well.
 */
#include "desktop/DesktopWindow.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/events/TouchDispatcher.h"
#include "engine/ui/TextField.h"

DesktopWindow::DesktopWindow(engine::SdlWindow& window, engine::SdlRenderer& renderer, Hooks hooks)
    : _window(window), _renderer(renderer), _hooks(std::move(hooks)) {}

// Flips y before scaling: with a frame height of 1280 and a scale of 2, pixel (960, 320) becomes
// (480, 480). A scale of zero or less counts as 1, which avoids dividing by zero.
engine::Vec2 DesktopWindow::pixelsToDesign(float x, float y, float frameHeight, float contentScale) {
    float s = contentScale > 0 ? contentScale : 1;
    return engine::Vec2(x / s, (frameHeight - y) / s);
}

void DesktopWindow::touch(int phase, float px, float py) {
    auto* director = engine::Director::getInstance();
    engine::Vec2 p = pixelsToDesign(px, py, director->getFrameSize().height, director->getContentScale());
    auto tp = static_cast<engine::TouchPhase>(phase);
    if (tp == engine::TouchPhase::Began) {
        // Touching anywhere but the field that has the keyboard closes the keyboard.
        if (auto* field = engine::TextField::getAttached(); field && !field->hitTest(p)) field->detachWithIME();
    }
    director->injectTouch(tp, p);
}

bool DesktopWindow::handleEvents() {
    auto* director = engine::Director::getInstance();
    engine::WindowEvent e;
    while (_window.pollEvent(e)) {
        using K = engine::WindowEvent::Kind;
        switch (e.kind) {
            case K::Quit: _quit = true; break;
            case K::Resized: director->setFrameSize(_window.getPixelSize()); break;
            case K::Minimized:
                // _minimized lets each hook run once per change, even if the window reports the
                // same state twice.
                if (!_minimized && _hooks.onBackground) _hooks.onBackground();
                _minimized = true;
                break;
            case K::Restored:
                if (_minimized && _hooks.onForeground) _hooks.onForeground();
                _minimized = false;
                break;
            case K::MouseDown: touch(int(engine::TouchPhase::Began), e.x, e.y); break;
            case K::MouseMove: touch(int(engine::TouchPhase::Moved), e.x, e.y); break;
            case K::MouseUp: touch(int(engine::TouchPhase::Ended), e.x, e.y); break;
            case K::Text: engine::TextField::injectText(e.text); break;
            case K::Backspace: engine::TextField::injectBackspace(); break;
            case K::Enter:
            case K::Escape:
                if (auto* field = engine::TextField::getAttached()) field->detachWithIME();
                break;
        }
    }
    // Done once the queue is empty, so that text input follows whatever field the last event left
    // attached.
    _window.setTextInput(engine::TextField::getAttached() != nullptr);
    return !_quit && !director->isEnded();
}

bool DesktopWindow::runOnce(float dt) {
    if (!handleEvents()) return false;
    auto* director = engine::Director::getInstance();
    if (!director->isPaused()) director->stepFrame(dt);
    director->drawScene();
    _window.present(_renderer);
    return !director->isEnded();
}

void DesktopWindow::run(long frames) {
    auto* director = engine::Director::getInstance();
    director->setFrameSize(_window.getPixelSize());
    double last = engine::SdlWindow::now();
    for (long frame = 0; frames < 0 || frame < frames; ++frame) {
        const double interval = std::max(1.0 / 240, director->getAnimationInterval());
        if (_minimized) {
            // Nothing to show: wait for the window to come back (or close).
            if (!handleEvents()) return;
            _window.waitEvent(100);
            // Moving `last` along keeps the time spent minimised out of the next `dt`, and --frame
            // keeps these rounds out of the frame count.
            last = engine::SdlWindow::now();
            --frame;
            continue;
        }
        double now = engine::SdlWindow::now();
        // Real time, capped at a few frames so a stall does not jump the game ahead.
        float dt = float(std::min(now - last, interval * 4));
        // The first frame has no earlier one to measure from, so it takes one full interval, as
        // does a round in which the clock has not moved. Later, at 1/60 s, a stall of two seconds
        // gives 4/60, about 0.067 s.
        if (frame == 0 || dt <= 0) dt = float(interval);
        last = now;
        if (!runOnce(dt)) return;
        double spent = engine::SdlWindow::now() - now;
        if (spent < interval) engine::SdlWindow::sleep(interval - spent);
    }
}
