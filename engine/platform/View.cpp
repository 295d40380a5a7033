/*
 * Makes views through a replaceable factory, with a headless view as the fallback, and stores the
 * requested surface attributes globally.
 */
#include "engine/platform/View.h"

namespace engine {

namespace {
// A function-local static is built on first use, so a factory can be set even during static
// initialization.
View::Factory& factorySlot() {
    static View::Factory factory;
    return factory;
}
ContextAttributes g_attributes;
}  // namespace

void View::setFactory(Factory factory) { factorySlot() = std::move(factory); }

std::unique_ptr<View> View::create(const std::string& title) {
    if (factorySlot()) {
        if (auto view = factorySlot()(title)) return view;
    }
    return std::make_unique<HeadlessView>(title, Size(960, 640));
}

void View::setContextAttributes(const ContextAttributes& attributes) { g_attributes = attributes; }
const ContextAttributes& View::getContextAttributes() { return g_attributes; }

}  // namespace engine
