// A named animation: its timelines and its duration (the last key of any
// timeline). Events are counted but not played.
#pragma once

#include <string>
#include <vector>

#include "engine/skeleton/Timeline.h"

namespace engine {

class Skeleton;

class Animation {
public:
    Animation(std::string name, std::vector<Timeline> timelines, int eventCount = 0);

    const std::string& getName() const { return _name; }
    float getDuration() const { return _duration; }
    const std::vector<Timeline>& getTimelines() const { return _timelines; }
    int getEventCount() const { return _eventCount; }

    // Poses the skeleton at `time`; a looping animation wraps the time into
    // its duration, a one-shot one holds its last pose.
    void apply(Skeleton& skeleton, double time, bool loop) const;

private:
    std::string _name;
    std::vector<Timeline> _timelines;
    float _duration = 0;
    int _eventCount = 0;
};

}  // namespace engine
