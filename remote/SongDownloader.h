#pragma once
// SongDownloader: fetches the files a song lacks from the backend into the data folder, one after
// another: its note file through the one-song request ("get_song_data", kept as "<id>.json" only
// when it is a note file a round can be played from) and its audio tracks by GET from
// <backend>/songs/<track>.mp3 into "MusicData/<track>.mp3".
//
// Nothing half-done is ever under a final name. A track is received whole in memory, written to
// "MusicData/<track>.mp3.<process id>.download" (so a later start knows whether its writer still
// runs), scanned, and renamed into place only once every track of the
// song has arrived and passed: an MP3 the decoder scans to a length, long enough for the song's
// excerpt (timeEnd, with the round's 2 s of slack), and, for two tracks, of one length. The note
// file is written only after it passed its check. A failure, the time limit, the size cap or a
// cancel removes the temporary files and reports what failed in a sentence a player can read.
//
// The whole download has one time limit (game time without scale; the request's own limit is
// what remains of it) and one size cap over every answer. Progress is the share of files done
// plus the share of the current answer's announced length received. Each downloader lives on a
// node of its own, kept across scene loads, destroyed when it ends; its callback runs exactly
// once, on a later frame. Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"

struct SongFetchPlan {
  std::string songId;                ///< the record's id: the one-song request's and the note file's name
  std::string songName;              ///< for the player's messages
  bool noteFile = false;             ///< fetch "<songId>.json"
  std::vector<std::string> tracks;   ///< audio track names to fetch, without ".mp3"
  float timeStart = 0, timeEnd = 0;  ///< the record's excerpt the audio must cover
};

class SongDownloader : public engine::Component {
 public:
  // fraction in [0, 1]
  using ProgressCallback = std::function<void(float fraction)>;
  // "" when every file is in place; otherwise what failed, for a toast.
  using DoneCallback = std::function<void(const std::string& failure)>;

  /* LIMITS (variables so tests can shorten them) */
  static inline double TIME_LIMIT_SECONDS = 120;
  static inline std::size_t MAX_BYTES = std::size_t{64} << 20;

  /* TEXTS (toasts) */
  static constexpr const char* TEXT_CANCELLED = "Download cancelled";

  // Starts fetching what `plan` names; nullptr (and no callback) when no engine runs.
  static SongDownloader* Start(SongFetchPlan plan, ProgressCallback onProgress, DoneCallback onDone);
  // Stops the transfer under way and removes what it left; the callback gets TEXT_CANCELLED.
  // Nothing once the downloader has ended.
  void Cancel();
  bool Finished() const { return finished_; }
  float Progress() const;  ///< the last fraction reported

 protected:
  void on_update() override;

 private:
  void Next();
  void FetchNoteFile();
  void FetchTrack(const std::string& track);
  void PlaceTracks();
  void Fail(const std::string& failure, const std::string& logged);
  void Succeed();
  void End(const std::string& failure);
  void RemoveTemporaryFiles();
  double Remaining() const;
  std::string Name() const;

  SongFetchPlan plan_;
  ProgressCallback onProgress_;
  DoneCallback onDone_;
  std::size_t step_ = 0;  ///< files done: the note file (when asked for) first, then the tracks
  std::uint64_t request_ = 0;
  std::size_t received_ = 0;  ///< bytes of the answers done so far
  double deadline_ = 0;
  std::vector<std::string> temporary_;  ///< tracks received, under their temporary names
  bool finished_ = false;
  float progress_ = 0;
};
