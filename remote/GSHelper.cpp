#include "remote/GSHelper.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/BuiltInSongs.h"
#include "core/GameStatic.h"
#include "core/SafeJson.h"
#include "engine/core/background_worker.h"
#include "engine/core/engine.h"
#include "engine/core/memory.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "remote/GSRestAPI.h"
#include "remote/ImageDownloader.h"
#include "remote/RemoteSettings.h"

namespace {

constexpr const char* TAG = "GSHelper";
constexpr const char* NO_FUNCTION = "No have function";
constexpr JsonLimits ANSWER_LIMITS{RemoteSettings::BACKEND_MAX_BYTES, 32};

bool refused_answer(const std::string& answer) {
  return answer.empty() || answer.find(NO_FUNCTION) != std::string::npos;
}

}  // namespace

nlohmann::ordered_json GSHelper::GetRequestBaseData() { return nlohmann::ordered_json::object(); }

void GSHelper::Send(const nlohmann::ordered_json& request, std::function<void(const std::string&)> onAnswer,
                    std::function<void()> onFail) {
  GSRestAPI* client = GSRestAPI::Instance();
  // The first request of a run makes the client and goes out through it, rather than being lost.
  if (!client) client = GSRestAPI::Create();
  if (!client) {
    engine::log_error(TAG, "no backend client could be made");
    if (onFail) onFail();
    return;
  }
  client->GetRequest(request.dump(), std::move(onAnswer), std::move(onFail));
}

/* BANNER */

std::optional<BannerData> GSHelper::BannerFromAnswer(const std::string& answer) {
  engine::log_info(TAG, "SONG DATA DOWNLOAD : " + engine::quote_for_log(answer));
  if (refused_answer(answer) || answer == "{}") return std::nullopt;
  const auto json = parseLimitedJson(answer, TAG, "the banner answer", ANSWER_LIMITS);
  if (!json) return std::nullopt;
  if (!json->is_object()) {
    engine::log_error(TAG, "the banner answer is not a JSON object");
    return std::nullopt;
  }
  BannerData banner;
  auto text = [&json](const char* name) -> std::optional<std::string> {
    const auto it = json->find(name);
    if (it == json->end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  banner.url = text("url");
  banner.imageUrl = text("imageUrl");
  banner.text = text("text");
  return banner;
}

void GSHelper::RQGetAdsData(const std::string& gameId, const std::string& adsId, BannerCallback callback) {
  auto request = GetRequestBaseData();
  request["get_banner_ads"] = true;
  request["gameId"] = gameId;
  request["adsId"] = adsId;
  auto shared = std::make_shared<BannerCallback>(std::move(callback));
  Send(
      request,
      [shared](const std::string& answer) {
        if (*shared) (*shared)(BannerFromAnswer(answer));
      },
      [shared] {
        if (*shared) (*shared)(std::nullopt);
      });
}

/* ONE SONG */

bool GSHelper::StoreSongData(const std::string& songID, const std::string& answer) {
  if (refused_answer(answer)) {
    engine::log_error(TAG, "the backend has no data for song " + engine::quote_for_log(songID));
    return false;
  }
  const auto fileName = engine::file_name_for_id(songID, ".json");
  if (!fileName) return false;  // logged
  if (!songDataCheck) {
    engine::log_error(TAG, "no note-file check is installed; the data of song " + songID + " is not written");
    return false;
  }
  std::string why;
  if (!songDataCheck->IsPlayableSongData(answer, songID, &why)) {
    engine::log_error(TAG, "the backend's data for song " + songID + " is not a playable note file (" + why +
                               "); the file in place is kept");
    return false;
  }
  return ImageDownloader::writeText("/" + *fileName, answer);
}

void GSHelper::RQGetSongData(const std::string& songID, DoneCallback callback) {
  auto request = GetRequestBaseData();
  request["get_song_data"] = true;
  request["song_id"] = songID;
  auto shared = std::make_shared<DoneCallback>(std::move(callback));
  Send(
      request,
      [shared, songID](const std::string& answer) {
        const bool stored = StoreSongData(songID, answer);
        if (*shared) (*shared)(stored);
      },
      [shared] {
        if (*shared) (*shared)(false);
      });
}

/* ALL SONGS */

namespace {

// What the first look at an all-songs answer finds, building nothing: whether it is an object,
// its "new_version", and how many entries its "list_songs" array has. A member named twice counts
// with its last copy, as the parser keeps it.
class AnswerShape : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool rootIsObject = false;
  int songsMembers = 0;       ///< "list_songs" members met
  bool songsIsArray = false;  ///< of the last one
  std::size_t songs = 0;      ///< entries of the last one
  int version = 0;

  bool null() override { return value(false); }
  bool boolean(bool) override { return value(false); }
  bool number_integer(number_integer_t v) override {
    if (level() == 1 && key_ == "new_version") version = v >= INT32_MIN && v <= INT32_MAX ? static_cast<int>(v) : 0;
    return value(true);
  }
  bool number_unsigned(number_unsigned_t v) override {
    if (level() == 1 && key_ == "new_version") version = v <= INT32_MAX ? static_cast<int>(v) : 0;
    return value(true);
  }
  bool number_float(number_float_t, const string_t&) override { return value(false); }
  bool string(string_t&) override { return value(false); }
  bool binary(binary_t&) override { return value(false); }
  bool start_object(std::size_t) override {
    if (level() == 0) rootIsObject = true;
    value(false);
    ++depth_;
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    const bool songsList = level() == 1 && key_ == "list_songs";
    value(false);
    if (songsList) {
      songsIsArray = true;
      songsOpen_ = true;
    }
    ++depth_;
    return true;
  }
  bool end_array() override {
    if (songsOpen_ && depth_ == 2) songsOpen_ = false;  // the list's own end: its entries are at 2
    --depth_;
    return true;
  }
  bool key(string_t& k) override {
    if (level() == 1) key_ = k;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  int level() const { return depth_; }
  // A value begins at the current level; `integer` tells new_version's kind.
  bool value(bool integer) {
    if (level() == 1) {
      if (key_ == "list_songs") {
        ++songsMembers;
        songsIsArray = false;
        songs = 0;
      }
      if (key_ == "new_version" && !integer) version = 0;
    }
    if (level() == 2 && songsOpen_) ++songs;
    return true;
  }

  int depth_ = 0;
  bool songsOpen_ = false;  ///< inside the "list_songs" array
  std::string key_;         ///< the last member name at the top level
};

}  // namespace

GSHelper::CatalogueAnswer GSHelper::ReadAllSongsAnswer(const std::string& answer) {
  CatalogueAnswer read;
  if (refused_answer(answer)) return read;
  // Looked at before anything is built: an answer past the cap costs no more than its text.
  AnswerShape shape;
  if (!checkLimitedJson(answer, TAG, "the all-songs answer", ANSWER_LIMITS, &shape)) return read;
  if (!shape.rootIsObject) {
    engine::log_error(TAG, "the all-songs answer is not a JSON object; nothing is stored");
    return read;
  }
  if (shape.songsMembers == 0 || !shape.songsIsArray) {
    engine::log_error(TAG, "the all-songs answer has no \"list_songs\" array; nothing is stored");
    return read;
  }
  engine::log_info(TAG, "ALL SONG DATA DOWNLOAD new song count  : " + std::to_string(shape.songs) + " new version " +
                            std::to_string(shape.version));
  // Every record is stored and every song listed; past this the store and the catalogue would
  // cost the player more than such a catalogue could give.
  if (shape.songs > MAX_SONGS_IN_ANSWER) {
    engine::log_error(TAG, "the all-songs answer lists " + std::to_string(shape.songs) + " songs, more than the " +
                               std::to_string(MAX_SONGS_IN_ANSWER) + " the game takes; nothing is stored");
    return read;
  }

  std::unordered_map<std::string, std::size_t> slot;  // id -> its record, so a later entry replaces it
  slot.reserve(shape.songs);
  read.records.reserve(shape.songs);
  read.ids.reserve(shape.songs);
  int skipped = 0;
  const auto take = [&](const nlohmann::json& entry) {
    const auto id = entry.find("song_id");
    if (id == entry.end() || !id->is_string() || !engine::is_safe_id(id->get<std::string>())) {
      // One line per answer, not per entry: a broken server can send thousands.
      if (skipped++ == 0)
        engine::log_error(TAG, "an all-songs entry without a usable \"song_id\" is skipped: " +
                                   engine::quote_for_log(id == entry.end() ? std::string("(none)") : id->dump()));
      return;
    }
    std::string songId = id->get<std::string>();
    std::string text = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const auto [it, fresh] = slot.emplace(songId, read.records.size());
    if (fresh) {
      read.ids.push_back(songId);
      read.records.emplace_back(std::move(songId), std::move(text));
    } else {
      read.records[it->second].second = std::move(text);
    }
  };
  // Each entry of the (last) "list_songs" array is made, taken and dropped in turn; nothing else
  // of the answer is kept.
  int songsMember = 0;
  bool inSongs = false;
  const nlohmann::json::parser_callback_t keepOnly = [&](int depth, nlohmann::json::parse_event_t event,
                                                         nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    if (depth == 1 && event == Event::key) {
      inSongs = parsed == "list_songs" && ++songsMember == shape.songsMembers;
      return true;
    }
    if (depth == 1) return event == Event::array_start ? inSongs : event == Event::array_end && inSongs;
    if (depth == 2 && inSongs) {
      if (event == Event::object_end) take(parsed);
      return event == Event::object_start;
    }
    return true;
  };
  const auto parsed = nlohmann::json::parse(answer, keepOnly, false);
  if (parsed.is_discarded()) {
    engine::log_error(TAG, "the all-songs answer: not valid JSON");
    return read;
  }
  if (skipped > 1)
    engine::log_error(TAG, std::to_string(skipped) + " all-songs entries in all were skipped for want of a usable id");
  const auto& builtIn = BuiltInSongs::ids();
  const std::unordered_set<std::string> builtInSet(builtIn.begin(), builtIn.end());
  for (const std::string& songId : read.ids)
    if (builtInSet.count(songId) == 0) read.newIds.push_back(songId);
  read.usable = true;
  return read;
}

bool GSHelper::StoreAllSongData(const std::string& request, const std::string& answer) {
  LogAllSongsAnswer(request, answer);
  CatalogueAnswer read = ReadAllSongsAnswer(answer);
  if (!read.usable) return false;
  const std::uint64_t write = GameStatic::beginStoringServerCatalogue(
      GameStatic::serverCatalogueRows(std::move(read.records), read.ids, read.newIds));
  if (write == 0) return false;
  engine::Prefs::BulkState state = engine::Prefs::BulkState::RUNNING;
  while ((state = GameStatic::continueStoringServerCatalogue(write)) == engine::Prefs::BulkState::RUNNING) {
  }
  if (state != engine::Prefs::BulkState::DONE) engine::log_error(TAG, "the server's song lists could not be stored");
  return state == engine::Prefs::BulkState::DONE;
}

void GSHelper::LogAllSongsAnswer(const std::string& request, const std::string& answer) {
  engine::log_info(TAG, "ALL SONG DATA DOWNLOAD parrams : " + request);
  engine::log_info(TAG, "ALL SONG DATA DOWNLOAD respons : " + engine::quote_for_log(answer));
}

engine::Routine GSHelper::StoreCatalogue(std::shared_ptr<CatalogueAnswer> read, std::shared_ptr<DoneCallback> done) {
  // Started from the answer's hand-over, a frame after the reading ended.
  const size_t rows = read->rows.size();
  const std::uint64_t write = GameStatic::beginStoringServerCatalogue(std::move(read->rows));
  read.reset();
  if (write == 0) {
    if (*done) (*done)(false);
    co_return;
  }
  // A routine stopped mid-way (its object destroyed) must not leave the write open: every later
  // save would wait for it.
  struct CancelUnlessEnded {
    std::uint64_t write;
    bool ended = false;
    ~CancelUnlessEnded() {
      if (!ended) GameStatic::cancelStoringServerCatalogue(write);
    }
  } guard{write};
  engine::Prefs::BulkState state = engine::Prefs::BulkState::RUNNING;
  // A share a frame, from the next one on, as much as fits the frame's budget: a large catalogue
  // costs many short frames, not one long one, however fast the machine.
  do {
    co_await engine::next_frame();
  } while ((state = GameStatic::continueStoringServerCatalogue(write, storeBudget)) ==
           engine::Prefs::BulkState::RUNNING);
  guard.ended = true;
  if (state != engine::Prefs::BulkState::DONE) engine::log_error(TAG, "the server's song lists could not be stored");
  // The answer and its rows are gone: the system may have their memory back.
  engine::release_free_memory_soon(rows);
  if (*done) (*done)(state == engine::Prefs::BulkState::DONE);
}

void GSHelper::StoreAllSongDataInBackground(const std::string& request, std::string answer, DoneCallback callback) {
  LogAllSongsAnswer(request, answer);
  auto done = std::make_shared<DoneCallback>(std::move(callback));
  engine::Engine* engine = engine::Engine::current();
  if (!engine) {
    engine::log_error(TAG, "no engine runs; the all-songs answer is not stored");
    if (*done) (*done)(false);
    return;
  }
  auto shared = std::make_shared<std::string>(std::move(answer));
  engine->background().run([shared, done]() -> std::function<void()> {
    auto read = std::make_shared<CatalogueAnswer>(ReadAllSongsAnswer(*shared));
    shared->clear();
    shared->shrink_to_fit();
    // The rows are made here too, and what they were made from freed, so the frame that starts
    // the write only hands them over.
    if (read->usable) read->rows = GameStatic::serverCatalogueRows(std::move(read->records), read->ids, read->newIds);
    read->records = {};
    read->ids = {};
    read->newIds = {};
    return [read, done] {
      GSHelper* helper = read->usable ? GSHelper::Instance() : nullptr;
      if (!helper) {
        if (*done) (*done)(false);
        return;
      }
      helper->start_routine(StoreCatalogue(read, done));
    };
  });
}

void GSHelper::RQGetAllSongData(int version, int id, DoneCallback callback) {
  auto request = GetRequestBaseData();
  request["get_all_song_data"] = true;
  request["version"] = version;
  request["id"] = id;
  const std::string text = request.dump();
  auto shared = std::make_shared<DoneCallback>(std::move(callback));
  Send(
      request,
      [shared, text](const std::string& answer) {
        StoreAllSongDataInBackground(text, answer, [shared](bool stored) {
          if (*shared) (*shared)(stored);
        });
      },
      [shared] {
        if (*shared) (*shared)(false);
      });
}
