/*
 * Keeps one optional entry per track, lets time run on in it and reports the loop ends that time
 * has passed. The track time is never wrapped here: update() derives the loop count from it and
 * apply() passes it on for the animation to wrap or hold. Later tracks are applied after earlier
 * ones, onto the same skeleton.
 */
#include "engine/skeleton/AnimationState.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

namespace {
// Upper bound of listener calls for one update (a huge dt on a very short loop).
constexpr int kMaxCompletionsPerUpdate = 1000;
}  // namespace

bool AnimationState::setAnimation(int track, const std::string& name, bool loop) {
    const Animation* animation = _data ? _data->findAnimation(name) : nullptr;
    if (!animation) {
        logWarn("skeleton: %s: no animation \"%s\"", _data ? _data->source.c_str() : "?", name.c_str());
        return false;
    }
    return setAnimation(track, animation, loop);
}

bool AnimationState::setAnimation(int track, const Animation* animation, bool loop) {
    if (track < 0 || !animation) return false;
    // Tracks skipped by the resize hold null, which the loops over the tracks check for.
    if (static_cast<size_t>(track) >= _tracks.size()) _tracks.resize(track + 1);
    auto entry = std::make_unique<TrackEntry>();
    // The entry stores a bare pointer, so the animation must outlive its time on the track.
    entry->animation = animation;
    entry->loop = loop;
    entry->serial = _nextSerial++;
    _tracks[track] = std::move(entry);
    return true;
}

void AnimationState::clearTrack(int track) {
    if (track >= 0 && static_cast<size_t>(track) < _tracks.size()) _tracks[track].reset();
}

void AnimationState::clearTracks() {
    for (auto& t : _tracks) t.reset();
}

void AnimationState::update(float dt) {
    const double delta = static_cast<double>(dt) * _timeScale;
    for (size_t track = 0; track < _tracks.size(); ++track) {
        TrackEntry* entry = _tracks[track].get();
        if (!entry) continue;
        entry->trackTime += delta;
        const double duration = entry->animation->getDuration();
        // How many loop ends the entry has now passed.
        int reached;
        if (entry->loop) {
            // The limit of 1e9 keeps the conversion to int in range. With a duration of 1 and a
            // track time going from 0.9 to 3.1, reached is 3 and the listener gets 1, 2 and 3.
            reached = duration > 0 ? static_cast<int>(std::min(std::floor(entry->trackTime / duration), 1e9))
                                   : entry->completedLoops + 1;  // an empty loop ends every frame
        } else {
            reached = entry->trackTime >= duration ? 1 : 0;
        }
        int calls = 0;
        const uint64_t serial = entry->serial;
        while (entry->completedLoops < reached) {
            ++entry->completedLoops;
            if (++calls > kMaxCompletionsPerUpdate) {
                // Loop ends beyond the limit count as reported, so they don't spill into the next
                // update.
                entry->completedLoops = reached;
                break;
            }
            if (!_listener) continue;
            // The listener may replace or clear this entry: stop reporting it then.
            CompleteListener listener = _listener;
            // The call goes through a copy, so a listener that installs another one doesn't
            // destroy the function it is running in.
            listener(static_cast<int>(track), entry->completedLoops);
            // This must come before the loop condition reads entry again, because a replaced or
            // cleared entry is already freed. Comparing serials also works if the successor got
            // the same address.
            if (track >= _tracks.size() || !_tracks[track] || _tracks[track]->serial != serial) break;
        }
    }
}

void AnimationState::apply(Skeleton& skeleton) const {
    for (const auto& entry : _tracks)
        if (entry) entry->animation->apply(skeleton, entry->trackTime, entry->loop);
}

const TrackEntry* AnimationState::getCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= _tracks.size()) return nullptr;
    return _tracks[track].get();
}

std::string AnimationState::getCurrentAnimationName(int track) const {
    const TrackEntry* e = getCurrent(track);
    return e ? e->animation->getName() : std::string();
}

}  // namespace engine
