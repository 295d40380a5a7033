// Background music and sound effects by file name (resolved through the asset
// search path). Plays through SDL2_mixer; headless runs and tests (NOVA_TEST)
// or machines without an audio device use the recording backend. A missing
// file is a log line, never an error.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudioBackend;

class AudioEngine {
public:
    static AudioEngine* getInstance();

    // Background music ------------------------------------------------------
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Restarts the current music from its start.
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    const std::string& getBackgroundMusic() const { return _music; }
    // 0..1
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return _musicVolume; }
    void preloadBackgroundMusic(const std::string& file);

    // Effects -------------------------------------------------------------------
    // An id for stopEffect and friends; 0 when nothing plays (missing file).
    // pitch 1 = normal, pan -1 (left) .. 1 (right), gain 0..1.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopAllEffects();
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return _effectsVolume; }

    // Whole engine ----------------------------------------------------------------
    // Background: music paused; foreground: resumed if it was playing.
    void pauseAll();
    void resumeAll();
    // Installs a backend (null: the recording one); the old one is closed.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    // Switches to a fresh recording backend and returns it (tests read its calls).
    RecordingAudioBackend* useRecordingBackend();
    AudioBackend* getBackend();
    // Stops everything and closes the device.
    void end();

private:
    AudioEngine() = default;
    // The resolved path, or "" with one log line naming the file.
    std::string resolve(const std::string& file, const char* what);
    void ensureBackend();

    std::unique_ptr<AudioBackend> _backend;
    std::string _music;
    bool _musicLoop = false;
    bool _pausedByApp = false;
    float _musicVolume = 1, _effectsVolume = 1;
};

}  // namespace engine
