// The shop, where the player tries clothes on and buys them. This form is the
// scene the go-shopping handler switches to; it shows the signals raised while
// it is active and drops them when it is left. Its catalogue and tabs are
// built by the shop screen.
#pragma once

#include "engine/core/Scene.h"

class ShopScene : public engine::Scene {
public:
    // Null when initialisation fails.
    static ShopScene* create();

    void onEnter() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    // "signal": the signal node leaves any parent and is shown over the shop.
    void onSignal(engine::Ref* object);

    static constexpr int kSignalZOrder = 1000;

protected:
    ShopScene() = default;
};
