// What a sound backend does for AudioEngine: one music stream and any number
// of effects. Paths arrive resolved; `name` is what the game asked for.
#pragma once

#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* getName() const = 0;

    virtual void playMusic(const std::string& path, const std::string& name, bool loop, float volume) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    // Returns a backend handle for the playing effect (negative when it could not play).
    virtual int playEffect(const std::string& path, const std::string& name, bool loop, float pitch, float pan,
                           float gain) = 0;
    virtual void stopEffect(int handle) = 0;
    virtual void pauseEffect(int handle) = 0;
    virtual void resumeEffect(int handle) = 0;
    virtual void stopAllEffects() = 0;
    virtual void preloadEffect(const std::string& path, const std::string& name) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

}  // namespace engine
