/*
 * Takes the duration from the latest timeline end, then maps a play time into it and applies the
 * timelines in list order.
 */
#include "engine/skeleton/Animation.h"

#include <algorithm>
#include <cmath>

namespace engine {

Animation::Animation(std::string name, std::vector<Timeline> timelines, int eventCount)
    : _name(std::move(name)), _timelines(std::move(timelines)), _eventCount(eventCount) {
    for (const auto& t : _timelines) _duration = std::max(_duration, t.getLastTime());
}

void Animation::apply(Skeleton& skeleton, double time, bool loop) const {
    if (loop && _duration > 0) {
        time = std::fmod(time, static_cast<double>(_duration));
        // fmod keeps the sign: with a duration of 2, a time of -0.5 stays -0.5 and becomes 1.5
        // here.
        if (time < 0) time += _duration;
    } else if (time > _duration) {
        time = _duration;
    }
    const float t = static_cast<float>(time);
    for (const auto& timeline : _timelines) timeline.apply(skeleton, t);
}

}  // namespace engine
