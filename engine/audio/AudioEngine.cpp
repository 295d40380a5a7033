/*
 * Turns the file names a game uses into resolved paths and passes each request to a single
 * backend, which is created on first need. Volumes, the current music name and its loop flag are
 * kept here, so a backend can be closed or swapped and the next one starts at the same volumes.
 * Asking whether music plays, or calling end, only tests the pointer and so never opens a device.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cstdlib>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

// The instance is never deleted, so no destructor closes the device at exit; end() does that.
AudioEngine* AudioEngine::getInstance() {
    static AudioEngine* instance = new AudioEngine();
    return instance;
}

void AudioEngine::ensureBackend() {
    if (_backend) return;
    const char* test = std::getenv("NOVA_TEST");
    // Unset, empty and "0" try the real device; any other value, even "false", skips it.
    if (!(test && *test && std::string(test) != "0")) _backend = SdlMixerAudioBackend::open();
    // Also covers open() returning null, so callers can use _backend unchecked after this.
    if (!_backend) _backend = std::make_unique<RecordingAudioBackend>();
    _backend->setMusicVolume(_musicVolume);
    _backend->setEffectsVolume(_effectsVolume);
}

AudioBackend* AudioEngine::getBackend() {
    ensureBackend();
    return _backend.get();
}

// Effect ids handed out by the old backend must not be used after the swap, since handles start
// again at 1.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    _backend.reset();
    _backend = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
    _backend->setMusicVolume(_musicVolume);
    _backend->setEffectsVolume(_effectsVolume);
    // The music does not move to the new backend, so a later rewind or resumeAll must find nothing
    // to act on.
    _music.clear();
    _pausedByApp = false;
}

RecordingAudioBackend* AudioEngine::useRecordingBackend() {
    auto rec = std::make_unique<RecordingAudioBackend>();
    // Taken before the move empties rec. The engine owns the object, so the pointer is good only
    // until the next setBackend or end.
    RecordingAudioBackend* raw = rec.get();
    setBackend(std::move(rec));
    return raw;
}

std::string AudioEngine::resolve(const std::string& file, const char* what) {
    if (file.empty()) {
        logWarn("AudioEngine: %s without a file name", what);
        return "";
    }
    std::string full = FileUtils::getInstance()->fullPathForFilename(file);
    if (full.empty()) logWarn("AudioEngine: %s \"%s\" not found", what, file.c_str());
    return full;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    ensureBackend();
    std::string path = resolve(file, "music");
    if (path.empty()) return;
    // Set only once the path resolves, so a missing file leaves the current music playing and
    // still open to rewind.
    _music = file;
    _musicLoop = loop;
    _pausedByApp = false;
    _backend->playMusic(path, file, loop, _musicVolume);
}

void AudioEngine::stopBackgroundMusic() {
    ensureBackend();
    _backend->stopMusic();
    _music.clear();
    _pausedByApp = false;
}

void AudioEngine::pauseBackgroundMusic() {
    ensureBackend();
    _backend->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    ensureBackend();
    _backend->resumeMusic();
}

void AudioEngine::rewindBackgroundMusic() {
    if (_music.empty()) return;
    // The copy keeps the argument from aliasing _music, which playBackgroundMusic assigns.
    std::string music = _music;
    playBackgroundMusic(music, _musicLoop);
}

bool AudioEngine::isBackgroundMusicPlaying() const { return _backend && _backend->isMusicPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = std::clamp(volume, 0.f, 1.f);
    ensureBackend();
    _backend->setMusicVolume(_musicVolume);
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) { resolve(file, "music"); }

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    ensureBackend();
    std::string path = resolve(file, "effect");
    if (path.empty()) return 0;
    int handle = _backend->playEffect(path, file, loop, pitch, std::clamp(pan, -1.f, 1.f), std::clamp(gain, 0.f, 1.f));
    // Zero and negative handles both become 0, the id that the stop, pause and resume calls
    // ignore.
    return handle > 0 ? unsigned(handle) : 0;
}

void AudioEngine::stopEffect(unsigned id) {
    if (id) getBackend()->stopEffect(int(id));
}
void AudioEngine::pauseEffect(unsigned id) {
    if (id) getBackend()->pauseEffect(int(id));
}
void AudioEngine::resumeEffect(unsigned id) {
    if (id) getBackend()->resumeEffect(int(id));
}
void AudioEngine::stopAllEffects() { getBackend()->stopAllEffects(); }

void AudioEngine::preloadEffect(const std::string& file) {
    std::string path = resolve(file, "effect");
    if (!path.empty()) getBackend()->preloadEffect(path, file);
}

void AudioEngine::unloadEffect(const std::string& file) {
    // Looks the path up directly rather than through resolve, so unloading a missing file adds no
    // warning of its own.
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (!path.empty()) getBackend()->unloadEffect(path);
}

void AudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = std::clamp(volume, 0.f, 1.f);
    getBackend()->setEffectsVolume(_effectsVolume);
}

void AudioEngine::pauseAll() {
    ensureBackend();
    // Only music that is playing gets marked, so music the game paused itself stays paused after
    // resumeAll. A second pauseAll finds nothing playing and keeps the mark. Effects are not
    // touched.
    if (_backend->isMusicPlaying()) {
        _backend->pauseMusic();
        _pausedByApp = true;
    }
}

void AudioEngine::resumeAll() {
    ensureBackend();
    if (_pausedByApp) _backend->resumeMusic();
    _pausedByApp = false;
}

void AudioEngine::end() {
    // Returns early rather than opening a device just to close it. A later request creates a fresh
    // backend.
    if (!_backend) return;
    _backend->stopAllEffects();
    _backend->stopMusic();
    _backend.reset();
    _music.clear();
}

}  // namespace engine
