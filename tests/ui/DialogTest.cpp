/*
 * Plays dialogue texts through the real dialogue box and checks typing, taps, speaker pictures,
 * malformed input and the end callback. Each fixture test writes its text into a temporary assets
 * folder, loads it by a path without the extension, then alternates simulated frames with taps. A
 * tap on a line still being typed completes it, and a tap on a complete line moves on, but on the
 * last line any tap ends the dialogue. The final test instead reads the story songs' own texts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "characters/Dialog.h"
#include "core/BuiltInSongs.h"
#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "support/temp_data_folder.h"
#include "ui/DialogBox.h"

namespace {

constexpr float DT = 1.0f / 60;
namespace fs = std::filesystem;

// A world with its own resources folder, where each test writes the dialogue texts it plays.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Write opens its file with an ofstream, which does not create folders, so this one has to
    // exist first.
    fs::create_directories(root_ / "assets" / "maps");
    engine_ = std::make_unique<engine::Engine>();
    dialog_ = dialog_box::Build(engine::create_node("Stage"));
  }
  // The engine goes while the temporary folders are still installed. dialog_ points into its scene
  // and must not be used after this.
  void TearDown() override { engine_.reset(); }
  void Write(const std::string& name, const std::string& text) {
    // Binary mode keeps the bytes as given, which the cases on line ends and byte-order marks
    // depend on.
    std::ofstream(root_ / "assets" / "maps" / (name + ".txt"), std::ios::binary) << text;
  }
  // The cast drops a part of a frame and the added one makes up for it, so the run is not shorter
  // than asked: 0.33 s is 19.8 frames and runs as 20.
  void Frames(float seconds) { engine_->step_frames(static_cast<int>(seconds / DT) + 1, DT); }
  // The text without its markup, so tests can compare letters even when the line is coloured.
  std::string Shown() const { return dialog_->dialogText->plain_text(); }
  bool Open() const { return dialog_->node()->active_self(); }

  // The relative name "assets" creates an assets folder inside the temporary one, so the game's
  // own texts are out of reach. This member must stay above root_, which is initialised from it.
  testsupport::TempDataFolder folder_{"dialog", "data", "assets"};
  const fs::path root_ = folder_.root();
  std::unique_ptr<engine::Engine> engine_;
  Dialog* dialog_ = nullptr;
};

const char* THREE = "-rival:One two three\n-juno:Four five\n-rival:Six\n";

TEST_F(DialogTest, ThreeLinesTappedWhileTypingTakeFiveTapsAndWaitingForEachTakesThree) {
  Write("three", THREE);
  dialog_->Load("maps/three");
  EXPECT_TRUE(Open());
  Frames(0.2f);
  EXPECT_TRUE(dialog_->IsTyping());
  const std::vector<std::string> afterEachTap = {"One two three", "", "Four five", "", "<closed>"};
  for (const std::string& want : afterEachTap) {
    dialog_->OnTap();
    if (want == "<closed>") {
      EXPECT_FALSE(Open());
    } else if (want.empty()) {
      EXPECT_TRUE(dialog_->IsTyping());
      Frames(0.1f);  // a letter or two
    } else {
      EXPECT_EQ(Shown(), want);
      EXPECT_FALSE(dialog_->IsTyping());
    }
  }

  dialog_->Load("maps/three");
  int taps = 0;
  // The limit of 10 keeps a dialogue that never closes from hanging the test. Two seconds are
  // plenty for each line: 13 letters at 0.05 s take 0.65 s.
  while (Open() && taps < 10) {
    Frames(2);
    dialog_->OnTap();
    ++taps;
  }
  EXPECT_EQ(taps, 3) << "line 1, line 2, end";
}

TEST_F(DialogTest, TheRivalTagShowsTheOpponentAndAnyOtherTagThePlayer) {
  Write("who", "-rival:a\n-Rival:b\n-juno:c\n");
  dialog_->Load("maps/who");
  EXPECT_TRUE(dialog_->opPlayer->active_self());
  EXPECT_FALSE(dialog_->myPlayer->active_self());
  dialog_->OnTap();
  Frames(0.2f);
  dialog_->OnTap();
  EXPECT_FALSE(dialog_->opPlayer->active_self()) << "the tag is exact, letter case included";
  EXPECT_TRUE(dialog_->myPlayer->active_self());
}

TEST_F(DialogTest, FortyLettersTypeInTwoSecondsAndTagsAreNotTyped) {
  const std::string forty(40, 'x');
  Write("forty", "-rival:" + forty + "\n");
  dialog_->Load("maps/forty");
  EXPECT_FLOAT_EQ(dialog_->TypingDuration(), 2.0f);
  // Two characters but three UTF-16 units, one for the first and two for the second: 3 x 0.05 s =
  // 0.15 s.
  EXPECT_FLOAT_EQ(Dialog::TypingSeconds("\xC4\x90\xF0\x9F\x8E\xB5"), 0.15f) << "a letter past U+FFFF counts twice";

  Write("tags", "-rival:<color=#FF5A8C>" + forty + "</color>\n-juno:next\n");
  dialog_->Load("maps/tags");
  // About 10 of the 40 letters are out by now, so the line is caught halfway.
  Frames(0.5f);
  ASSERT_TRUE(dialog_->IsTyping());
  EXPECT_GT(Shown().size(), 0u);
  EXPECT_LT(Shown().size(), 40u);
  EXPECT_EQ(dialog_->dialogText->text.rfind("<color=#FF5A8C>", 0), 0u) << "the tag comes before the first letter";
  EXPECT_EQ(Shown().find('<'), std::string::npos);
  // Stops after 600 frames, or 10 s, so typing that never ends fails the comparison below instead
  // of hanging.
  for (int i = 0; i < 600 && dialog_->IsTyping(); ++i) engine_->frame(DT);
  EXPECT_EQ(Shown(), forty);
}

TEST_F(DialogTest, AOneLineTextEndsOnTheFirstTapAndRandomTextPlaysExactlyOneLine) {
  Write("one", "-rival:only line");
  dialog_->Load("maps/one");
  dialog_->OnTap();
  EXPECT_FALSE(Open()) << "a tap while the only line types ends it";

  Write("many", THREE);
  // One line is picked from the three when the text loads, so `lines` holds a single entry and the
  // first tap after it closes the box.
  dialog_->isRandomText = true;
  dialog_->Load("maps/many");
  EXPECT_EQ(dialog_->lines.size(), 1u);
  Frames(2);
  dialog_->OnTap();
  EXPECT_FALSE(Open());
}

// What an editor writes and what a slip leaves: none of it may keep the round waiting.
TEST_F(DialogTest, LineEndsEmptyAndMalformedLinesNeverLeaveTheDialogueOpen) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;  // what the box shows, line by line
    // Counts skipped lines only. A text without one usable line adds another warning in the check
    // below, so "junk" gives 2 + 1 = 3.
    int warnings;
  };
  // The first character of a line is dropped whatever it is, and the text starts after the first
  // colon, so "b:c" keeps its second one. A final line end does not open another, empty line: "lf"
  // expects no warning.
  const std::vector<Case> cases = {
      {"lf", "-rival:a\n-juno:b\n", {"a", "b"}, 0},
      {"crlf", "-rival:a\r\n-juno:b\r\n", {"a", "b"}, 0},
      {"nolf", "-rival:a\n-juno:b", {"a", "b"}, 0},
      {"malformed", "-rival:a\nno colon\n\n-\n-juno:b:c\n", {"a", "b:c"}, 3},
      {"bom", "\xEF\xBB\xBFrival:a\n", {"a"}, 0},  // a byte-order mark is the one letter dropped
      {"utf8", "\xC4\x90rival:\xC4\x90\xC3\xAAm\n", {"\xC4\x90\xC3\xAAm"}, 0},  // "Đ" dropped whole
      {"empty", "", {}, 0},
      {"blank", "\n", {}, 1},
      {"junk", "nothing here\n\n", {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.name, c.text);
    // Made anew for each case and before Load, so it counts the warnings of this text alone.
    engine::LogCapture log;
    bool finished = false;
    dialog_->Load(std::string("maps/") + c.name, [&] { finished = true; });
    int warnings = 0;
    for (const engine::LogEntry& e : log.entries())
      warnings += e.tag == "Dialog" && e.level == engine::LogLevel::WARNING;
    EXPECT_EQ(warnings, c.warnings + (c.lines.empty() ? 1 : 0)) << "one per skipped line, and one for no line at all";
    // With no usable line this loop is skipped, and the box must already be closed and the
    // callback run by Load itself.
    for (const std::string& line : c.lines) {
      ASSERT_TRUE(Open());
      // The longest text here has three letters and is typed well within a second, so one tap per
      // line is enough.
      Frames(1);
      EXPECT_EQ(Shown(), line);
      dialog_->OnTap();
    }
    EXPECT_FALSE(Open());
    EXPECT_TRUE(finished);
  }
}

TEST_F(DialogTest, AMissingTextIsLoggedAndEndsAtOnceRunningThisLoadsCallback) {
  engine::LogCapture log;
  int finished = 0;
  // The callback must run even though no line was shown, or whoever waits for the dialogue's end
  // would wait forever.
  dialog_->Load("maps/nothing", [&] { ++finished; });
  EXPECT_FALSE(Open());
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(log.has(engine::LogLevel::ERROR, "Error load text assets maps/nothing"));
}

TEST_F(DialogTest, AReloadStartsOverWithoutTheEarlierCallbackOrLine) {
  Write("three", THREE);
  int first = 0, second = 0;
  dialog_->Load("maps/three", [&] { ++first; });
  Frames(2);
  dialog_->OnTap();  // line 1
  dialog_->Load("maps/three", [&] { ++second; });
  EXPECT_EQ(dialog_->lineIndex, 0);
  Frames(2);
  EXPECT_EQ(Shown(), "One two three");
  dialog_->OnTap();
  dialog_->OnTap();
  dialog_->OnTap();
  Frames(2);
  dialog_->OnTap();
  EXPECT_FALSE(Open());
  EXPECT_EQ(first, 0) << "the first load's callback belongs to a dialogue that was replaced";
  EXPECT_EQ(second, 1);
}

TEST_F(DialogTest, TheIdOfTheSceneReplacesThePathGiven) {
  Write("fixed", "-juno:fixed text\n");
  // "maps/other" is never written, so the text can only come from the id, looked up as maps/fixed.
  dialog_->dialogTextId = "fixed";
  dialog_->Load("maps/other");
  Frames(1);
  EXPECT_EQ(Shown(), "fixed text");
}

// Our own dialogues: every story song has one, and each of its lines plays without a warning.
TEST(StoryDialogues, EverySongOfTheStoryWeeksHasADialogueBetweenBothSingers) {
  engine::Engine eng;
  int songs = 0;
  for (const std::string& id : BuiltInSongs::ids()) {
    if (id == "tutorial") continue;  // the tutorial's week teaches without talk
    ++songs;
    SCOPED_TRACE(id);
    const auto text = engine::files().read_asset_text(Dialog::ResourceFor(id) + ".txt");
    ASSERT_TRUE(text.has_value());
    // Must exist before SplitLines, which warns about each line it skips; a malformed line in a
    // story text fails here.
    engine::LogCapture log;
    const auto lines = Dialog::SplitLines(*text, id);
    EXPECT_EQ(log.count_level(engine::LogLevel::WARNING), 0);
    EXPECT_GE(lines.size(), 3u);
    bool rival = false, player = false;
    // The conditional picks which flag to set: the exact tag "rival" sets one and any other tag
    // the other, the same rule by which the box chooses its picture.
    for (const std::string& line : lines) (Dialog::ParseLine(line).speaker == "rival" ? rival : player) = true;
    EXPECT_TRUE(rival && player);
  }
  // If the list of songs were empty, the loop would check nothing and pass; this lower bound
  // prevents that.
  EXPECT_GE(songs, 6);
}

}  // namespace
