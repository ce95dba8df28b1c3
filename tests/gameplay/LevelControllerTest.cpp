/*
 * Drives a LevelController through starts, steps along the song list, score totals and the debug
 * console, and reads the outcome back from its fields, the preferences, the stored best scores and
 * the log. The fixture shares one small song list among the tests, in which a song's index and its
 * week soon differ, so a mix-up of the two shows. Preferences and the debug list outlive a single
 * test, so they are reset before the controller is created and again afterwards. Tests that reload
 * a round add a hub and a counting audio manager, since a reload is observed only through the
 * music being stopped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/AudioManager2.h"
#include "characters/Character.h"
#include "core/DebugList.h"
#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/render/sprite_renderer.h"
#include "gameplay/GameController.h"
#include "gameplay/GameHub.h"
#include "gameplay/LevelController.h"
#include "gameplay/MapData.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Counts the round reloads (a reload stops the music channel first).
class CountingAudio : public AudioManager2 {
 public:
  int stops = 0;
  void StopBGM() override { ++stops; }
};

struct LevelControllerTest : ::testing::Test {
  void SetUp() override {
    GamePrefs().open_memory();
    AudioManager2::ResetForTests();
    DebugList::ResetForTests();
    // The controller is added after the resets, so it comes up against empty preferences and a
    // fresh debug list.
    flow = engine::create_node("LevelController")->add_component<LevelController>();
    flow->songData = std::make_shared<SongData>();
    // Weeks rise along the list; week 4 has no songs.
    const std::vector<std::pair<std::string, int>> songs = {{"w0a", 0}, {"w1a", 1}, {"w1b", 1}, {"w2a", 2},
                                                            {"w2b", 2}, {"w3a", 3}, {"w5a", 5}};
    // Indices follow this order: w0a 0, w1a 1, w1b 2, w2a 3, w2b 4, w3a 5, w5a 6. The tests below
    // rely on these numbers, so a song inserted here shifts their expectations.
    for (const auto& [id, week] : songs) {
      flow->songData->addSong(id + " name", "", "singer", id);
      // The week is not an argument of addSong, so it is set on the entry just appended.
      flow->songData->listSong.back()->week = week;
    }
  }
  void TearDown() override {
    GamePrefs().open_memory();
    DebugList::ResetForTests();
  }
  // With no current song this gives "", so a wrong state fails a comparison instead of
  // dereferencing null.
  std::string currentId() const {
    auto song = flow->GetCurrentSong();
    return song ? song->id : "";
  }
  // A week that was never stored reads as 0, the same as only week 0 being open.
  int unlockedWeek() const { return GamePrefs().get_int("current-week-unlock", 0); }
  int best(const std::string& key) const { return GameStatic::getHighScore(key); }
  // A hub pointing at a round controller, so that the debug commands can reload the round.
  CountingAudio* withRound() {
    CountingAudio* audio = nullptr;
    {
      LogCapture quiet;  // no audio device: the music channel says it stays silent
      audio = engine::create_node("Audio")->add_component<CountingAudio>();
    }
    auto* hub = engine::create_node("Hub")->add_component<GameStatic>();
    // The hub shares the controller's song list, so both see the same indices and weeks.
    hub->songData = flow->songData;
    hub->gameController = engine::Handle<GameController>(engine::create_node("Round")->add_component<GameController>());
    return audio;
  }

  // Constructed before SetUp runs, because create_node needs a living engine. The pointer below
  // does not own the controller; its node does.
  engine::Engine eng;
  LevelController* flow = nullptr;
};

/* STARTS */

TEST_F(LevelControllerTest, StoryStartTakesTheFirstSongOfTheWeekAndClearsTheSwap) {
  flow->currentWeek = 2;
  // Leftovers of an earlier run: the start has to overwrite the swap, the score and the scored
  // week.
  flow->isSwapCharacter = true;
  flow->currentScore = 80;
  flow->scoredWeek = 1;
  EXPECT_TRUE(flow->StartGame(GameMode::StoryMode, ""));
  EXPECT_EQ(currentId(), "w2a");
  EXPECT_EQ(flow->currentWeek, 2);
  EXPECT_FALSE(flow->isSwapCharacter);
  EXPECT_EQ(flow->gameMode, GameMode::StoryMode);
  EXPECT_EQ(flow->currentScore, 0);
  EXPECT_EQ(flow->weekScore, 0);
  // -1 means that no week has scored yet in this run; week 0 is a real week and could not serve as
  // the mark.
  EXPECT_EQ(flow->scoredWeek, -1);
}

TEST_F(LevelControllerTest, FreeStartTakesTheSongAndItsWeekAndKeepsTheSwap) {
  flow->isSwapCharacter = true;
  EXPECT_TRUE(flow->StartGame(GameMode::FreePlay, "w3a"));
  EXPECT_EQ(currentId(), "w3a");
  EXPECT_EQ(flow->currentWeek, 3);
  EXPECT_TRUE(flow->isSwapCharacter);

  LogCapture log;
  // An unknown id still counts as a start: the call returns true, logs an error and takes index 0,
  // and the week follows that song, from 3 back to 0.
  EXPECT_TRUE(flow->StartGame(GameMode::FreePlay, "W3A"));
  EXPECT_EQ(flow->currentSongId, 0) << "ids match exactly; an unknown one plays the first song";
  EXPECT_EQ(flow->currentWeek, 0);
  EXPECT_TRUE(log.has(LogLevel::ERROR, "Can not find level id W3A"));
}

TEST_F(LevelControllerTest, AStoryStartIntoAnEmptyWeekIsRefusedAndChangesNothing) {
  // A run in progress at index 2 with 70 points, so that any state touched by the refused start
  // would show.
  EXPECT_TRUE(flow->StartGame(GameMode::FreePlay, "w1b"));
  flow->currentScore = 70;
  // Story mode takes its week from this field, not from the id argument, so the empty week is
  // chosen by hand.
  flow->currentWeek = 4;
  LogCapture log;
  EXPECT_FALSE(flow->StartGame(GameMode::StoryMode, ""));
  EXPECT_TRUE(log.has(LogLevel::ERROR, "week 4 has no songs"));
  EXPECT_EQ(flow->gameMode, GameMode::FreePlay);
  EXPECT_EQ(currentId(), "w1b");
  EXPECT_EQ(flow->currentScore, 70);

  flow->songData->clearSongs();
  EXPECT_FALSE(flow->StartGame(GameMode::FreePlay, "w1b"));
  EXPECT_EQ(flow->GetCurrentSong(), nullptr);
  EXPECT_EQ(flow->GetMaxWeek(), 0);
  // The capture has been open since before the refused story start, so this total includes that
  // error as well as those logged once the list is empty.
  EXPECT_EQ(log.count_level(LogLevel::ERROR), 4);
}

TEST_F(LevelControllerTest, WeeksAreListedInOrder) {
  std::vector<std::string> ids;
  for (const auto& song : flow->GetWeekSong(1)) ids.push_back(song->id);
  EXPECT_EQ(ids, (std::vector<std::string>{"w1a", "w1b"}));
  EXPECT_TRUE(flow->GetWeekSong(4).empty());
  // The highest week number in the list, which the empty week 4 does not lower.
  EXPECT_EQ(flow->GetMaxWeek(), 5);
}

/* NEXT AND PREVIOUS, WEEK UNLOCKS */

TEST_F(LevelControllerTest, StoryPlayOpensOneWeekAtATime) {
  struct Case {
    const char* what;
    GameMode mode;
    const char* from;
    int unlockedBefore;
    const char* next;  ///< "" for none
    int unlockedAfter;
  };
  // The unlock rises by at most one per step and only in story mode. From w3a with 3 stored, the
  // next song is in week 5 but the stored value becomes 4. Past the last song there is nothing to
  // play, yet 5 still becomes 6.
  const std::vector<Case> cases = {
      {"into the next week", GameMode::StoryMode, "w0a", 0, "w1a", 1},
      {"into a week already open", GameMode::StoryMode, "w0a", 1, "w1a", 1},
      {"within a week", GameMode::StoryMode, "w1a", 1, "w1b", 1},
      {"over a gap of weeks: one step", GameMode::StoryMode, "w3a", 3, "w5a", 4},
      {"past the end", GameMode::StoryMode, "w5a", 5, "", 6},
      {"free play never opens a week", GameMode::FreePlay, "w0a", 0, "w1a", 0},
      {"free play past the end", GameMode::FreePlay, "w5a", 0, "", 0},
  };
  for (const Case& c : cases) {
    // Stored anew for each row, because the previous row's unlock would otherwise carry over.
    GamePrefs().set_int("current-week-unlock", c.unlockedBefore);
    // Only a free start can begin at a chosen id; a story start would take the first song of the
    // current week. The mode under test is therefore set afterwards, directly on the field.
    flow->StartGame(GameMode::FreePlay, c.from);
    flow->gameMode = c.mode;
    const int before = flow->currentSongId;
    const auto next = flow->NextSong();
    EXPECT_EQ(next ? next->id : "", c.next) << c.what;
    // At the end of the list NextSong returns null and leaves the index on the last song.
    EXPECT_EQ(flow->currentSongId, next ? before + 1 : before) << c.what;
    EXPECT_EQ(unlockedWeek(), c.unlockedAfter) << c.what;
  }
}

TEST_F(LevelControllerTest, PreviousSongStopsAtTheStart) {
  flow->StartGame(GameMode::FreePlay, "w1a");
  EXPECT_EQ(flow->PreviousSong()->id, "w0a");
  // The first call went from index 1 to 0; this one finds nothing before it, returns null and must
  // not move to -1.
  EXPECT_EQ(flow->PreviousSong(), nullptr);
  EXPECT_EQ(flow->currentSongId, 0);
}

/* SCORES */

TEST_F(LevelControllerTest, ScoresAddUpPerRunAndPerWeekAndAreOfferedAsBestScores) {
  flow->StartGame(GameMode::FreePlay, "w1a");
  flow->AddScore(100);
  flow->NextSong();
  flow->AddScore(200);
  // w1a and w1b share week 1, so 100 + 200 is offered as one week total.
  EXPECT_EQ(best("week-1"), 300);
  flow->NextSong();
  // The first score in w2a belongs to another week, so the week total starts again at 50 while the
  // run total goes on to 350.
  flow->AddScore(50);
  EXPECT_EQ(flow->currentScore, 350);
  EXPECT_EQ(flow->weekScore, 50);
  EXPECT_EQ(flow->scoredWeek, 2);
  EXPECT_EQ(best("week-1"), 300);
  EXPECT_EQ(best("week-2"), 50);
  // The run total is stored under this key although the run was started in free play.
  EXPECT_EQ(best("mode-story"), 350);
  EXPECT_EQ(best("w1a"), 100);
  EXPECT_EQ(best("w1b"), 200);
  EXPECT_EQ(best("w2a"), 50);

  // A weaker run keeps the stored bests; the totals start again with the next start.
  flow->StartGame(GameMode::FreePlay, "w1a");
  // The new run offers 10 against the stored 300 and 100. Had the totals not been cleared by the
  // start, the run total would read 360.
  flow->AddScore(10);
  EXPECT_EQ(best("week-1"), 300);
  EXPECT_EQ(best("w1a"), 100);
  EXPECT_EQ(flow->currentScore, 10);
}

/* INSTANCE, HOOKS AND DEBUG COMMANDS */

TEST_F(LevelControllerTest, OneLevelFlowLivesAcrossScenesAndIsTheLiveLevelFlow) {
  EXPECT_EQ(LevelController::ins.get(), flow);
  engine::Node* copy = engine::create_node("Copy");
  copy->add_component<LevelController>();
  // The copy is looked up only after a frame has passed, by which time its whole node must be
  // gone, not just its component.
  eng.frame(1.0f / 60);
  EXPECT_EQ(LevelController::ins.get(), flow);
  EXPECT_EQ(eng.tree().find_root("Copy"), nullptr);
  EXPECT_TRUE(flow->node()->kept_across_loads());

  // Asserted rather than expected, because the live flow is dereferenced below.
  ASSERT_EQ(ILevelFlow::Live(), static_cast<ILevelFlow*>(flow)) << "the copy left the live level flow in place";
  DebugList::SwapCharacter();
  EXPECT_TRUE(flow->isSwapCharacter);
  EXPECT_TRUE(ILevelFlow::Live()->IsSwapCharacter());
  engine::destroy(flow->node());
  // Once the controller is destroyed, the live pointer must read null and not dangle.
  eng.frame(1.0f / 60);
  EXPECT_EQ(ILevelFlow::Live(), nullptr);
}

TEST_F(LevelControllerTest, DebugSwapAndNoDeathReachTheHubsRound) {
  auto* hub = engine::create_node("Hub")->add_component<GameHub>();
  hub->songData = flow->songData;
  auto* round = engine::create_node("Round")->add_component<GameController>();
  hub->gameController = engine::Handle<GameController>(round);
  engine::Node* stage = engine::create_node("Stage");
  auto* map = stage->add_component<MapData>();
  round->mapData = engine::Handle<MapData>(map);
  auto singer = [&](const char* name) {
    engine::Node* n = engine::create_node(name, stage);
    n->add_component<engine::SpriteRenderer>();
    return n->add_component<Character>();
  };
  Character* player = singer("player");
  Character* opponent = singer("opponent");
  map->myPlayer = player;
  map->opPlayer = opponent;
  eng.frame(1.0f / 60);

  DebugList::SwapCharacter();
  EXPECT_TRUE(flow->isSwapCharacter);
  EXPECT_EQ(map->myPlayer.get(), opponent) << "the hub's round map swapped its singers";

  // 0 switches the protection on and -1 switches it off. The flag is static, so leaving it on
  // would reach later rounds in the same process.
  DebugList::NotDie(0);
  EXPECT_TRUE(GameController::notDie) << "the round reads the debug list's switch itself";
  DebugList::NotDie(-1);
  EXPECT_FALSE(GameController::notDie);
}

TEST_F(LevelControllerTest, DebugCommandsAreRegisteredWithTheirDescriptions) {
  const std::vector<std::string> lines = eng.console().describe();
  // Whole lines are compared, so the name, the argument type and the description must all match;
  // nl takes no argument and shows no type.
  for (const char* line :
       {"cl (int): Change level", "nl: Next level", "cw (int): Change week", "cli (text): Change level id"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  }
}

TEST_F(LevelControllerTest, DebugCommandsMoveTheSongAndReloadTheRound) {
  CountingAudio* audio = withRound();
  flow->StartGame(GameMode::StoryMode, "");
  flow->AddScore(30);
  LogCapture log;  // the reload's scene change may log when the test has no "Game" scene
  struct Step {
    const char* line;
    const char* song;
    int reloads;
  };
  // Each command starts where the last one ended: index 3 is w2a, the next is w2b, week 1 opens at
  // its first song w1a, and the last goes by id. Every step adds exactly one reload.
  const std::vector<Step> steps = {{"cl 3", "w2a", 1}, {"nl", "w2b", 2}, {"cw 1", "w1a", 3}, {"cli w5a", "w5a", 4}};
  for (const Step& s : steps) {
    EXPECT_TRUE(eng.console().execute(s.line)) << s.line;
    EXPECT_EQ(currentId(), s.song) << s.line;
    EXPECT_EQ(audio->stops, s.reloads) << s.line;
  }
  EXPECT_EQ(flow->gameMode, GameMode::StoryMode) << "the commands leave the choice alone";
  // Unlike a start, the commands move only the song: it now lies in week 5 while the current week
  // stays 0 and the 30 points are kept.
  EXPECT_EQ(flow->currentWeek, 0);
  EXPECT_EQ(flow->currentScore, 30);
}

TEST_F(LevelControllerTest, DebugCommandsRefuseWhatNamesNoSong) {
  CountingAudio* audio = withRound();
  flow->StartGame(GameMode::FreePlay, "w2a");
  struct Step {
    const char* line;
    int index;  ///< the index afterwards
    const char* error;
  };
  // The steps build on each other, so their order matters. Valid indices are 0 to 6, so 7 and -1
  // are refused and week 4 is empty. An unknown id falls back to index 0 but does not reload.
  // After "cl 6" the last song is current, so "nl" asks for 7.
  const std::vector<Step> steps = {{"cl 7", 3, "cannot change to level 7"},
                                   {"cl -1", 3, "cannot change to level -1"},
                                   {"cw 4", 3, "cannot change to week 4"},
                                   {"cli nothing", 0, "Can not find level id nothing"},
                                   {"cl 6", 6, nullptr},
                                   {"nl", 6, "cannot change to level 7"}};
  int reloads = 0;
  for (const Step& s : steps) {
    // A fresh capture per step, so an earlier step's error cannot satisfy a later check.
    LogCapture log;
    eng.console().execute(s.line);
    // Only a step without an expected error may reload the round.
    if (!s.error) ++reloads;
    EXPECT_EQ(flow->currentSongId, s.index) << s.line;
    if (s.error) {
      EXPECT_TRUE(log.has(LogLevel::ERROR, s.error)) << s.line;
    }
    EXPECT_EQ(audio->stops, reloads) << s.line;
  }
}

}  // namespace
