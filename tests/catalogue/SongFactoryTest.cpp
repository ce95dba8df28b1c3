/*
 * Checks how entries of the online song list and server records, given as parsed JSON, become Song
 * objects, and when they are refused with a null result. A server record also picks up the unlock
 * state stored through GameStatic.
 */
#include <gtest/gtest.h>

#include "catalogue/SongFactory.h"
#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "engine/log/log.h"

using engine::LogCapture;
using engine::LogLevel;
using nlohmann::json;

namespace {

// Opens GamePrefs in memory before and after a test, so the tests work on memory and not on a
// stored file.
class SongFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override { GamePrefs().open_memory(); }
  void TearDown() override { GamePrefs().open_memory(); }
};

TEST_F(SongFactoryTest, OnlineListEntryFillsItsFieldsAndDefaults) {
  const auto full = SongFactory::fromOnlineListEntry(json::parse(R"({
      "youtube_id": "dQw4w9WgXcQ", "songName": "Ánh Nắng", "singer": "Mai Thu", "start_time": 12.5,
      "end_time": 40, "cost": 2, "has_song_data": true, "extra": "ignored"})"));
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->id, "dQw4w9WgXcQ");
  // An online entry leaves fileId empty, while a server record puts its id there as well.
  EXPECT_EQ(full->fileId, "");
  EXPECT_EQ(full->songName, "Ánh Nắng");
  // Holds the spelling without accents, while songName keeps them.
  EXPECT_EQ(full->songNameUnicode, "Anh Nang");
  EXPECT_EQ(full->singer, "Mai Thu");
  EXPECT_FLOAT_EQ(full->timeStart, 12.5f);
  EXPECT_FLOAT_EQ(full->timeEnd, 40.0f);
  EXPECT_EQ(full->costAds, 2);
  EXPECT_TRUE(full->hasSongData);
  EXPECT_TRUE(full->IsOnline && full->hasVocal);
  EXPECT_FALSE(full->unlock);

  // Nulls, wrong JSON types and missing members all read as missing.
  const auto sparse = SongFactory::fromOnlineListEntry(
      json::parse(R"({"youtube_id": "abc", "songName": null, "singer": 5, "start_time": "1", "cost": 1.5,
                      "end_time": 1e300})"));
  // A usable id is enough for a Song. The string "1" is not converted to a number, a cost of 1.5
  // is not cut to 1, and 1e300 is far beyond the float range of about 3.4e38, so they all end as
  // 0.
  ASSERT_NE(sparse, nullptr);
  EXPECT_EQ(sparse->songName, "");
  EXPECT_EQ(sparse->singer, "");
  EXPECT_FLOAT_EQ(sparse->timeStart, 0.0f);
  EXPECT_FLOAT_EQ(sparse->timeEnd, 0.0f);
  EXPECT_EQ(sparse->costAds, 0);
  EXPECT_FALSE(sparse->hasSongData);
}

TEST_F(SongFactoryTest, ServerRecordTakesTheStoredUnlockState) {
  // Has to be stored before the record is built; srv_2 below has no stored status and stays
  // locked.
  GameStatic::setSongStatus("srv_1", 1);
  const auto song = SongFactory::fromServerRecord(
      "srv_1",
      json::parse(R"({"song_id": "srv_1", "song_name": "Tên", "singer_name": "Người Hát", "is_online_song": true})"));
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(song->id, "srv_1");
  EXPECT_EQ(song->fileId, "srv_1");
  EXPECT_EQ(song->songName, "Tên");
  EXPECT_EQ(song->singerUnicode, "Nguoi Hat");
  EXPECT_TRUE(song->unlock);
  EXPECT_TRUE(song->IsOnline);
  EXPECT_FALSE(song->hasSongData);
  EXPECT_TRUE(song->hasVocal);

  // An empty object will do, since the id is passed separately.
  const auto plain = SongFactory::fromServerRecord("srv_2", json::object());
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->unlock || plain->IsOnline || plain->hasSongData);
}

TEST_F(SongFactoryTest, RecordsWithUnsafeIdsOrNoObjectAreRefused) {
  LogCapture capture;
  EXPECT_EQ(SongFactory::fromServerRecord("../../secrets", json::object()), nullptr);
  EXPECT_EQ(SongFactory::fromServerRecord("ok_id", json::array()), nullptr);
  EXPECT_EQ(SongFactory::fromOnlineListEntry(json::parse(R"({"youtube_id": "a/b"})")), nullptr);
  EXPECT_EQ(SongFactory::fromOnlineListEntry(json::parse(R"({"songName": "no id"})")), nullptr);
  EXPECT_EQ(SongFactory::fromOnlineListEntry(json::parse("[]")), nullptr);
  // Each of the five refusals logs one error as well as returning null.
  EXPECT_EQ(capture.count_level(LogLevel::ERROR), 5);
}

}  // namespace
