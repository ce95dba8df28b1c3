/*
 * Checks the components that turn game and menu events into sounds: the game's one-shot sounds,
 * the menu melody, and the sounds tied to triggers, panels and buttons. The fixture writes two
 * silent clips and a small melody file into an audio world. Tests then build nodes, step a frame
 * where a component has to start first, and look at the sources. Effects from triggers, panels and
 * buttons are followed through the sources of the shared AudioManager2.
 */
#include <gtest/gtest.h>

#include <string>

#include "audio/AudioWorld.h"
#include "audio/BGMusic.h"
#include "audio/ButtonSound.h"
#include "audio/GameSounds.h"
#include "audio/PlaySoundOnEnable.h"
#include "audio/PlaySoundTrigger.h"
#include "core/GameStatic.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"

using audiotest::AudioWorld;
using engine::LogCapture;
using engine::LogLevel;

namespace {

class SoundComponentsTest : public ::testing::Test {
 protected:
  SoundComponentsTest() {
    w.put_asset("Audio/se_bt_ok.wav", testsupport::silent_wav(1));
    w.put_asset("Audio/ding.wav", testsupport::silent_wav(1));
    // The groups open with notes 60, 62 and 64, so the first note shows which group was handed
    // out.
    w.put_asset(
        "bg_music_data.json",
        R"({"notes": [[{"note_id": 60, "length": 0.5}], [{"note_id": 62, "length": 1}, {"note_id": 55}], [{"note_id": 64}]]})");
    // Loaded by its path without the extension, and only after the file has been written.
    ding = engine::load_clip_asset("Audio/ding");
  }
  AudioManager2* manager() { return AudioManager2::Instance(); }
  AudioWorld w;
  engine::AudioClipPtr ding;
};

TEST_F(SoundComponentsTest, BoxTriggerCountsPickTheirClip) {
  struct Case {
    int n, index;
  };
  // Above 5 one index serves a range, and the values stand at its two ends: 6 to 9 give 5, 10 to
  // 14 give 6, and 70 or more stays at 12. Zero and negative counts give 5 and so never a negative
  // index.
  for (Case c : {Case{1, 0},   Case{5, 4},   Case{6, 5},   Case{9, 5},   Case{0, 5},   Case{-7, 5},     Case{10, 6},
                 Case{14, 6},  Case{15, 7},  Case{19, 7},  Case{20, 8},  Case{29, 8},  Case{30, 9},     Case{39, 9},
                 Case{40, 10}, Case{49, 10}, Case{50, 11}, Case{69, 11}, Case{70, 12}, Case{100000, 12}})
    EXPECT_EQ(GameSounds::BoxTriggerIndex(c.n), c.index) << c.n;
}

TEST_F(SoundComponentsTest, GameSoundsFollowsTheStoredSwitchesAndPlaysOneShots) {
  // Only the music is switched off, so volumes of 0 and 1 below show that each switch reaches its
  // own source.
  GameStatic::saveMusicSetting(false);
  engine::Node* n = engine::create_node("Sounds");
  auto* sound = n->create_child("sound")->add_component<engine::AudioSource>();
  auto* musicSrc = n->create_child("music")->add_component<engine::AudioSource>();
  auto* gs = n->add_component<GameSounds>();
  gs->audioSound = sound;
  gs->audioMusic = musicSrc;
  gs->starResult = {ding, nullptr, nullptr};
  EXPECT_EQ(GameSounds::ins.get(), gs);
  w.step(1);  // start reads the switches
  EXPECT_FLOAT_EQ(musicSrc->volume(), 0.0f);
  EXPECT_FLOAT_EQ(sound->volume(), 1.0f);

  gs->playStarResult(1);
  EXPECT_TRUE(sound->is_playing());
  LogCapture log;
  // Star results count from 1, and the list holds three entries, so 4 lies past its end. That call
  // and the box sound without clips each give one warning and no sound.
  gs->playStarResult(4);
  gs->playBoxTriggerSound(3);  // no clips set
  EXPECT_EQ(log.count_level(LogLevel::WARNING), 2);

  musicSrc->set_clip(ding);
  musicSrc->play();
  gs->playGameMusic();
  EXPECT_FALSE(musicSrc->is_playing());
  gs->setMusic(true);
  EXPECT_FLOAT_EQ(musicSrc->volume(), 1.0f);
}

TEST_F(SoundComponentsTest, TheMenuMelodyCyclesThroughItsGroups) {
  engine::Node* n = engine::create_node("Melody");
  auto* melody = n->add_component<BGMusic>();
  auto* gs = n->add_component<GameSounds>();
  gs->bgMusic = melody;
  w.step(1);
  ASSERT_EQ(melody->noteGroups.size(), 3u);
  std::vector<int> firsts;
  for (int i = 0; i < 5; ++i) firsts.push_back(melody->getNextNotes()[0]["note_id"].get<int>());
  EXPECT_EQ(firsts, (std::vector<int>{60, 62, 64, 60, 62}));
  gs->playButtonClick();
  // Five calls over three groups left the index at 2, and the click moves it to 3. It goes back to
  // the start only when the next group is taken, so it can stand at the size of the list.
  EXPECT_EQ(melody->noteGroupIndex, 3) << "a click takes one group";

  // A new start begins at the first group again.
  auto* again = engine::create_node("Melody2")->add_component<BGMusic>();
  w.step(1);
  EXPECT_EQ(again->getNextNotes()[0]["note_id"], 60);
}

TEST_F(SoundComponentsTest, AMissingOrBrokenMelodyIsLoggedAndGivesEmptyGroups) {
  for (const char* text : {static_cast<const char*>(nullptr), "{\"notes\": 3}", "[1,2", "{\"notes\": [[1], \"x\"]}"}) {
    std::filesystem::remove(w.assets + "/bg_music_data.json");
    if (text) w.put_asset("bg_music_data.json", text);
    LogCapture log;
    auto* melody = engine::create_node("Melody")->add_component<BGMusic>();
    w.step(1);
    // Three rounds of taking and playing go past the end of any list given here, and what comes
    // back must still be an array.
    for (int i = 0; i < 3; ++i) {
      const nlohmann::json group = melody->getNextNotes();
      EXPECT_TRUE(group.is_array()) << (text ? text : "missing");
      melody->playNextNote();
    }
    // The last text does hold a list under notes, only with odd entries, so no error line is
    // demanded for it.
    if (!text || std::string(text).find("[[") == std::string::npos) {
      EXPECT_GE(log.count_level(LogLevel::ERROR), 1) << (text ? text : "missing");
    }
  }
}

TEST_F(SoundComponentsTest, TriggerAndEnableSoundsPlayEachClipAndSkipMissingOnes) {
  auto* trigger = engine::create_node("Trigger")->add_component<PlaySoundTrigger>(
      std::vector<engine::AudioClipPtr>{ding, nullptr, ding});
  LogCapture log;
  // The null entry is logged and passed over, and the clip after it still plays.
  trigger->Trigger();
  EXPECT_EQ(log.count(LogLevel::INFO, "Not found"), 1);
  EXPECT_EQ(manager()->audioSourcesSFX.size(), 2u) << "the two clips play on two sources";

  auto* empty = engine::create_node("Empty")->add_component<PlaySoundTrigger>();
  empty->Trigger();
  EXPECT_EQ(manager()->audioSourcesSFX.size(), 2u);

  engine::Node* panel = engine::create_node("Panel");
  panel->add_component<PlaySoundOnEnable>(std::vector<engine::AudioClipPtr>{ding});
  // The panel was live when the component was added, so the clip has already played once. Stopping
  // the sources makes the count below show only the play caused by switching the panel back on.
  for (auto& s : manager()->audioSourcesSFX) s->stop();
  panel->set_active(false);
  panel->set_active(true);
  int playing = 0;
  for (auto& s : manager()->audioSourcesSFX) playing += s->is_playing();
  EXPECT_EQ(playing, 1) << "played again when switched back on";
}

TEST_F(SoundComponentsTest, AButtonPlaysTheEffectOfItsType) {
  engine::Node* n = engine::create_node("OkButton");
  auto* button = n->add_component<engine::Button>();
  n->add_component<ButtonSound>(ButtonType::se_bt_ok);
  // One frame lets ButtonSound start beside its button before the click.
  w.step(1);
  button->click();
  ASSERT_EQ(manager()->audioSourcesSFX.size(), 1u);
  EXPECT_TRUE(manager()->audioSourcesSFX[0]->is_playing());
  // The name matches the enumerator's spelling, as the asset se_bt_ok.wav does for the other type.
  EXPECT_STREQ(ButtonSound::SoundName(ButtonType::se_bt_cancel), "se_bt_cancel");
}

}  // namespace
