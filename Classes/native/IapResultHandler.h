// What the host bridge needs from the purchase handler to settle a store
// purchase answer: credit the current product, or set the result message that
// the purchase result popup shows. The purchase handler registers itself with
// NativeHandler::setIapResultHandler.
#pragma once

#include <string>

#include "engine/base/Ref.h"

class IapResultHandler {
public:
    virtual ~IapResultHandler() = default;
    // Credits the current product (doubled for a first purchase); opens the
    // result popup itself. False when nothing could be credited.
    virtual bool setUserAmount(bool doubled) = 0;
    virtual void setResultMessage(const std::string& message) = 0;
    // The object handed as payload of the "popup_purchase_result" activity.
    virtual engine::Ref* getPopupPayload() = 0;
};
