// Plays animations on numbered tracks (track 0 is what characters use):
// advances their time, poses a skeleton, and tells a listener each time an
// animation completes a loop (or a one-shot animation reaches its end).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Animation;
class Skeleton;
class SkeletonData;

struct TrackEntry {
    const Animation* animation = nullptr;
    bool loop = false;
    double trackTime = 0;  // seconds played since it was set
    int completedLoops = 0;
    uint64_t serial = 0;  // tells a replaced entry from its successor
};

class AnimationState {
public:
    // Called with the track index and how many loops the animation on it has
    // completed (1 at the end of the first).
    using CompleteListener = std::function<void(int track, int loopCount)>;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {}

    // Replaces what plays on the track, from its start. False (with a log
    // line) when the skeleton has no such animation; the track is unchanged.
    bool setAnimation(int track, const std::string& name, bool loop);
    bool setAnimation(int track, const Animation* animation, bool loop);
    void clearTrack(int track);
    void clearTracks();

    // Advances every track by dt (times the time scale) and calls the
    // listener for each loop end passed. The listener may set or clear
    // animations, including on the track being reported.
    void update(float dt);
    // Poses the skeleton's bones and slots for the tracks' current times, in
    // track order.
    void apply(Skeleton& skeleton) const;

    const TrackEntry* getCurrent(int track) const;
    // "" for an empty track.
    std::string getCurrentAnimationName(int track) const;
    size_t trackCount() const { return _tracks.size(); }

    void setCompleteListener(CompleteListener listener) { _listener = std::move(listener); }
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

private:
    std::shared_ptr<const SkeletonData> _data;
    std::vector<std::unique_ptr<TrackEntry>> _tracks;
    CompleteListener _listener;
    float _timeScale = 1;
    uint64_t _nextSerial = 1;
};

}  // namespace engine
