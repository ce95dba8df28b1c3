// Storing the backend's all-songs answer: in one piece whatever the moment of a kill, reported
// once and never retried when the disk is full, refused past its cap, and spread over frames.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "engine/log/log.h"
#include "remote/GSHelper.h"
#include "support/remote_world.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// An answer of `count` server songs (ids s0, s1, ...), each record marked with `generation` and
// padded to about `recordBytes`, plus the tutorial, which is built in.
std::string answerOf(int count, int generation, std::size_t recordBytes = 160) {
  std::string text = "{\"new_version\":" + std::to_string(generation) + ",\"list_songs\":[";
  const std::string pad(recordBytes > 120 ? recordBytes - 120 : 0, 'x');
  for (int i = 0; i < count; ++i) {
    text += "{\"song_id\":\"s" + std::to_string(i) + "\",\"song_name\":\"Song " + std::to_string(i) +
            "\",\"singer_name\":\"" + pad + "\",\"generation\":" + std::to_string(generation) + "},";
  }
  text += "{\"song_id\":\"tutorial\",\"generation\":" + std::to_string(generation) + "}],\"list_ids\":[]}";
  return text;
}

// The generation every stored record and both lists belong to; nullopt when they disagree (a
// mix of two answers), -1 when nothing is stored.
std::optional<int> storedGeneration(int count) {
  const auto all = GameStatic::GetListAllSongsFromServer();
  const auto fresh = GameStatic::GetListNewSongsFromServer();
  int generation = -1;
  bool any = false;
  for (int i = 0; i < count; ++i) {
    const auto record = GameStatic::getSongInfo("s" + std::to_string(i));
    const int g = record ? record->value("generation", -2) : -1;
    if (i > 0 && g != generation) return std::nullopt;
    generation = g;
    any = any || record.has_value();
  }
  if (!any) return (all || fresh) ? std::nullopt : std::optional(-1);
  // The lists name the count songs of that answer (and the new list all but the tutorial).
  if (!all || !fresh || all->size() != static_cast<std::size_t>(count + 1) ||
      fresh->size() != static_cast<std::size_t>(count))
    return std::nullopt;
  const auto tutorial = GameStatic::getSongInfo("tutorial");
  if (!tutorial || tutorial->value("generation", -2) != generation) return std::nullopt;
  return generation;
}

class AllSongsStoreTest : public ::testing::Test {
 protected:
  RemoteWorld world_;
};

TEST_F(AllSongsStoreTest, AKillWhileTheAnswerIsStoredLeavesTheOldRecordsAndListsOrTheNewOnes) {
  constexpr int SONGS = 600;
  ASSERT_TRUE(GSHelper::StoreAllSongData("{}", answerOf(SONGS, 0)));
  const std::string store = world_.data("prefs.db");
  std::srand(11);
  for (int round = 0; round < 30; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      openGamePrefs(store);
      engine::set_log_sink([](LogLevel, std::string_view, std::string_view) {});
      for (int generation = 1;; ++generation) GSHelper::StoreAllSongData("{}", answerOf(SONGS, generation));
    }
    ::usleep(static_cast<useconds_t>(5000 + std::rand() % 60000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    openGamePrefs(store);
    const auto generation = storedGeneration(SONGS);
    ASSERT_TRUE(generation.has_value()) << "a mix of two answers after kill " << round;
    ASSERT_GE(*generation, 0) << "the old answer was lost after kill " << round;
  }
}

// Runs body in a child whose files cannot grow past `limit` bytes (as on a full disk), and
// answers its exit code.
int runWithFileSizeLimit(rlim_t limit, const std::function<int()>& body) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
    struct rlimit rl {};
    ::getrlimit(RLIMIT_FSIZE, &rl);
    rl.rlim_cur = limit;
    if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) _exit(90);
    _exit(body());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -2;
  return WEXITSTATUS(status);
}

TEST_F(AllSongsStoreTest, ADiskTooFullForTheAnswerSaysSoOnceAndKeepsEveryScore) {
  constexpr int SONGS = 3000;  // about 1.5 MB of records, three times what the disk can take
  ASSERT_TRUE(GameStatic::saveHighScore("tutorial", 100));
  const std::string store = world_.data("prefs.db");
  const int code = runWithFileSizeLimit(512 * 1024, [&] {
    openGamePrefs(store);
    LogCapture capture;
    GameStatic::addDiamond(5);  // progress saved before the answer comes
    if (GSHelper::StoreAllSongData("{}", answerOf(SONGS, 1, 500))) return 1;
    // One line says the answer was not stored (and one why), not one per song.
    if (capture.count_level(LogLevel::ERROR) > 2) return 2;
    // A best score after it is stored at once, alone: the records are not tried again.
    if (!GameStatic::saveHighScore("tutorial", 200)) return 3;
    if (capture.count_level(LogLevel::ERROR) > 2) return 4;
    GameStatic::setSongStatus("tutorial", 1);
    if (capture.count_level(LogLevel::ERROR) > 2) return 5;
    return 0;
  });
  ASSERT_EQ(code, 0);
  openGamePrefs(store);
  EXPECT_EQ(GameStatic::getHighScore("tutorial"), 200);
  EXPECT_EQ(GameStatic::getNumDiamond(), 5);
  EXPECT_TRUE(GameStatic::isSongUnlock("tutorial"));
  EXPECT_FALSE(GameStatic::getSongInfo("s0").has_value());
  EXPECT_FALSE(GameStatic::GetListAllSongsFromServer().has_value());
}

TEST_F(AllSongsStoreTest, AnAnswerPastItsCapIsRefusedWithALogLineAndTheOldOneStays) {
  ASSERT_TRUE(GSHelper::StoreAllSongData("{}", answerOf(3, 4)));
  // Entries as short as an answer can make them, so the cap on count is what refuses it.
  std::string text = "{\"list_songs\":[";
  for (std::size_t i = 0; i <= GSHelper::MAX_SONGS_IN_ANSWER; ++i) text += "{},";
  text.back() = ']';
  text += "}";
  LogCapture capture;
  EXPECT_FALSE(GSHelper::StoreAllSongData("{}", text));
  EXPECT_TRUE(capture.has(LogLevel::ERROR, "more than the " + std::to_string(GSHelper::MAX_SONGS_IN_ANSWER)));
  EXPECT_EQ(storedGeneration(3), 4);
}

TEST_F(AllSongsStoreTest, TheAnswerIsStoredOverFramesAndAQuitMeanwhileKeepsTheOldOne) {
  // A fixed share a frame, so the frames it takes do not depend on the machine.
  GSHelper::SetStoreBudgetPerFrame(std::chrono::microseconds(0));
  constexpr int SONGS = 3 * static_cast<int>(engine::Prefs::BULK_CLOCK_ROWS);
  ASSERT_TRUE(GSHelper::StoreAllSongData("{}", answerOf(SONGS, 1)));

  // The answer is read away from the frames, then stored a share a frame; a score saved in
  // between is kept.
  std::optional<bool> stored;
  GSHelper::StoreAllSongDataInBackground("{}", answerOf(SONGS, 2), [&](bool ok) { stored = ok; });
  int framesStoring = 0;
  ASSERT_TRUE(world_.stepUntil([&] {
    if (GamePrefs().bulk_running() && ++framesStoring == 1) {
      EXPECT_TRUE(GameStatic::saveHighScore("tutorial", 300));
    }
    return stored.has_value();
  }));
  EXPECT_TRUE(*stored);
  EXPECT_GE(framesStoring, 3);
  world_.restart();
  EXPECT_EQ(storedGeneration(SONGS), 2);
  EXPECT_EQ(GameStatic::getHighScore("tutorial"), 300);

  // The game quits while a third answer is being stored: nothing of it is kept.
  stored.reset();
  GSHelper::StoreAllSongDataInBackground("{}", answerOf(SONGS, 3), [&](bool ok) { stored = ok; });
  ASSERT_TRUE(world_.stepUntil([] { return GamePrefs().bulk_running(); }));
  world_.restart();
  EXPECT_FALSE(GamePrefs().bulk_running());
  EXPECT_EQ(storedGeneration(SONGS), 2);
  EXPECT_TRUE(GameStatic::saveHighScore("tutorial", 400));
  world_.restart();
  EXPECT_EQ(GameStatic::getHighScore("tutorial"), 400);
  GSHelper::SetStoreBudgetPerFrame(GSHelper::STORE_BUDGET_PER_FRAME);
}

}  // namespace
