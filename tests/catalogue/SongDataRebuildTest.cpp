/*
 * Builds small song catalogues in memory to check how a rebuilt catalogue is compared with the
 * authored one and takes fields over from it, and that the text written for a catalogue parses
 * back to equal fields. The comparison goes by position in listSong while authored fields are
 * carried over by id, so a changed order is reported but does not lose hasVocal or week.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/SongDataAsset.h"
#include "catalogue/SongDataRebuild.h"
#include "core/SongData.h"

namespace {

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\n";
  return out;
}

}  // namespace

TEST(SongDataRebuildTest, OrderIdsAndFlagsAreComparedAndNewIdsKeepTheDefaults) {
  SongData asset;
  asset.addSong("One", "one", "A", "one");
  asset.addSong("Two", "", "B", "two");
  asset.listSong[1]->hasVocal = false;
  asset.listSong[1]->week = 3;
  // The same two songs in swapped order plus a third, so ids disagree at positions 1 and 2 and
  // position 3 has no partner. Where the ids differ, just that is reported, not the other fields.
  SongData rebuilt;
  rebuilt.addSong("Two", "two", "B", "two");
  rebuilt.addSong("One", "one", "A", "one");
  rebuilt.addSong("Three", "three", "C", "three");
  EXPECT_EQ(joined(SongDataRebuild::Differences(asset, rebuilt)),
            "song 1: id \"one\" in the catalogue, \"two\" in the rebuild\n"
            "song 2: id \"two\" in the catalogue, \"one\" in the rebuild\n"
            "song 3: id (none) in the catalogue, \"three\" in the rebuild\n");
  // A file id left empty names the same files as one equal to the id.
  SongData same;
  same.addSong("One", "one", "A", "one");
  same.addSong("Two", "two", "B", "two");
  // The second song in asset still has hasVocal false and week 3, so the empty result also shows
  // that these two fields are not compared.
  EXPECT_EQ(joined(SongDataRebuild::Differences(asset, same)), "");
  asset.listSong[0]->IsOnline = true;
  EXPECT_EQ(joined(SongDataRebuild::Differences(asset, same)),
            "one: isOnline true in the catalogue, false in the rebuild\n");

  // Returns the ids that asset lacks.
  EXPECT_EQ(SongDataRebuild::KeepAuthoredFields(rebuilt, asset), std::vector<std::string>{"three"});
  EXPECT_FALSE(rebuilt.listSong[0]->hasVocal);
  EXPECT_EQ(rebuilt.listSong[0]->week, 3);
  EXPECT_TRUE(rebuilt.listSong[2]->hasVocal);
  EXPECT_EQ(rebuilt.listSong[2]->week, 1);
}

TEST(SongDataAssetWriteTest, TheWrittenFormReadsBackAsTheSameCatalogue) {
  SongData data;
  // Quotes and accented letters in the title have to survive the round trip.
  data.addSong("Bài hát \"một\"", "own_file", "Ca sĩ", "one");
  Song& song = *data.listSong[0];
  // Compared exactly below, so the written digits must parse back to the same float.
  song.speedMultipleEasy = 0.85f;
  song.speedMultiple = 2.0f;
  song.timeEnd = 12.5f;
  song.costAds = 3;
  song.myCharacterIcon = "Pictures/characters/player_icon.png";
  const auto back = SongDataAsset::parse(SongDataAsset::write(data), "written");
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->listSong.size(), 1u);
  const Song& read = *back->listSong[0];
  EXPECT_EQ(read.songName, song.songName);
  EXPECT_EQ(read.singer, song.singer);
  EXPECT_EQ(read.fileId, "own_file");
  EXPECT_EQ(read.speedMultipleEasy, 0.85f);
  EXPECT_EQ(read.speedMultiple, 2.0f);
  EXPECT_EQ(read.timeEnd, 12.5f);
  EXPECT_EQ(read.costAds, 3);
  EXPECT_EQ(read.hasVocal, song.hasVocal);
  EXPECT_EQ(read.myCharacterIcon, song.myCharacterIcon);
  EXPECT_EQ(SongDataAsset::write(SongData{}), "{\n  \"songs\": []\n}\n");
}
