/*
 * Appends playback and loading requests to one list in call order, while a few flags follow what a
 * real player's music state would be. No file is opened, so playing never fails here. Volume
 * changes only overwrite a stored value and add no entry.
 */
#include "engine/audio/RecordingAudioBackend.h"

namespace engine {

// Fields not passed keep the AudioCall defaults, such as gain 1 and handle -1.
void RecordingAudioBackend::record(const std::string& op, const std::string& name, int handle) {
    AudioCall c;
    c.op = op;
    c.name = name;
    c.handle = handle;
    _calls.push_back(std::move(c));
}

void RecordingAudioBackend::playMusic(const std::string&, const std::string& name, bool loop, float volume) {
    AudioCall c;
    c.op = "playMusic";
    c.name = name;
    c.loop = loop;
    // The music volume is stored as the call's gain.
    c.gain = volume;
    _calls.push_back(c);
    _music = name;
    _musicOn = true;
    _musicPaused = false;
    _musicLoop = loop;
}

void RecordingAudioBackend::stopMusic() {
    // Must come before the clear, so the entry still names the music that was stopped.
    record("stopMusic", _music);
    _musicOn = false;
    _musicPaused = false;
    _music.clear();
}

void RecordingAudioBackend::pauseMusic() {
    record("pauseMusic", _music);
    // A pause with no music is recorded but does not count as paused.
    if (_musicOn) _musicPaused = true;
}

void RecordingAudioBackend::resumeMusic() {
    record("resumeMusic", _music);
    _musicPaused = false;
}

int RecordingAudioBackend::playEffect(const std::string&, const std::string& name, bool loop, float pitch, float pan,
                                      float gain) {
    AudioCall c;
    c.op = "playEffect";
    c.name = name;
    c.loop = loop;
    c.pitch = pitch;
    c.pan = pan;
    c.gain = gain;
    // Counts up from 1, so AudioEngine never mistakes a handle for its "nothing plays" id of 0.
    c.handle = _nextHandle++;
    _calls.push_back(c);
    return c.handle;
}

void RecordingAudioBackend::stopEffect(int handle) { record("stopEffect", "", handle); }
void RecordingAudioBackend::pauseEffect(int handle) { record("pauseEffect", "", handle); }
void RecordingAudioBackend::resumeEffect(int handle) { record("resumeEffect", "", handle); }
void RecordingAudioBackend::stopAllEffects() { record("stopAllEffects"); }
void RecordingAudioBackend::preloadEffect(const std::string&, const std::string& name) { record("preloadEffect", name); }
// No name is passed here, so the entry holds the resolved path instead.
void RecordingAudioBackend::unloadEffect(const std::string& path) { record("unloadEffect", path); }

// Returns copies, which stay valid after clear() or further calls.
std::vector<AudioCall> RecordingAudioBackend::callsOf(const std::string& op) const {
    std::vector<AudioCall> out;
    for (const AudioCall& c : _calls)
        if (c.op == op) out.push_back(c);
    return out;
}

}  // namespace engine
