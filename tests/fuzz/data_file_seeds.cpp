// Writes the seed corpus of data_file_fuzz: the .dat lists the game keeps, made from our own
// catalogue (assets/catalogue/song_data.json) by the game's own writer.
//   data_file_seeds <song_data.json> <out folder>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "catalogue/DataFileCodec.h"

namespace {

// Binary mode keeps the bytes from being translated on platforms that rewrite line ends, and an
// older seed of the same name is replaced. If the file cannot be opened, the write does nothing
// and the stream's state reports false.
bool write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

// Exits with 2 for wrong arguments, 1 for an unusable catalogue or a failed write, and 0 once the
// seeds are written.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <song_data.json> <out folder>\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1]);
  // With exceptions turned off, bad JSON gives a discarded value that is no object. A file that
  // cannot be opened reads as empty and ends in the same message.
  const nlohmann::json catalogue = nlohmann::json::parse(in, nullptr, false);
  // The order matters: a const JSON value may only be indexed by a key that is known to exist.
  if (!catalogue.is_object() || !catalogue.contains("songs") || !catalogue["songs"].is_array()) {
    std::fprintf(stderr, "%s: no \"songs\" list\n", argv[1]);
    return 1;
  }
  DataFileCodec::SongRecords songs;
  DataFileCodec::StringList ids;
  for (const auto& record : catalogue["songs"]) {
    Song song;
    // The second argument stands in for a missing key, so a sparse record still gives a complete
    // song.
    song.id = record.value("id", "");
    song.fileId = record.value("fileId", "");
    song.songName = record.value("songName", "");
    song.singer = record.value("singer", "");
    song.week = record.value("week", 0);
    song.speedMultipleEasy = record.value("speedMultipleEasy", 1.0f);
    song.speedMultiple = record.value("speedMultiple", 1.0f);
    song.speedMultipleHard = record.value("speedMultipleHard", 1.0f);
    song.hasVocal = record.value("hasVocal", false);
    song.hasSongData = record.value("hasSongData", false);
    song.unlock = record.value("unlock", false);
    song.IsOnline = true;  // the saved list is of online songs
    song.costAds = record.value("costAds", 0);
    song.myCharacterIcon = record.value("myCharacterIcon", "");
    song.opCharacterIcon = record.value("opCharacterIcon", "");
    ids.push_back(song.id);
    songs.push_back(song);
  }
  const std::string out = argv[2];
  // Takes the first two ids, or fewer if the catalogue is shorter, so the end iterator stays
  // inside the list.
  const DataFileCodec::StringList newIds(ids.begin(), ids.begin() + std::min<std::size_t>(2, ids.size()));
  // The chain stops at the first failure, leaving later seeds unwritten. The folder must already
  // exist, since opening a file does not create it.
  const bool ok = write(out + "/list_all_songs_from_server.dat", DataFileCodec::encodeStringList(ids)) &&
                  write(out + "/list_new_songs_from_server.dat", DataFileCodec::encodeStringList(newIds)) &&
                  write(out + "/list_songs_youtube.dat", DataFileCodec::encodeSongList(songs)) &&
                  write(out + "/empty_list.dat", DataFileCodec::encodeStringList({}));
  if (!ok) {
    std::fprintf(stderr, "cannot write the seeds into %s\n", out.c_str());
    return 1;
  }
  std::printf("wrote 4 seeds (%zu songs) into %s\n", songs.size(), out.c_str());
  return 0;
}
