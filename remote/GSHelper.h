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
//   record, then the stored lists of all server songs and of those not built in are replaced; an
//   entry with a missing or unsafe id is skipped with a logged error. True only after a
//   well-formed answer was stored.
// Main thread only.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/SingletonComponent.h"
#include "remote/BannerData.h"
#include "remote/ISongDataCheck.h"

class GSHelper : public SingletonComponent<GSHelper> {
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

 private:
  static void Send(const nlohmann::ordered_json& request, std::function<void(const std::string&)> onAnswer,
                   std::function<void()> onFail);

  static inline const ISongDataCheck* songDataCheck = nullptr;
};
