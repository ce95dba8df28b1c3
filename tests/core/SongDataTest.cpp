/*
 * Adds two songs to a SongData and checks their order and default flags, then that a copied list
 * holds the same records: a rename through one shows in the other, while clearing empties just the
 * original.
 */
#include <gtest/gtest.h>

#include "core/SongData.h"

namespace {

TEST(SongDataTest, AddsSharedRecordsInOrder) {
  SongData data;
  data.addSong("Name", "file", "Singer", "id1");
  data.addSong("Two", "", "S2", "id2");
  ASSERT_EQ(data.listSong.size(), 2u);
  const Song& first = *data.listSong[0];
  EXPECT_EQ(first.id, "id1");
  EXPECT_EQ(first.fileId, "file");
  EXPECT_EQ(first.songName, "Name");
  EXPECT_EQ(first.singer, "Singer");
  EXPECT_FALSE(first.unlock || first.IsOnline);
  EXPECT_TRUE(first.hasSongData && first.hasVocal);
  const SongList shared = data.listSong;
  data.listSong[1]->songName = "Changed";
  EXPECT_EQ(shared[1]->songName, "Changed");
  data.clearSongs();
  EXPECT_TRUE(data.listSong.empty());
  EXPECT_EQ(shared.size(), 2u);
}

}  // namespace
