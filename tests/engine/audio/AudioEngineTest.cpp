// AudioEngine through the recording backend: music state, effect settings,
// volumes, background/foreground, and missing files as log lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/FileUtils.h"
#include "support/LogCapture.h"

namespace {

// Plays through a backend that records calls, so the tests can inspect what the engine asked for.
// The engine and FileUtils are shared singletons: TearDown has to restore volumes and search
// paths, or later tests would inherit them.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::path(NOVA_BINARY_DIR) / "test-output" / "audio";
        std::filesystem::create_directories(dir);
        // The files only have to exist for the lookup; their content is not audio. One name
        // contains a space to cover such paths.
        for (const char* f : {"bg_home.mp3", "level up.mp3", "click.wav"}) std::ofstream(dir / f) << "x";
        // Saved before being replaced, so that TearDown can put the same paths back.
        paths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({dir.string() + "/"});
        audio = engine::AudioEngine::getInstance();
        rec = audio->useRecordingBackend();
    }
    void TearDown() override {
        audio->end();
        audio->setBackgroundMusicVolume(1);
        audio->setEffectsVolume(1);
        engine::FileUtils::getInstance()->setSearchPaths(paths);
    }
    std::filesystem::path dir;
    std::vector<std::string> paths;
    engine::AudioEngine* audio = nullptr;
    engine::RecordingAudioBackend* rec = nullptr;
};

TEST_F(AudioEngineTest, MusicPlaysPausesResumesAndStops) {
    audio->playBackgroundMusic("bg_home.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getBackgroundMusic(), "bg_home.mp3");
    // ASSERT rather than EXPECT, because the next line indexes the list and must not run on an
    // empty one.
    ASSERT_EQ(rec->callsOf("playMusic").size(), 1u);
    EXPECT_TRUE(rec->callsOf("playMusic")[0].loop);
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // Volumes are clamped to at most 1, so 1.7 reads back as 1.
    audio->setBackgroundMusicVolume(1.7f);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    audio->setBackgroundMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(rec->musicVolume(), 0.25f);
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Stopping also forgets the file name.
    EXPECT_EQ(audio->getBackgroundMusic(), "");
}

TEST_F(AudioEngineTest, EffectsKeepTheirSettingsAndIds) {
    unsigned a = audio->playEffect("level up.mp3", false, 1.0f, 0.0f, 1.0f);
    unsigned b = audio->playEffect("click.wav", true, 1.5f, -2.0f, 0.5f);
    // Zero is the id for "nothing played", so a started effect must have another one.
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    auto plays = rec->callsOf("playEffect");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].name, "level up.mp3");
    EXPECT_FALSE(plays[0].loop);
    EXPECT_TRUE(plays[1].loop);
    EXPECT_FLOAT_EQ(plays[1].pitch, 1.5f);
    EXPECT_FLOAT_EQ(plays[1].pan, -1.0f);  // clamped
    EXPECT_FLOAT_EQ(plays[1].gain, 0.5f);
    audio->stopEffect(b);
    ASSERT_EQ(rec->callsOf("stopEffect").size(), 1u);
    // The id returned by playEffect() is the same handle the backend receives for stopping.
    EXPECT_EQ(rec->callsOf("stopEffect")[0].handle, int(b));
    audio->stopEffect(0);  // "nothing played" id is ignored
    // The count is still 1 from stopping b, so id 0 never reached the backend.
    EXPECT_EQ(rec->callsOf("stopEffect").size(), 1u);
}

TEST_F(AudioEngineTest, MissingFilesAreALogLineAndNothingPlays) {
    // Created before the calls, so that their log lines are captured.
    testing_support::LogCapture logs;
    EXPECT_EQ(audio->playEffect("nope.wav"), 0u);
    audio->playBackgroundMusic("nope.mp3");
    EXPECT_TRUE(logs.contains("nope.wav"));
    EXPECT_TRUE(logs.contains("nope.mp3"));
    EXPECT_TRUE(rec->callsOf("playEffect").empty());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

// Covers both cases in turn: music that was playing resumes after pauseAll() and resumeAll(),
// while music already paused by the game does not. The engine must therefore remember which state
// it found.
TEST_F(AudioEngineTest, BackgroundPausesMusicAndForegroundResumesOnlyWhatWasPlaying) {
    audio->playBackgroundMusic("bg_home.mp3", true);
    audio->pauseAll();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeAll();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // Paused by the game before going to the background: stays paused.
    audio->pauseBackgroundMusic();
    audio->pauseAll();
    audio->resumeAll();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

}  // namespace
