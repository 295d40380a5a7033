// The sound backend for headless runs and tests: plays nothing, keeps a list
// of every request (with its settings) and the music state, for checking.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

struct AudioCall {
    std::string op;    // "playMusic", "stopMusic", "pauseMusic", "resumeMusic", "playEffect", "stopEffect", ...
    std::string name;  // the file the game named ("" when the call has none)
    bool loop = false;
    float pitch = 1, pan = 0, gain = 1;
    int handle = -1;
};

class RecordingAudioBackend : public AudioBackend {
public:
    const char* getName() const override { return "recording"; }
    void playMusic(const std::string& path, const std::string& name, bool loop, float volume) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return _musicOn && !_musicPaused; }
    void setMusicVolume(float volume) override { _musicVolume = volume; }
    int playEffect(const std::string& path, const std::string& name, bool loop, float pitch, float pan,
                   float gain) override;
    void stopEffect(int handle) override;
    void pauseEffect(int handle) override;
    void resumeEffect(int handle) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& path, const std::string& name) override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override { _effectsVolume = volume; }

    const std::vector<AudioCall>& calls() const { return _calls; }
    void clear() { _calls.clear(); }
    // Calls of one kind, e.g. every "playEffect".
    std::vector<AudioCall> callsOf(const std::string& op) const;
    const std::string& currentMusic() const { return _music; }
    bool isMusicPaused() const { return _musicPaused; }
    float musicVolume() const { return _musicVolume; }
    float effectsVolume() const { return _effectsVolume; }

private:
    void record(const std::string& op, const std::string& name = "", int handle = -1);
    std::vector<AudioCall> _calls;
    std::string _music;
    bool _musicOn = false, _musicPaused = false, _musicLoop = false;
    float _musicVolume = 1, _effectsVolume = 1;
    int _nextHandle = 1;
};

}  // namespace engine
