/*
 * Builds the game UI under a canvas and drives it with button clicks and stepped frames, then
 * checks what is shown, which sounds were asked for, and what the round and the level flow hold
 * afterwards. A recorder stands in for the audio component, so sound names can be compared in
 * order. Time is advanced in frames of fixed length, which pins the count-in's half-second steps
 * to within a frame. Tests that need a round or a level flow create it as a component on its own
 * node.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioManager2.h"
#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "gameplay/GameController.h"
#include "gameplay/GameUI.h"
#include "gameplay/LevelController.h"
#include "services/AdsManager.h"

namespace {

constexpr float FRAME = 1.0f / 60;

// Remembers the effects asked for instead of playing them.
class RecordingAudio : public AudioManager2 {
 public:
  // Names in the order they were asked for, repeats included; the folder argument is dropped, so a
  // wrong folder would not fail a test.
  std::vector<std::string> played;
  void PlaySFX(const std::string& name, const std::string& /*folder*/) override { played.push_back(name); }
};

// The engine is a member, so it already exists when SetUp creates nodes. The raw pointers refer to
// components on those nodes and are good only for the length of one test.
struct GameUITest : ::testing::Test {
  void SetUp() override {
    GamePrefs().open_memory();
    AudioManager2::ResetForTests();
    // Without an ads manager no advert can be offered, which is the state the revival test depends
    // on.
    AdsManager::ins.reset();
    {
      engine::LogCapture quiet;  // no audio device: the music channel says it stays silent
      audio = engine::create_node("Audio")->add_component<RecordingAudio>();
    }
    engine::Node* canvas = engine::create_node("Canvas");
    canvas->make_rect_transform();
    canvas->add_component<engine::Canvas>();
    ui = BuildGameUI(canvas);
  }
  void TearDown() override { GamePrefs().open_memory(); }

  // Which count-in elements are shown, by position: "0100".
  std::string shownSteps() const {
    // One character per entry of listCountDown, in list order, so the leftmost digit is entry 0.
    std::string out;
    for (const auto& step : ui->listCountDown) out += step->active_self() ? '1' : '0';
    return out;
  }

  engine::Engine eng;
  RecordingAudio* audio = nullptr;
  GameUI* ui = nullptr;
};

// The elements light from the last entry to the first, one at a time: "0001" is entry 3 at 0.5 s
// and "1000" is entry 0 at 2.0 s. The fifth step, at 2.5 s, shows no element, hides the whole
// count-in and still plays a sound, hence five sounds for four elements.
TEST_F(GameUITest, CountInShowsFiveStepsHalfASecondApartWithTheirSounds) {
  ui->StartGameCount();
  EXPECT_TRUE(ui->gStartGameCountDown->active_self());
  struct Step {
    std::string shown;
    size_t sounds;
  };
  // Frame 30 of 60 per second is 0.5 s: the first step lands on it.
  const std::vector<Step> steps = {{"0001", 1}, {"0010", 2}, {"0100", 3}, {"1000", 4}, {"0000", 5}};
  eng.step_frames(29, FRAME);
  EXPECT_TRUE(audio->played.empty());
  EXPECT_EQ(shownSteps(), "0000");
  for (size_t i = 0; i < steps.size(); ++i) {
    // The first pass goes from frame 29 to 31, one frame beyond the due time, so float rounding in
    // the summed frame times cannot decide the result. Later passes keep that margin by adding 30
    // frames each.
    eng.step_frames(i == 0 ? 2 : 30, FRAME);
    EXPECT_EQ(shownSteps(), steps[i].shown) << "step " << i + 1;
    EXPECT_EQ(audio->played.size(), steps[i].sounds) << "step " << i + 1;
    EXPECT_EQ(ui->gStartGameCountDown->active_self(), i + 1 < steps.size()) << "step " << i + 1;
  }
  EXPECT_EQ(audio->played, (std::vector<std::string>{"count1", "count2", "count3", "count4", "count5"}));
  // Another second passes to show that no sixth step follows.
  eng.step_frames(60, FRAME);
  EXPECT_EQ(audio->played.size(), 5u);
}

// 45 frames are 0.75 s, so just "count1" has played when the second start comes. If the first run
// went on, its next step would add a stray "count2" among the later names. The 200 frames after
// it, about 3.3 s, outlast the 2.5 s of a full count-in.
TEST_F(GameUITest, ARestartedCountInReplacesTheOneRunningAndFewerElementsStillSoundFive) {
  ui->listCountDown.resize(2);
  ui->StartGameCount();
  eng.step_frames(45, FRAME);  // one step done
  ui->StartGameCount();
  eng.step_frames(200, FRAME);
  EXPECT_EQ(audio->played, (std::vector<std::string>{"count1", "count1", "count2", "count3", "count4", "count5"}));
  EXPECT_FALSE(ui->gStartGameCountDown->active_self());
}

TEST_F(GameUITest, EveryCountInStepFitsTheWidthOfItsBox) {
  ASSERT_EQ(ui->listCountDown.size(), 4u);
  for (const auto& step : ui->listCountDown) {
    const engine::Text* text = step->get_component<engine::Text>();
    ASSERT_NE(text, nullptr);
    // Measured with the element's own font size and weight, since either one changes the width.
    const float width = engine::text_measurer().line_width(text->text, text->font_size, text->bold);
    EXPECT_LE(width, step->rect_transform()->size_delta.x) << text->text;
  }
}

// Scores are grouped by thousands, and accuracy has at most two decimals with trailing zeros
// dropped: 66.5 stays "66.5%" and 100 becomes "100%".
TEST_F(GameUITest, ScoreLineFormat) {
  EXPECT_EQ(GameUI::FormatScoreInfo("Lio Vant", "Neon Tide", 1234567, 3, 98.25f),
            "Lio Vant | Neon Tide\n Score:1,234,567 | Misses:3 | Accuracy:98.25%");
  EXPECT_EQ(GameUI::FormatScoreInfo("a", "b", 0, 0, 100.0f), "a | b\n Score:0 | Misses:0 | Accuracy:100%");
  EXPECT_EQ(GameUI::FormatScoreInfo("a", "b", 12, 1, 66.66f), "a | b\n Score:12 | Misses:1 | Accuracy:66.66%");
  EXPECT_EQ(GameUI::FormatScoreInfo("a", "b", 12, 1, 66.5f), "a | b\n Score:12 | Misses:1 | Accuracy:66.5%");
}

// The line shows the run's earlier points plus the round's: 1500 + 250 = 1,750. Accuracy is the
// share of passed boxes that were not missed, so one miss in 4 gives 75%, as do 2 in 8 further
// down.
TEST_F(GameUITest, ScoreLineAddsTheRoundToTheLevelFlowTotal) {
  auto* flow = engine::create_node("LevelController")->add_component<LevelController>();
  flow->songData = std::make_shared<SongData>();
  flow->songData->addSong("Neon Tide", "", "Lio Vant", "neon_tide");
  flow->currentScore = 1500;
  auto* round = engine::create_node("Round")->add_component<GameController>();
  round->gameUI = engine::Handle<GameUI>(ui);
  round->numbers.score = 250;
  round->numbers.passedBoxCount = 4;
  round->MissTap(1);  // the round rewrites the line with each miss
  EXPECT_EQ(ui->textInfo->text, "Lio Vant | Neon Tide\n Score:1,750 | Misses:1 | Accuracy:75%");
  // The line shows what it is given: the record, the run's points before it and the song.
  const RoundNumbers numbers{.score = 12, .missCount = 2, .passedBoxCount = 8};
  ui->UpdateScoreInfo(numbers, 100, flow->GetCurrentSong().get());
  EXPECT_EQ(ui->textInfo->text, "Lio Vant | Neon Tide\n Score:112 | Misses:2 | Accuracy:75%");
  // With no song both names are empty, but the separators and the numbers are still written.
  ui->UpdateScoreInfo(numbers, 0, nullptr);
  EXPECT_EQ(ui->textInfo->text, " | \n Score:12 | Misses:2 | Accuracy:75%");
}

TEST_F(GameUITest, ARevivalWithoutAnAdvertEndsTheRoundOnce) {
  auto* flow = engine::create_node("LevelController")->add_component<LevelController>();
  flow->songData = std::make_shared<SongData>();
  flow->songData->addSong("Neon Tide", "", "Lio Vant", "neon_tide");
  auto* round = engine::create_node("Round")->add_component<GameController>();
  engine::Node* gameOver = engine::create_node("GameOver");
  // Hidden first, so that finding it active later proves the click opened it.
  gameOver->set_active(false);
  round->gGameOver = engine::Handle<engine::Node>(gameOver);
  round->numbers.score = 40;
  round->gameState = GameState::GAME_OVER;
  ui->ShowReplayScreen();
  EXPECT_TRUE(ui->gReplayScreen->active_self());
  engine::Node* revive = ui->gReplayScreen->find("Panel/RevivalButton");
  ASSERT_NE(revive, nullptr);
  engine::LogCapture log;
  revive->get_component<engine::Button>()->click();
  // The second click is the point of the test: a second hand-over would make currentScore 80
  // instead of 40.
  revive->get_component<engine::Button>()->click();
  EXPECT_TRUE(gameOver->active_self()) << "no advert: the round is over, as after a refusal";
  EXPECT_EQ(flow->currentScore, 40) << "the round's score was handed over once";
  EXPECT_TRUE(log.has(engine::LogLevel::INFO, "No video available"));
}

TEST_F(GameUITest, PauseScreenShowsAndHidesAroundThePause) {
  auto* round = engine::create_node("Round")->add_component<GameController>();
  round->gameState = GameState::PLAYING;
  engine::Node* pause = ui->node()->find("PauseButton");
  ASSERT_NE(pause, nullptr);
  pause->get_component<engine::Button>()->click();
  EXPECT_TRUE(ui->gPauseScreen->active_self());
  EXPECT_EQ(round->gameState, GameState::PAUSE);
  ui->gPauseScreen->find("Panel/ResumeButton")->get_component<engine::Button>()->click();
  EXPECT_FALSE(ui->gPauseScreen->active_self());
  // Asserts only that the pause is over, not which state the round resumes in.
  EXPECT_NE(round->gameState, GameState::PAUSE);
}

TEST_F(GameUITest, ThePauseScreensButtonsClickWithTheirEffectsAndItsTitleIsItsName) {
  engine::LogCapture quiet;  // no round here: the handlers say so
  engine::Button* pause = ui->node()->find("PauseButton")->get_component<engine::Button>();
  eng.step_frames(1, FRAME);
  pause->click();
  eng.step_frames(1, FRAME);
  engine::Node* screen = ui->gPauseScreen.get();
  ASSERT_TRUE(screen->active_self());
  // The node's name serves both as the path to find it and as the text it displays, so renaming
  // the node changes what the player reads.
  engine::Node* title = screen->find("Panel/Tạm dừng");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->get_component<engine::Text>()->text, "Tạm dừng") << "filled from its object's name";
  screen->find("Panel/ResumeButton")->get_component<engine::Button>()->click();
  // Resume may have hidden the screen, so it is shown again to click Exit on an active screen.
  screen->set_active(true);
  screen->find("Panel/ExitButton")->get_component<engine::Button>()->click();
  EXPECT_EQ(audio->played, (std::vector<std::string>{"se_bt", "se_bt_ok", "se_bt_cancel"}));
}

}  // namespace
