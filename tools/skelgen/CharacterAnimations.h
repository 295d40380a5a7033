// The animations every character skeleton carries: idle "gorvin", its variants and the pet moves.
#pragma once

#include "SkeletonBuilder.h"

namespace skel {

// For the female and male rigs (same bone names): gorvin, PhuiQuan, sotoc, ChongNach, Chup_anh,
// ball, nhay. Each variant ends in the idle pose so returning to "gorvin" does not jump.
void addCharacterAnimations(SkeletonBuilder& b);

}  // namespace skel
