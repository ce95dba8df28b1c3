/*
 * Runs a MusicPlayer by itself in a simulated audio world, loading silent tracks and then playing,
 * pausing, seeking and disposing them. The fixture counts the player's completed and error events,
 * and as loads finish later than the call that began them, tests wait on the completed counter
 * before using a clip. A song with vocals uses two sources, which have to stay at the same
 * position.
 */
#include <gtest/gtest.h>

#include <string>

#include "audio/AudioWorld.h"
#include "audio/MusicPlayer.h"
#include "engine/log/log.h"

using audiotest::AudioWorld;
using engine::LogCapture;
using engine::LogLevel;

namespace {

Song song_of(const std::string& id, bool hasVocal) {
  Song s;
  s.id = id;
  s.hasVocal = hasVocal;
  return s;
}

class MusicPlayerTest : public ::testing::Test {
 protected:
  MusicPlayerTest() {
    player = engine::create_node("Player")->add_component<MusicPlayer>();
    player->onLoadMusicCompleted.add([this] { ++completed; });
    player->onLoadMusicError.add([this] { ++errors; });
  }
  AudioWorld w;
  MusicPlayer* player = nullptr;
  int completed = 0, errors = 0;
};

TEST_F(MusicPlayerTest, TracksAreNamedByTheFileKeyAndADownloadWins) {
  w.put_asset("MusicData/abc_Backing.mp3", testsupport::silent_wav(2));
  w.put_asset("MusicData/abc_Vocals.mp3", testsupport::silent_wav(2));
  w.put_asset("MusicData/solo.mp3", testsupport::silent_wav(2));
  // 3 s here against 2 s in the assets, so the clip's length tells which copy was loaded. Only the
  // vocals have a download, which shows that the choice is made for each track.
  w.put_data("MusicData/abc_Vocals.mp3", testsupport::silent_wav(3));
  {
    LogCapture log;
    // The file paths are logged at INFO, so the level is lowered to catch them and set back to
    // WARNING at the end of the block.
    engine::set_log_min_level(engine::LogLevel::INFO);
    player->LoadSongAudio(song_of("abc", true));
    EXPECT_TRUE(log.has(LogLevel::INFO, "file://" + w.assets + "/MusicData/abc_Backing.mp3"));
    EXPECT_TRUE(log.has(LogLevel::INFO, "file://" + w.data + "/MusicData/abc_Vocals.mp3"));
    ASSERT_TRUE(w.wait_until([&] { return completed > 0; }));
    w.step(5);
    EXPECT_EQ(completed, 1) << "raised once, when the second track lands";
    EXPECT_TRUE(player->isLoadCompleted);
    EXPECT_NEAR(player->vocalSource->clip()->length(), 3.0f, 1e-3) << "the downloaded copy";
    EXPECT_NEAR(player->GetLength(), 2.0f, 1e-3);
    engine::set_log_min_level(engine::LogLevel::WARNING);
  }
  LogCapture log;
  // Cleared so that the wait sees this load and not the count left by the first.
  completed = 0;
  player->LoadSongAudio(song_of("solo", false));
  ASSERT_TRUE(w.wait_until([&] { return completed > 0; }));
  EXPECT_FALSE(player->vocalSource->clip()) << "no vocal track; the old one is gone";
  EXPECT_EQ(errors, 0);
}

TEST_F(MusicPlayerTest, BothTracksPlayPauseAndSeekTogether) {
  w.put_asset("MusicData/abc_Backing.mp3", testsupport::silent_wav(10));
  w.put_asset("MusicData/abc_Vocals.mp3", testsupport::silent_wav(10));
  player->LoadSongAudio(song_of("abc", true));
  ASSERT_TRUE(w.wait_until([&] { return completed > 0; }));
  // From 1 s, 30 frames lead to 1.5 s and the ten paused frames add nothing. 60 frames at 1.5
  // times the speed then add 1.5 s, which makes 3.
  player->ChangeTime(1.0f);
  player->Play();
  w.step(30);
  player->Pause();
  w.step(10);
  EXPECT_NEAR(player->GetTime(), 1.5f, 1e-3);
  EXPECT_DOUBLE_EQ(player->musicSource->time_precise(), player->vocalSource->time_precise());
  player->ChangePlaybackSpeed(1.5f);
  player->Play();
  w.step(60);
  EXPECT_NEAR(player->GetTime(), 3.0f, 1e-3);
  EXPECT_DOUBLE_EQ(player->musicSource->time_precise(), player->vocalSource->time_precise());
}

TEST_F(MusicPlayerTest, VolumeIsPerTrackAndABadSpeedIsRefused) {
  player->SetVolume(true, 0.0f);
  EXPECT_FLOAT_EQ(player->vocalSource->volume(), 0.0f);
  EXPECT_FLOAT_EQ(player->musicSource->volume(), 1.0f);
  player->SetVolume(false, 0.4f);
  EXPECT_FLOAT_EQ(player->musicSource->volume(), 0.4f);

  player->ChangePlaybackSpeed(1.25f);
  // NaN compares false with 0 either way, so a plain test for 0 or less would let it through.
  // After a refusal both sources keep 1.25.
  for (float bad : {0.0f, -1.0f, std::nanf("")}) {
    LogCapture log;
    player->ChangePlaybackSpeed(bad);
    EXPECT_EQ(log.count_level(LogLevel::WARNING), 1) << bad;
    EXPECT_FLOAT_EQ(player->musicSource->pitch(), 1.25f) << bad;
    EXPECT_FLOAT_EQ(player->vocalSource->pitch(), 1.25f) << bad;
  }
}

TEST_F(MusicPlayerTest, DisposeReleasesClipsAndDropsALoadUnderWay) {
  w.put_asset("MusicData/abc.mp3", testsupport::silent_wav(2));
  player->LoadSongAudio(song_of("abc", false));
  player->Dispose();
  // A dropped load raises no event to wait for, so the test lets time pass and checks that the
  // counter has not moved.
  w.idle(200);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(player->musicSource->clip()) << "a load finishing after Dispose does not put its clip back";
  EXPECT_TRUE(player->musicSource) << "the sources stay";

  player->LoadSongAudio(song_of("abc", false));
  ASSERT_TRUE(w.wait_until([&] { return completed > 0; }));
  player->Play();
  player->Dispose();
  EXPECT_FALSE(player->musicSource->clip());
  EXPECT_FALSE(player->musicSource->is_playing());
}

TEST_F(MusicPlayerTest, ANameThatCouldLeaveItsFolderFailsAtOnce) {
  LogCapture log;
  Song s = song_of("x", false);
  s.fileId = "../../etc/passwd";
  player->LoadSongAudio(s);
  // No wait is needed: the name is refused inside LoadSongAudio, before it returns.
  EXPECT_EQ(errors, 1);
  EXPECT_GE(log.count_level(LogLevel::ERROR), 1);
}

}  // namespace
