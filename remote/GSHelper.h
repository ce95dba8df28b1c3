#pragma once
// GSHelper: the backend requests. Each turns a question into the JSON text of one backend
// function, sends it through the REST client (making one when none exists, and sending this
// request through it) and turns the answer into what the caller wants. Every request's callback
// runs exactly once, on a later frame, with nothing or false on any failure.
//
// - Banner: a BannerData from a JSON object answer; nothing for "{}", an empty answer, one that
//   contains "No have function", or one that is not a JSON object.
// - One song: the answer replaces the data folder's id + ".json" only when it is a note file a
//   round can be played from (the installed ISongDataCheck says so); otherwise the old file stays
//   and the callback gets false.
// - All songs: each entry of "list_songs" whose "song_id" is a safe id is stored as the song's
//   record, and the stored lists of all server songs and of those not built in are replaced, all
//   in one transaction of the preferences store (a kill or a full disk keeps the old records and
//   lists whole); entries with a missing or unsafe id are skipped with a logged error, and an
//   answer of more than MAX_SONGS_IN_ANSWER songs is refused. The request reads its answer on
//   the background worker and stores it a share per frame. True only after a well-formed answer
//   was stored.
// The one helper is reached through Instance(), which answers nullptr once the game shuts down.
// Main thread only.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Singleton.h"
#include "engine/prefs/prefs.h"
#include "engine/routine/routine.h"
#include "remote/BannerData.h"
#include "remote/ISongDataCheck.h"

class GSHelper : public Singleton<GSHelper> {
 public:
  using BannerCallback = std::function<void(std::optional<BannerData>)>;
  using DoneCallback = std::function<void(bool)>;

  // A new, empty request object; members keep the order they are set in.
  static nlohmann::ordered_json GetRequestBaseData();

  void RQGetAdsData(const std::string& gameId, const std::string& adsId, BannerCallback callback);
  void RQGetSongData(const std::string& songID, DoneCallback callback);
  void RQGetAllSongData(int version, int id, DoneCallback callback = {});

  // The check a downloaded note file must pass (not owned; it must outlive its use). Without
  // one, no song data is written.
  static void SetSongDataCheck(const ISongDataCheck* check) { songDataCheck = check; }

  /* ANSWERS (what the requests do with an answer text; public so tests can feed them directly) */
  static std::optional<BannerData> BannerFromAnswer(const std::string& answer);
  static bool StoreSongData(const std::string& songID, const std::string& answer);
  static bool StoreAllSongData(const std::string& request, const std::string& answer);
  // What the all-songs request does with its answer: the answer is read on the engine's
  // background worker, then stored a share per frame (all of it or none in the store); callback
  // gets true once it is stored. Main thread only.
  static void StoreAllSongDataInBackground(const std::string& request, std::string answer, DoneCallback callback);

  // The time the all-songs request may take of each frame to store its answer; tests set 0 to
  // store a fixed share (Prefs::BULK_CLOCK_ROWS rows) a frame.
  // Small: each share's pages are then written out in the same frame, which takes about as long.
  static constexpr std::chrono::microseconds STORE_BUDGET_PER_FRAME{3000};
  static void SetStoreBudgetPerFrame(std::chrono::microseconds budget) { storeBudget = budget; }

  /* LIMITS */
  static constexpr std::size_t MAX_SONGS_IN_ANSWER = 100000;  ///< an answer listing more is refused

  // An all-songs answer read into what is stored (any thread): usable is false when nothing may
  // be stored (logged).
  struct CatalogueAnswer {
    bool usable = false;
    std::vector<std::pair<std::string, std::string>> records;  ///< id, record text; first-seen order
    std::vector<std::string> ids;                              ///< every id, in the answer's order
    std::vector<std::string> newIds;                           ///< the ids that are not built in
    engine::Prefs::Rows rows;  ///< what is stored (GameStatic::serverCatalogueRows), once made
  };
  static CatalogueAnswer ReadAllSongsAnswer(const std::string& answer);

 private:
  static void Send(const nlohmann::ordered_json& request, std::function<void(const std::string&)> onAnswer,
                   std::function<void()> onFail);

  static void LogAllSongsAnswer(const std::string& request, const std::string& answer);
  static engine::Routine StoreCatalogue(std::shared_ptr<CatalogueAnswer> read, std::shared_ptr<DoneCallback> done);

  static inline const ISongDataCheck* songDataCheck = nullptr;
  static inline std::chrono::microseconds storeBudget = STORE_BUDGET_PER_FRAME;
};
