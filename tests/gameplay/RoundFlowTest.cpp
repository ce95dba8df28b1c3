// The round's states, its lost path and its faults, played headless through the whole game.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/MusicController.h"
#include "audio/MusicPlayer.h"
#include "core/GameConstants.h"
#include "effects/PlayOnEnable.h"
#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/particle_burst.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_registry.h"
#include "engine/services/app_services.h"
#include "gameplay/GameUI.h"
#include "gameplay/HealthBar.h"
#include "gameplay/MapData.h"
#include "gameplay/RoundAutoplay.h"
#include "gameplay/TimeMusicTrigger.h"
#include "tests/gameplay/RoundWorld.h"

using engine::LogCapture;
using engine::LogLevel;
using roundtest::FRAME;
using roundtest::RoundWorld;

namespace {

bool MusicPlays(GameController* round) {
  MusicController* music = round ? round->GetMusicController() : nullptr;
  MusicPlayer* player = music ? music->musicPlayer.get() : nullptr;
  return player && player->musicSource && player->musicSource->is_playing();
}

float SongTime(GameController* round) { return round->GetMusicController()->GetCurrentTimePlay(); }

// A chart of our own, put in the data folder where it wins over the game's chart of that name.
std::string Section(int lane, bool player, float length, float start) {
  const std::string t = std::to_string(start);
  return "{\"num\":1,\"note_id\":" + std::to_string(lane) + ",\"playerSection\":" + (player ? "true" : "false") +
         ",\"length\":" + std::to_string(length) + ",\"size_y\":1.6,\"start_time\":" + t +
         ",\"notes\":[{\"note_id\":60,\"start_time\":" + t +
         ",\"vol\":1,\"length\":0.1,\"sub_size_y\":0}],\"extra_notes\":[]}";
}

std::string Chart(const std::vector<std::string>& rows, int numNote) {
  std::string track;
  for (const std::string& row : rows) track += (track.empty() ? "" : ",") + row;
  return "{\"songName\":\"Test\",\"singer\":\"Test\",\"bpm\":100,\"min_length\":1,\"max_length\":2,\"num_note\":" +
         std::to_string(numNote) + ",\"speed_offset\":0,\"track_1\":[{\"start_time\":0,\"end_time\":30,\"speed\":1.0," +
         "\"offset_time\":0,\"segment_name\":\"player\",\"notes\":[" + track + "]}]}";
}

// The round tests' shared set-ups, over a headless game of their own.
template <class Base = ::testing::Test>
class RoundFixture : public Base {
 protected:
  // Free play of `songId` until its audio has loaded and its count-in begun; false when the
  // round did not start. `round` is set either way.
  bool Start(const std::string& songId = "sunrise_drive") {
    round = world.StartRound(songId);
    return round && world.WaitForStart();
  }
  // As Start, then until the count-in is over and the field moves.
  bool StartPlaying(const std::string& songId = "sunrise_drive") { return Start(songId) && world.RunUntilPlaying(); }
  // As Start, of the tutorial with `chart` (see Chart()) in place of its own.
  bool StartChart(const std::string& chart) {
    world.Write("tutorial.json", chart);
    return Start("tutorial");
  }
  // Makes `song` the whole catalogue, so the round can start it by its id.
  void UseOnlySong(std::shared_ptr<Song> song) {
    auto songs = std::make_shared<SongData>();
    songs->listSong.push_back(std::move(song));
    world.Flow()->songData = songs;
  }
  // The heavy pulses asked for since the last clear_records(): one for each round lost.
  static long LossPulses() {
    const auto& pulses = engine::app_services().haptics();
    return std::count(pulses.begin(), pulses.end(), engine::HapticPulse::HEAVY);
  }

  RoundWorld world;
  GameController* round = nullptr;
};

using RoundLose = RoundFixture<>;
using RoundPause = RoundFixture<>;
using RoundChart = RoundFixture<>;
using RoundStart = RoundFixture<>;
using RoundSafety = RoundFixture<>;

/* JUDGEMENT BANDS */

struct Band {
  float offsetMs;
  JudgeState judgement;
};

class AutoplayOffset : public RoundFixture<::testing::TestWithParam<Band>> {};

// Long boxes only (one second, 8 units at the normal speed): a hit reaches them up to their
// whole height below the line, so every band can be reached by pressing late.
TEST_P(AutoplayOffset, LandsInItsJudgementBand) {
  const Band band = GetParam();
  std::vector<std::string> rows;
  for (int k = 0; k < 10; ++k) rows.push_back("[" + Section(k % 4, true, 1.0f, 4.0f + 2.0f * k) + "]");
  RoundAutoplay autoplay(world.engine, band.offsetMs);
  ASSERT_TRUE(StartChart(Chart(rows, 10)));
  world.RunUntil([&] { return autoplay.finished(); }, 60);
  ASSERT_TRUE(autoplay.finished());
  const RoundReport& report = autoplay.report();
  EXPECT_EQ(report.judgements[static_cast<size_t>(band.judgement)], 10) << FormatRoundReport(report);
  EXPECT_EQ(report.misses, 0) << FormatRoundReport(report);
}

INSTANTIATE_TEST_SUITE_P(Bands, AutoplayOffset,
                         ::testing::Values(Band{-90, JudgeState::PERFECT}, Band{0, JudgeState::PERFECT},
                                           Band{90, JudgeState::PERFECT}, Band{180, JudgeState::GOOD},
                                           Band{375, JudgeState::COOL}, Band{560, JudgeState::BAD}));

/* LOSING */

TEST_F(RoundLose, WithNoInputTheBarDrainsAndTheRoundIsLostOnceWithTheReplayScreen) {
  LogCapture log;
  ASSERT_TRUE(Start());
  engine::app_services().clear_records();
  int deaths = 0;
  round->healthBar->onDie.add([&] { ++deaths; });
  const int startHealth = round->healthBar->health;

  ASSERT_TRUE(world.RunUntil([&] { return round->gameState == GameState::GAME_OVER; }, 60));
  EXPECT_LT(round->healthBar->health, startHealth);
  EXPECT_EQ(round->healthBar->health, 0);
  EXPECT_GT(round->numbers.missCount, 0);
  // The lose animations take a second; then the replay screen shows. Nothing more happens.
  world.RunUntil([] { return false; }, 3);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(LossPulses(), 1);
  ASSERT_TRUE(round->gameUI && round->gameUI->gReplayScreen);
  EXPECT_TRUE(round->gameUI->gReplayScreen->active_self());
  EXPECT_EQ(round->gameState, GameState::GAME_OVER);
}

TEST_F(RoundLose, MissesLandingTogetherLoseTheRoundOnce) {
  LogCapture log;
  ASSERT_TRUE(StartPlaying());
  engine::app_services().clear_records();
  round->healthBar->health = 1;
  // Three boxes reaching the bottom in the same frame: every decrease leaves the bar empty.
  round->MissTap(1);
  round->MissTap(2);
  round->MissTap(1);
  world.RunUntil([] { return false; }, 2);
  EXPECT_EQ(LossPulses(), 1);
  EXPECT_EQ(round->gameState, GameState::GAME_OVER);
  ASSERT_TRUE(round->gameUI && round->gameUI->gReplayScreen);
  EXPECT_TRUE(round->gameUI->gReplayScreen->active_self());
}

TEST_F(RoundLose, TheTutorialCannotBeLost) {
  LogCapture log;
  ASSERT_TRUE(StartPlaying("tutorial"));
  engine::app_services().clear_records();
  round->healthBar->health = 1;
  round->MissTap(1);
  world.RunUntil([] { return false; }, 1);
  EXPECT_EQ(round->gameState, GameState::PLAYING);
  EXPECT_EQ(LossPulses(), 0);
  ASSERT_TRUE(round->gameUI && round->gameUI->gReplayScreen);
  EXPECT_FALSE(round->gameUI->gReplayScreen->active_self());
}

/* PAUSE AND RESUME */

TEST_F(RoundPause, PausedInTheFirstCountInTheRoundWaitsThenStartsAfresh) {
  ASSERT_TRUE(Start());
  world.engine.step_frames(10);
  ASSERT_EQ(round->gameState, GameState::PREPARING);
  round->PauseGame();
  EXPECT_EQ(round->gameState, GameState::PAUSE);
  world.engine.step_frames(5 * 60);  // the count-in's wait ends while paused: it holds
  EXPECT_EQ(round->gameState, GameState::PAUSE);
  EXPECT_EQ(round->movingTime, 0);
  EXPECT_FALSE(MusicPlays(round));

  round->ResumeGame();
  EXPECT_EQ(round->gameState, GameState::PREPARING);
  // The fresh kind again: |3 - timeMoving| seconds, then the field; the music timeMoving later.
  const float wait = std::fabs(3.0f - round->timeMoving);
  world.engine.step_frames(static_cast<int>((wait - 0.1f) * 60));
  EXPECT_EQ(round->gameState, GameState::PREPARING);
  world.engine.step_frames(12);
  EXPECT_EQ(round->gameState, GameState::PLAYING);
  EXPECT_FALSE(MusicPlays(round));
  world.engine.step_frames(static_cast<int>((round->timeMoving + 0.1f) * 60));
  EXPECT_TRUE(MusicPlays(round));
}

TEST_F(RoundPause, PausedWhilePlayingTheFieldAndMusicHoldThenCountInThreeSeconds) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(world.RunUntil([&] { return MusicPlays(round) && SongTime(round) > 2; }, 20));
  round->PauseGame();
  EXPECT_EQ(round->gameState, GameState::PAUSE);
  const float moved = round->movingTime;
  const float song = SongTime(round);
  world.engine.step_frames(120);
  EXPECT_EQ(round->movingTime, moved);
  EXPECT_EQ(SongTime(round), song);
  EXPECT_FALSE(MusicPlays(round));

  round->PauseGame();  // pausing again changes nothing
  EXPECT_EQ(round->gameState, GameState::PAUSE);
  round->ResumeGame();
  EXPECT_EQ(round->gameState, GameState::PREPARING);
  world.engine.step_frames(170);  // 2.83 s of the 3 s count-in: still standing
  EXPECT_EQ(round->gameState, GameState::PREPARING);
  EXPECT_EQ(round->movingTime, moved);
  world.engine.step_frames(15);
  EXPECT_EQ(round->gameState, GameState::PLAYING);
  EXPECT_TRUE(MusicPlays(round));
  world.engine.step_frames(30);
  EXPECT_GT(SongTime(round), song);
}

TEST_F(RoundPause, AnOldCountInWaitCannotStartTheMusicDuringANewCountIn) {
  ASSERT_TRUE(StartPlaying());
  // The field moves; the fresh count-in still waits timeMoving before the music starts.
  ASSERT_FALSE(MusicPlays(round));
  round->PauseGame();
  round->ResumeGame();
  // The first wait would have ended (and started the music) within timeMoving; the new count-in
  // lasts 3 seconds, and the music belongs to its end.
  world.engine.step_frames(static_cast<int>((round->timeMoving + 0.2f) * 60));
  EXPECT_EQ(round->gameState, GameState::PREPARING);
  EXPECT_FALSE(MusicPlays(round));
  world.engine.step_frames(static_cast<int>((3.0f - round->timeMoving) * 60) + 5);
  EXPECT_EQ(round->gameState, GameState::PLAYING);
  EXPECT_TRUE(MusicPlays(round));
}

TEST_F(RoundPause, AnOldCountInWaitCannotStartTheFieldDuringANewCountIn) {
  ASSERT_TRUE(Start());
  world.engine.step_frames(30);
  ASSERT_EQ(round->gameState, GameState::PREPARING);
  round->PauseGame();
  round->ResumeGame();
  // The new count-in waits the whole |3 - timeMoving| again; the first one would end half a
  // second before it and set the field going.
  const float wait = std::fabs(3.0f - round->timeMoving);
  world.engine.step_frames(static_cast<int>((wait - 0.1f) * 60));
  EXPECT_EQ(round->gameState, GameState::PREPARING);
  EXPECT_EQ(round->movingTime, 0);
  world.engine.step_frames(12);
  EXPECT_EQ(round->gameState, GameState::PLAYING);
}

TEST_F(RoundPause, ResumeRestartsNoRoundThatIsOver) {
  ASSERT_TRUE(StartPlaying());
  for (GameState over : {GameState::GAME_OVER, GameState::PRE_GAME_OVER}) {
    round->gameState = over;
    round->ResumeGame();
    round->PauseGame();
    world.engine.step_frames(5 * 60);
    EXPECT_EQ(round->gameState, over) << GameStateName(over);
    EXPECT_FALSE(MusicPlays(round)) << GameStateName(over);
  }
}

TEST_F(RoundPause, ResumeBeforeTheAudioHasLoadedWaitsForIt) {
  round = world.StartRound("sunrise_drive");
  ASSERT_NE(round, nullptr);
  ASSERT_FALSE(round->isStarted) << "the audio loaded before the test could pause";
  round->PauseGame();
  round->ResumeGame();
  EXPECT_EQ(round->gameState, GameState::PREPARING);
  world.engine.step_frames(10);
  EXPECT_EQ(round->gameState, GameState::PREPARING);
  // The audio arrives and starts the round's count-in as usual.
  ASSERT_TRUE(world.WaitForStart());
  EXPECT_TRUE(world.RunUntilPlaying());
}

TEST_F(RoundPause, TheAppGoingToTheBackgroundPausesAndComingBackCountsIn) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(world.RunUntil([&] { return MusicPlays(round); }, 20));
  world.engine.set_app_paused(true);
  EXPECT_EQ(round->gameState, GameState::PAUSE);
  EXPECT_FALSE(MusicPlays(round));
  world.engine.set_app_paused(false);
  EXPECT_EQ(round->gameState, GameState::PREPARING);
  world.engine.step_frames(3 * 60 + 5);
  EXPECT_EQ(round->gameState, GameState::PLAYING);
  EXPECT_TRUE(MusicPlays(round));
}

TEST_F(RoundPause, ThePKeyFlipsPlayingAndPauseAndRevivesAnyOtherState) {
  ASSERT_TRUE(StartPlaying());
  engine::Input* input = engine::Input::current();
  auto pressP = [&] {
    input->feed_key(engine::Key::P, true);
    world.engine.frame(FRAME);
    input->feed_key(engine::Key::P, false);
    world.engine.frame(FRAME);
  };
  pressP();
  EXPECT_EQ(round->gameState, GameState::PAUSE);
  pressP();
  EXPECT_EQ(round->gameState, GameState::PLAYING);
  round->gameState = GameState::GAME_OVER;
  pressP();
  EXPECT_EQ(round->gameState, GameState::PLAYING);
}

/* PLAYING WHAT THE CHART GIVES */

TEST_F(RoundChart, SongsWithoutANoteFilePlayGeneratedBoxesOnEveryLane) {
  LogCapture log;
  auto generated = std::make_shared<Song>(*BuiltInSongData()->listSong.front());
  generated->hasSongData = false;
  UseOnlySong(generated);
  RoundAutoplay autoplay(world.engine);
  ASSERT_TRUE(Start(generated->id));
  std::set<int> lanes;
  int opponents = 0;
  world.RunUntil(
      [&] {
        for (ObjectPool* pool : {&round->boxSquarePool, &round->boxSquareLongPool})
          pool->ForEachUsed([&](engine::Node* n) {
            const BoxBase* box = n->get_component<BoxBase>();
            lanes.insert(box->lane);
            if (box->isOpponent) ++opponents;
          });
        return false;
      },
      15);
  EXPECT_GT(round->spawnedBoxCount, 10);
  EXPECT_EQ(lanes.size(), 4u);
  EXPECT_EQ(opponents, 0);
  EXPECT_EQ(round->numbers.missCount, 0);
  EXPECT_GT(round->numbers.judgeCounts[0], 10);
  EXPECT_EQ(round->numbers.judgeCounts[1] + round->numbers.judgeCounts[2] + round->numbers.judgeCounts[3], 0);
  EXPECT_EQ(log.count(LogLevel::ERROR, "Anim index error"), 0);
}

TEST_F(RoundChart, EmptyRowsAndSectionsWithoutNotesAreTakenInStride) {
  LogCapture log;
  std::string bare = Section(2, true, 0.1f, 8.0f);
  bare.replace(bare.find("\"notes\":["), std::string("\"notes\":[").size(), "\"notes\":[],\"unused\":[");
  RoundAutoplay autoplay(world.engine);
  ASSERT_TRUE(StartChart(Chart(
      {"[" + Section(0, true, 0.1f, 4.0f) + "]", "[]", "[" + bare + "]", "[" + Section(1, true, 0.1f, 12.0f) + "]"},
      3)));
  world.RunUntil([&] { return autoplay.finished(); }, 60);
  ASSERT_TRUE(autoplay.finished());
  EXPECT_TRUE(autoplay.report().songEnded);
  EXPECT_EQ(autoplay.report().judgements[0], 3) << FormatRoundReport(autoplay.report());
  EXPECT_EQ(log.count_level(LogLevel::ERROR), 0);
}

TEST_F(RoundChart, AClearedFieldKeepsNoLinkToItsBoxes) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(world.RunUntil([&] { return round->spawnedBoxCount >= 3; }, 30));
  // Without destroying: the boxes wait in their pools, alive, to be reused.
  round->ClearField(false);
  EXPECT_FALSE(round->lastSpawnedBox);
  EXPECT_FALSE(round->rowAnchor);
  EXPECT_TRUE(round->heldBoxes.empty());
  EXPECT_FALSE(round->boxSquarePool.freeObjects.empty());
  round->GetMusicController()->SetCanStartGame(true);
  ASSERT_TRUE(world.RunUntil([&] { return round->spawnedBoxCount >= 1; }, 30));
  ASSERT_TRUE(round->lastSpawnedBox);
  EXPECT_FALSE(round->lastSpawnedBox->previousBox) << "the new first box links to a box of the cleared field";

  round->replay();  // destroys every box
  EXPECT_FALSE(round->lastSpawnedBox);
  EXPECT_FALSE(round->rowAnchor);
  EXPECT_TRUE(round->boxSquarePool.usedObjects.empty());
  EXPECT_TRUE(round->boxSquarePool.freeObjects.empty());
  EXPECT_TRUE(round->boxSquareLongPool.usedObjects.empty());
}

/* STARTING */

struct CountInTiming {
  float timeMoving;
  float fieldWait;  // from the count-in display to the first moving frame
};

class RoundCountIn : public RoundFixture<::testing::TestWithParam<CountInTiming>> {};

// The field waits |3 - timeMoving| after the count-in display starts; the music follows it
// timeMoving later, so the first boxes reach the line as the song begins.
TEST_P(RoundCountIn, TheFieldWaitsThenTheMusicFollowsTimeMovingLater) {
  const CountInTiming timing = GetParam();
  round = world.StartRound("sunrise_drive");
  ASSERT_NE(round, nullptr);
  ASSERT_FALSE(round->isStarted) << "the audio loaded before the speed could be set";
  ASSERT_GT(round->distanceMoving, 0);
  round->ChangeSpeed(round->distanceMoving / timing.timeMoving);
  ASSERT_NEAR(round->timeMoving, timing.timeMoving, 1e-4f);
  ASSERT_TRUE(round->gameUI && round->gameUI->gStartGameCountDown);
  engine::Node* countIn = round->gameUI->gStartGameCountDown.get();
  ASSERT_TRUE(world.WaitForStart());

  int frame = 0, shownAt = -1, movedAt = -1, musicAt = -1;
  const float containerStart = round->boxesContainer->transform().local_position().y;
  float containerWhenMoved = containerStart;
  while (frame < 20 * 60 && musicAt < 0) {
    if (shownAt < 0 && countIn->active_self()) shownAt = frame;
    if (movedAt < 0 && round->movingTime > 0) {
      movedAt = frame;
      containerWhenMoved = round->boxesContainer->transform().local_position().y;
    }
    if (musicAt < 0 && MusicPlays(round)) musicAt = frame;
    world.engine.frame(FRAME);
    ++frame;
  }
  ASSERT_GE(shownAt, 0);
  ASSERT_GE(movedAt, 0);
  ASSERT_GE(musicAt, 0);
  EXPECT_NEAR((movedAt - shownAt) * FRAME, timing.fieldWait, 0.1f);
  EXPECT_NEAR((musicAt - movedAt) * FRAME, timing.timeMoving, 0.1f);
  EXPECT_LT(containerWhenMoved, containerStart) << "the field clock ran but the container stood";
  EXPECT_NEAR(round->timeMoving, timing.timeMoving, 1e-4f) << "the round's own speed came back during the count-in";
}

INSTANTIATE_TEST_SUITE_P(TimeMoving, RoundCountIn,
                         ::testing::Values(CountInTiming{2.0f, 1.0f}, CountInTiming{5.0f, 2.0f}));

// A stage that opens with two animations of its own: a long one, so the audio loads while it
// plays, and a short one after it.
constexpr const char* TWO_OPENINGS_ID = "two_openings";
constexpr int FIRST_OPENING_FRAMES = 80;  // 20 s at 4 frames a second
constexpr int SECOND_OPENING_FRAMES = 4;  // 1 s

std::shared_ptr<const engine::AnimatorController> OpeningController(int frames) {
  auto c = std::make_shared<engine::AnimatorController>();
  engine::AnimationClip clip;
  clip.name = "open";
  clip.fps = 4;
  clip.loop = false;
  clip.frames.resize(static_cast<size_t>(frames));
  const int index = c->add_clip(std::move(clip));
  c->states.push_back({"Open", index, 1, "", ""});
  return c;
}

void RegisterTwoOpeningsMap() {
  engine::register_template(std::string("maps/") + TWO_OPENINGS_ID, [](engine::Node* parent) {
    engine::Node* map = engine::create_node(std::string("Map_") + TWO_OPENINGS_ID, parent);
    auto* data = map->add_component<MapData>();
    for (int frames : {FIRST_OPENING_FRAMES, SECOND_OPENING_FRAMES}) {
      engine::Node* opening = engine::create_node("Opening" + std::to_string(frames), map);
      opening->add_component<engine::Animator>()->set_controller(OpeningController(frames));
      opening->set_active(false);
      data->listStartAnimation.push_back(opening);
    }
    return map;
  });
}

TEST_F(RoundStart, TheTutorialsCurtainOpensWithConfettiAndItsCreatureCheersOncePastItsTime) {
  LogCapture quiet;
  round = world.StartRound("tutorial");
  ASSERT_NE(round, nullptr);
  engine::Node* curtain = round->mapData->listStartAnimation.at(0).get();
  ASSERT_TRUE(world.RunUntil([&] { return curtain->active_self(); }, 3));
  world.engine.frame(FRAME);
  auto* confetti = curtain->get_component<engine::ParticleBurst>();
  ASSERT_NE(confetti, nullptr);
  EXPECT_TRUE(confetti->is_playing()) << "shown, the curtain bursts";
  EXPECT_EQ(confetti->particles().size(), static_cast<size_t>(confetti->count)) << "one burst";
  EXPECT_EQ(curtain->get_component<PlayOnEnable>()->soundFx, "se_bt_ok");

  ASSERT_TRUE(world.WaitForStart());
  auto* cheer = round->mapData->node()->find("CheerAtTime")->get_component<TimeMusicTrigger>();
  ASSERT_NE(cheer, nullptr);
  engine::Animator* bip = round->mapData->cheerPlayer->node()->get_component<engine::Animator>();
  ASSERT_TRUE(world.RunUntil([&] { return SongTime(round) > 7.9f; }, 30));
  EXPECT_FALSE(cheer->isTriggered);
  EXPECT_FALSE(bip->is_in_state("Sing2"));
  ASSERT_TRUE(world.RunUntil([&] { return cheer->isTriggered; }, 0.3f));
  EXPECT_GT(SongTime(round), 8.0f);
  world.engine.frame(FRAME);  // the animator takes its trigger on its next update
  EXPECT_TRUE(bip->is_in_state("Sing2")) << "the creature jumps";
}

TEST_F(RoundStart, AudioLoadedDuringTheFirstOfTwoOpeningsWaitsForBothThenStartsOnce) {
  LogCapture log;
  const std::vector<std::shared_ptr<Song>>& builtIn = BuiltInSongData()->listSong;
  const auto source =
      std::find_if(builtIn.begin(), builtIn.end(), [](const auto& s) { return s->id == "sunrise_drive"; });
  ASSERT_NE(source, builtIn.end());
  auto song = std::make_shared<Song>(**source);
  song->id = TWO_OPENINGS_ID;
  song->fileId = (*source)->GetFileKey();  // the audio of a song we ship
  song->hasSongData = false;
  UseOnlySong(song);
  RegisterTwoOpeningsMap();

  round = world.StartRound(TWO_OPENINGS_ID);
  ASSERT_NE(round, nullptr);
  ASSERT_TRUE(round->mapData);
  ASSERT_EQ(round->mapData->listStartAnimation.size(), 2u);
  engine::Node* first = round->mapData->listStartAnimation[0].get();
  engine::Node* second = round->mapData->listStartAnimation[1].get();
  ASSERT_TRUE(first && second);
  EXPECT_FALSE(round->isReadyToStart);
  EXPECT_TRUE(first->active_self());

  // The audio arrives while the first opening plays: its start is refused.
  MusicController* music = round->GetMusicController();
  world.RunUntilDecoded([&] { return music->CanStartGame() || round->LoadFailed(); });
  ASSERT_TRUE(music->CanStartGame()) << "the audio did not load";
  ASSERT_TRUE(first->active_self()) << "the audio took longer than the first opening";
  EXPECT_EQ(log.count(LogLevel::INFO, "SongAudioLoadFinished"), 1);
  EXPECT_FALSE(round->isStarted);
  world.engine.step_frames(30);
  EXPECT_FALSE(round->isStarted);
  EXPECT_EQ(round->gameState, GameState::PREPARING);

  // Between the openings the round may start, but nobody asks it to.
  ASSERT_TRUE(world.RunUntil([&] { return !first->active_self(); }, FIRST_OPENING_FRAMES / 4.0f));
  EXPECT_TRUE(round->isReadyToStart);
  world.engine.frame(FRAME);  // a routine resumes the frame after the one it waited on ends
  EXPECT_TRUE(second->active_self());
  world.engine.step_frames(30);
  EXPECT_FALSE(round->isStarted);
  EXPECT_EQ(round->gameState, GameState::PREPARING);

  // The openings' end starts the round, once.
  ASSERT_TRUE(world.RunUntil([&] { return round->isStarted; }, SECOND_OPENING_FRAMES / 4.0f));
  EXPECT_FALSE(second->active_self());
  EXPECT_TRUE(world.RunUntilPlaying());
  EXPECT_EQ(log.count(LogLevel::INFO, "SongAudioLoadFinished"), 1);
}

/* VALUES THAT WOULD DIVIDE BY ZERO */

TEST_F(RoundSafety, ASpeedOfZeroFallsBackToTheDefault) {
  round = world.StartRound("sunrise_drive");
  ASSERT_NE(round, nullptr);
  LogCapture log;
  round->ChangeSpeed(0);
  EXPECT_TRUE(log.has(LogLevel::WARNING, "box speed 0"));
  EXPECT_FLOAT_EQ(round->boxSpeed, GameConstants::DEFAULT_BOX_SPEED);
  EXPECT_FLOAT_EQ(round->timeMoving, round->distanceMoving / GameConstants::DEFAULT_BOX_SPEED);
}

TEST_F(RoundSafety, AScreenAspectOfZeroFallsBackToTheDefault) {
  // Put back when the test ends, whichever way it ends.
  struct Restore {
    float saved = GameConstants::MAX_SCREEN_ASPECT;
    ~Restore() { GameConstants::MAX_SCREEN_ASPECT = saved; }
  } restore;
  GameConstants::MAX_SCREEN_ASPECT = 0;
  LogCapture log;
  round = world.StartRound("sunrise_drive");
  ASSERT_NE(round, nullptr);
  EXPECT_TRUE(log.has(LogLevel::WARNING, "camera aspect 0"));
  ASSERT_TRUE(round->mainCamera);
  EXPECT_FLOAT_EQ(round->mainCamera->orthographic_size, 3.2f / 0.6f);
  EXPECT_TRUE(std::isfinite(round->timeMoving));
}

}  // namespace
