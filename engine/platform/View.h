// The drawing surface the director shows frames on: a desktop window or a
// headless stand-in. The host installs a factory; the game asks for a view
// by title when it has none.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/math/Size.h"

namespace engine {

// Surface attributes asked for before the view is made.
struct ContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class View {
public:
    virtual ~View() = default;
    virtual Size getFrameSize() const = 0;
    virtual const std::string& getTitle() const = 0;

    using Factory = std::function<std::unique_ptr<View>(const std::string& title)>;
    static void setFactory(Factory factory);
    // A view from the installed factory, or a headless 960 × 640 one.
    static std::unique_ptr<View> create(const std::string& title);
    static void setContextAttributes(const ContextAttributes& attributes);
    static const ContextAttributes& getContextAttributes();
};

class HeadlessView : public View {
public:
    HeadlessView(std::string title, Size frame) : _title(std::move(title)), _frame(frame) {}
    Size getFrameSize() const override { return _frame; }
    const std::string& getTitle() const override { return _title; }

private:
    std::string _title;
    Size _frame;
};

}  // namespace engine
