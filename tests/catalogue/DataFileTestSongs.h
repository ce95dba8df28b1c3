/*
 * Supplies the .dat tests with a song that has recognisable values in its fields and a check that
 * two songs match, so the codec and store tests judge a round trip alike.
 */
#pragma once
// Song records with every field set, and a field-by-field comparison, for the .dat file tests.
#include <gtest/gtest.h>

#include <string>

#include "core/Song.h"

inline Song sampleSong(const std::string& id, int week) {
  Song song(id, id == "b" ? "b_file" : "", "Bài " + id, "Ca sĩ " + id, week % 2 == 0, id == "c", true, week != 2);
  song.speedMultipleEasy = 0.75f;
  song.speedMultiple = 1.125f;
  song.speedMultipleHard = -1.5f;
  song.week = week;
  song.myCharacterIcon = "Pictures/characters/player_icon.png";
  song.opCharacterIcon = "Pictures/songs/" + id + ".png";
  song.timeStart = 1.25f;
  song.timeEnd = 30.5f;
  // Weeks 0, 1 and 2 give -3, 4 and 11, so a negative integer is written too.
  song.costAds = week * 7 - 3;
  return song;
}

// Floats are compared exactly, since storing them must not change their value. A field added to
// Song goes unchecked until it is listed here.
inline void expectSameSong(const Song& a, const Song& b) {
  EXPECT_EQ(a.songName, b.songName);
  EXPECT_EQ(a.singer, b.singer);
  EXPECT_EQ(a.id, b.id);
  EXPECT_EQ(a.fileId, b.fileId);
  EXPECT_EQ(a.speedMultipleEasy, b.speedMultipleEasy);
  EXPECT_EQ(a.speedMultiple, b.speedMultiple);
  EXPECT_EQ(a.speedMultipleHard, b.speedMultipleHard);
  EXPECT_EQ(a.hasVocal, b.hasVocal);
  EXPECT_EQ(a.week, b.week);
  EXPECT_EQ(a.myCharacterIcon, b.myCharacterIcon);
  EXPECT_EQ(a.opCharacterIcon, b.opCharacterIcon);
  EXPECT_EQ(a.unlock, b.unlock);
  EXPECT_EQ(a.IsOnline, b.IsOnline);
  EXPECT_EQ(a.hasSongData, b.hasSongData);
  EXPECT_EQ(a.timeStart, b.timeStart);
  EXPECT_EQ(a.timeEnd, b.timeEnd);
  EXPECT_EQ(a.costAds, b.costAds);
  EXPECT_EQ(a.songNameUnicode, b.songNameUnicode);
  EXPECT_EQ(a.singerUnicode, b.singerUnicode);
}
