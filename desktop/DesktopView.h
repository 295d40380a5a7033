// The director's view of the desktop window: its title and its current size
// in pixels (the window may be resized while the game runs).
#pragma once

#include <string>

#include "engine/platform/View.h"
#include "engine/render/SdlWindow.h"

class DesktopView : public engine::View {
public:
    DesktopView(engine::SdlWindow* window, std::string title) : _window(window), _title(std::move(title)) {
        _window->setTitle(_title);
    }
    engine::Size getFrameSize() const override { return _window->getPixelSize(); }
    const std::string& getTitle() const override { return _title; }

private:
    engine::SdlWindow* _window;
    std::string _title;
};
