/*
 * Opens an SDL window and boils SDL's event queue down to the few WindowEvent kinds that the host
 * handles. Instances come from open(), which sets _window before handing the object out, so the
 * other methods use it unchecked. pollEvent filters input by two flags: _mouseDown, which it keeps
 * itself, and _textInput, which setTextInput keeps in step with SDL. A host can block in
 * waitEvent, drain pollEvent until it returns false, then call present.
 */
#include "engine/render/SdlWindow.h"

#include <SDL.h>

#include <cstring>

#include "engine/render/SdlRenderer.h"

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height, std::string* whyNot) {
    auto fail = [&](const std::string& why) {
        if (whyNot) *whyNot = why;
        return std::unique_ptr<SdlWindow>();
    };
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("cannot start video: ") + SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    // These two drivers start without an error but put nothing on a screen, so they count as
    // having no display.
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(std::string("no display (video driver ") + (driver ? driver : "none") + ")");
    }
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        // The message is copied first because shutting video down may change what SDL_GetError
        // returns.
        std::string why = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    SDL_SetWindowMinimumSize(w, 240, 160);
    std::unique_ptr<SdlWindow> win(new SdlWindow());
    win->_window = w;
    // SDL can have text input on once video has started. Turning it off matches _textInput being
    // false, which setTextInput relies on when it skips a call that changes nothing.
    SDL_StopTextInput();
    return win;
}

SdlWindow::~SdlWindow() {
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(_window, title.c_str()); }

Size SdlWindow::getPixelSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(_window, &w, &h);
    return Size(float(w), float(h));
}

bool SdlWindow::pollEvent(WindowEvent& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Reset per event, so nothing from a skipped one leaks into the next. After a false return
        // the kind may read Quit, its default, so test the return value first.
        out = WindowEvent();
        // Mouse coordinates come in window points; frames are in pixels.
        auto toPixels = [&](int x, int y) {
            int ww = 1, wh = 1;
            SDL_GetWindowSize(_window, &ww, &wh);
            Size px = getPixelSize();
            // In a window 800 points wide with 1600 pixels across, x = 100 becomes 100 * 1600 /
            // 800 = 200.
            out.x = float(x) * px.width / float(ww > 0 ? ww : 1);
            out.y = float(y) * px.height / float(wh > 0 ? wh : 1);
        };
        switch (e.type) {
            case SDL_QUIT: out.kind = WindowEvent::Kind::Quit; return true;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: out.kind = WindowEvent::Kind::Quit; return true;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: out.kind = WindowEvent::Kind::Resized; return true;
                    case SDL_WINDOWEVENT_MINIMIZED: out.kind = WindowEvent::Kind::Minimized; return true;
                    case SDL_WINDOWEVENT_RESTORED: out.kind = WindowEvent::Kind::Restored; return true;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button != SDL_BUTTON_LEFT) break;
                _mouseDown = true;
                out.kind = WindowEvent::Kind::MouseDown;
                toPixels(e.button.x, e.button.y);
                return true;
            case SDL_MOUSEMOTION:
                if (!_mouseDown) break;  // touches only move while pressed
                out.kind = WindowEvent::Kind::MouseMove;
                toPixels(e.motion.x, e.motion.y);
                return true;
            case SDL_MOUSEBUTTONUP:
                // A release is reported just when its press was, so MouseUp follows a MouseDown.
                if (e.button.button != SDL_BUTTON_LEFT || !_mouseDown) break;
                _mouseDown = false;
                out.kind = WindowEvent::Kind::MouseUp;
                toPixels(e.button.x, e.button.y);
                return true;
            case SDL_TEXTINPUT:
                if (!_textInput) break;
                out.kind = WindowEvent::Kind::Text;
                out.text = e.text.text;
                return true;
            case SDL_KEYDOWN:
                // Key repeats are not filtered out, so holding Backspace gives a run of events.
                if (e.key.keysym.sym == SDLK_BACKSPACE) out.kind = WindowEvent::Kind::Backspace;
                else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) out.kind = WindowEvent::Kind::Enter;
                else if (e.key.keysym.sym == SDLK_ESCAPE) out.kind = WindowEvent::Kind::Escape;
                else break;
                return true;
            default: break;
        }
    }
    return false;
}

// With a null event SDL leaves what arrived in the queue, so pollEvent still gets it.
void SdlWindow::waitEvent(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

void SdlWindow::setTextInput(bool on) {
    if (on == _textInput) return;
    _textInput = on;
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
}

void SdlWindow::present(SdlRenderer& renderer) { renderer.present(_window); }

// The zero point is arbitrary; use the difference between two calls.
double SdlWindow::now() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

void SdlWindow::sleep(double seconds) {
    // Cut to whole milliseconds: 0.0169 s waits 16 ms.
    if (seconds > 0) SDL_Delay(Uint32(seconds * 1000));
}

}  // namespace engine
