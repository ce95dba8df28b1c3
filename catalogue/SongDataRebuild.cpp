/*
 * Compares a rebuilt catalogue with the asset and carries the hand-authored values across.
 * Differences() pairs songs by position, so a changed order shows up, while KeepAuthoredFields()
 * pairs them by id, so it works whatever the order. The first changes neither catalogue; the
 * second writes into the rebuilt songs themselves.
 */
#include "catalogue/SongDataRebuild.h"

#include <algorithm>
#include <memory>

namespace {

// Scans from the front and skips null entries; the first match wins, and null means the id is not
// held.
std::shared_ptr<Song> findById(const SongData& data, const std::string& id) {
  for (const auto& song : data.listSong)
    if (song && song->id == id) return song;
  return nullptr;
}

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }
std::string yesNo(bool value) { return value ? "true" : "false"; }

}  // namespace

std::vector<std::string> SongDataRebuild::Differences(const SongData& asset, const SongData& rebuilt) {
  std::vector<std::string> out;
  const size_t count = std::max(asset.listSong.size(), rebuilt.listSong.size());
  for (size_t i = 0; i < count; ++i) {
    // Past the end of the shorter list the song counts as null and is reported as (none).
    const Song* a = i < asset.listSong.size() ? asset.listSong[i].get() : nullptr;
    const Song* r = i < rebuilt.listSong.size() ? rebuilt.listSong[i].get() : nullptr;
    const std::string at = "song " + std::to_string(i + 1) + ": ";
    // With a, b in the asset and a, x, b in the rebuild, song 2 reads b against x and song 3
    // (none) against b; fields are compared only under equal ids.
    if (!a || !r || a->id != r->id) {
      out.push_back(at + "id " + (a ? inQuotes(a->id) : "(none)") + " in the catalogue, " +
                    (r ? inQuotes(r->id) : "(none)") + " in the rebuild");
      continue;
    }
    const std::string song = a->id + ": ";
    auto text = [&](const char* field, const std::string& mine, const std::string& theirs, const char* from) {
      if (mine != theirs)
        out.push_back(song + field + " " + inQuotes(mine) + " in the catalogue, " + inQuotes(theirs) + " " + from);
    };
    auto truth = [&](const char* field, bool mine, bool theirs) {
      if (mine != theirs)
        out.push_back(song + field + " " + yesNo(mine) + " in the catalogue, " + yesNo(theirs) + " in the rebuild");
    };
    text("songName", a->songName, r->songName, "in its chart");
    text("singer", a->singer, r->singer, "in its chart");
    text("file name", a->getFileName(), r->getFileName(), "in the rebuild");
    truth("unlock", a->unlock, r->unlock);
    truth("isOnline", a->IsOnline, r->IsOnline);
    truth("hasSongData", a->hasSongData, r->hasSongData);
  }
  return out;
}

std::vector<std::string> SongDataRebuild::KeepAuthoredFields(SongData& rebuilt, const SongData& asset) {
  std::vector<std::string> fresh;
  // The records are shared, so anyone else holding one of these songs sees the new values too.
  for (const auto& song : rebuilt.listSong) {
    if (!song) continue;
    const std::shared_ptr<Song> authored = findById(asset, song->id);
    if (!authored) {
      fresh.push_back(song->id);
      continue;
    }
    song->speedMultipleEasy = authored->speedMultipleEasy;
    song->speedMultiple = authored->speedMultiple;
    song->speedMultipleHard = authored->speedMultipleHard;
    // A rebuild takes every song for two tracks; a song of one track would then look for audio
    // files it does not have.
    song->hasVocal = authored->hasVocal;
    song->week = authored->week;
    song->myCharacterIcon = authored->myCharacterIcon;
    song->opCharacterIcon = authored->opCharacterIcon;
    song->timeStart = authored->timeStart;
    song->timeEnd = authored->timeEnd;
    song->costAds = authored->costAds;
  }
  return fresh;
}
