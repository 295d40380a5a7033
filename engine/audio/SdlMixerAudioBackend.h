// The SDL2_mixer sound backend: music streamed with Mix_Music, effects as
// cached chunks on mixer channels. Supports loop, pan, gain and volumes;
// pitch is accepted and ignored (SDL_mixer has no resampling per channel).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlMixerAudioBackend : public AudioBackend {
public:
    // Null (with a log line) when no audio device can be opened.
    static std::unique_ptr<SdlMixerAudioBackend> open();
    ~SdlMixerAudioBackend() override;

    const char* getName() const override { return "sdl_mixer"; }
    void playMusic(const std::string& path, const std::string& name, bool loop, float volume) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    int playEffect(const std::string& path, const std::string& name, bool loop, float pitch, float pan,
                   float gain) override;
    void stopEffect(int handle) override;
    void pauseEffect(int handle) override;
    void resumeEffect(int handle) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& path, const std::string& name) override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override { _effectsVolume = volume; }

private:
    SdlMixerAudioBackend() = default;
    Mix_Chunk* chunkFor(const std::string& path, const std::string& name);
    // The channel still playing the effect with this handle, or -1.
    int channelOf(int handle) const;

    Mix_Music* _music = nullptr;
    std::unordered_map<std::string, Mix_Chunk*> _chunks;
    std::unordered_map<int, int> _channelHandle;  // channel → handle of what it plays
    int _nextHandle = 1;
    float _effectsVolume = 1;
};

}  // namespace engine
