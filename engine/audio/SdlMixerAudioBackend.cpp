/*
 * Plays sound through SDL_mixer, whose device and channels are global to the process. Objects come
 * only from open(), so the methods can rely on an open device. An effect's chunk is loaded once
 * per path and cached; each play takes a free channel and maps it to a new handle, which later
 * calls trace back to the channel. Music is a separate, single stream.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open() {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("AudioEngine: no audio device (%s); sounds are silent", SDL_GetError());
        return nullptr;
    }
    // The result is not checked: a missing decoder does not stop the backend from opening, and
    // shows up later as a file that fails to load.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // 44100 Hz stereo with a buffer of 1024 sample frames, about 23 ms of sound.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("AudioEngine: cannot open audio (%s); sounds are silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // At most 32 effects sound at once; one more makes playEffect return -1.
    Mix_AllocateChannels(32);
    return std::unique_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend());
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // Playback is halted before the music and chunks are freed, and both are freed before the
    // mixer closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    for (auto& [path, chunk] : _chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudioBackend::playMusic(const std::string& path, const std::string& name, bool loop, float volume) {
    // Frees the previous music first, so if the new file fails to load, nothing plays.
    stopMusic();
    _music = Mix_LoadMUS(path.c_str());
    if (!_music) {
        logWarn("AudioEngine: cannot play music \"%s\": %s", name.c_str(), Mix_GetError());
        return;
    }
    setMusicVolume(volume);
    // -1 loops forever and 1 plays once. Mix_PlayChannel counts extra repeats instead, so there
    // playing once is 0.
    if (Mix_PlayMusic(_music, loop ? -1 : 1) != 0)
        logWarn("AudioEngine: cannot play music \"%s\": %s", name.c_str(), Mix_GetError());
}

void SdlMixerAudioBackend::stopMusic() {
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    _music = nullptr;
}

void SdlMixerAudioBackend::pauseMusic() { Mix_PauseMusic(); }
void SdlMixerAudioBackend::resumeMusic() { Mix_ResumeMusic(); }
// Mix_PlayingMusic stays true while paused, hence the second test.
bool SdlMixerAudioBackend::isMusicPlaying() const { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

void SdlMixerAudioBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(int(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& path, const std::string& name) {
    auto it = _chunks.find(path);
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        logWarn("AudioEngine: cannot load effect \"%s\": %s", name.c_str(), Mix_GetError());
        return nullptr;
    }
    // Only successful loads are cached, so a failed file is tried again next time. The cache owns
    // the chunk until unloadEffect or the destructor frees it.
    _chunks[path] = chunk;
    return chunk;
}

int SdlMixerAudioBackend::playEffect(const std::string& path, const std::string& name, bool loop, float, float pan,
                                     float gain) {
    Mix_Chunk* chunk = chunkFor(path, name);
    if (!chunk) return -1;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return -1;  // every channel busy
    // A channel keeps its volume from the last effect, so it is set on each play. Gain 0.5 with
    // effects volume 0.5 gives 0.25 * 128 = 32. A later setEffectsVolume affects only effects
    // started after it.
    Mix_Volume(channel, int(std::lround(std::clamp(gain * _effectsVolume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    float p = std::clamp(pan, -1.f, 1.f);
    // Panning only lowers the far side: 0.5 gives left 128 and right 255, and 0 leaves both at
    // 255.
    Mix_SetPanning(channel, uint8_t(std::lround(255 * std::min(1.f, 1 - p))), uint8_t(std::lround(255 * std::min(1.f, 1 + p))));
    int handle = _nextHandle++;
    // Replaces the handle of whatever used this channel before, so that older handle no longer
    // finds it.
    _channelHandle[channel] = handle;
    return handle;
}

int SdlMixerAudioBackend::channelOf(int handle) const {
    // Entries stay after a sound ends, so Mix_Playing filters out finished ones. It is still true
    // for a paused channel, which lets resumeEffect find it.
    for (const auto& [channel, h] : _channelHandle)
        if (h == handle && Mix_Playing(channel)) return channel;
    return -1;
}

void SdlMixerAudioBackend::stopEffect(int handle) {
    int c = channelOf(handle);
    if (c >= 0) Mix_HaltChannel(c);
}

void SdlMixerAudioBackend::pauseEffect(int handle) {
    int c = channelOf(handle);
    if (c >= 0) Mix_Pause(c);
}

void SdlMixerAudioBackend::resumeEffect(int handle) {
    int c = channelOf(handle);
    if (c >= 0) Mix_Resume(c);
}

void SdlMixerAudioBackend::stopAllEffects() { Mix_HaltChannel(-1); }

void SdlMixerAudioBackend::preloadEffect(const std::string& path, const std::string& name) { chunkFor(path, name); }

void SdlMixerAudioBackend::unloadEffect(const std::string& path) {
    auto it = _chunks.find(path);
    if (it == _chunks.end()) return;
    // A chunk still playing must not be freed under the mixer.
    for (const auto& [channel, h] : _channelHandle)
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == it->second) Mix_HaltChannel(channel);
    Mix_FreeChunk(it->second);
    // The entry must go with the chunk, or chunkFor would return a freed pointer.
    _chunks.erase(it);
}

}  // namespace engine
