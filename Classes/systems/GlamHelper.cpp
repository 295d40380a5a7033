#include "systems/GlamHelper.h"

namespace {
struct BonusSteps {
    float upper;
    float lower;
};

// Longer projects ask for a larger share of the stars for the same fraction.
BonusSteps stepsForDuration(int seconds) {
    if (seconds >= 28800) return {0.8f, 0.5f};  // 8 hours or more
    if (seconds >= 10800) return {0.7f, 0.4f};  // 3 to 8 hours
    return {0.6f, 0.3f};
}
}  // namespace

float GlamHelper::calPercentProjectBonus(const DoingProjectData& project) {
    const BonusSteps steps = stepsForDuration(project.time);
    if (project.required_star == 0) {
        // 0/0 is no share at all; stars over a zero requirement count as complete.
        return project.current_star > 0 ? 1.0f : 0.0f;
    }
    // Single precision on purpose: 7 of 10 must meet the 0.7 step exactly.
    const float share = static_cast<float>(project.current_star) / static_cast<float>(project.required_star);
    if (share >= 1.0f) return 1.0f;
    if (share >= steps.upper) return steps.upper;
    if (share >= steps.lower) return steps.lower;
    return 0.0f;
}
