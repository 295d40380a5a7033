// Project payout rule: the fraction of a finished project's bonus earned from
// its duration and the share of required stars collected. Stateless.
#pragma once

#include "systems/PlayerTypes.h"

class GlamHelper {
public:
    // One of 0, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 1.0.
    static float calPercentProjectBonus(const DoingProjectData& project);
};
