// A small dog for pet NPCs: its own bones and art, with every character animation name.
#pragma once

#include "SkeletonBuilder.h"

namespace skel {

void buildPet(SkeletonBuilder& b, const art::Rgba& fur);

}  // namespace skel
