// GameStatic's stored values: settings, per-song records, scores, lists, currencies, texts and
// the server's id lists. The unlock rules and song queries are in GameStaticUnlock.cpp, the
// main scene's hub in GameStaticHub.cpp.
#include "core/GameStatic.h"

#include <algorithm>

#include "core/GameConstants.h"
#include "core/GamePrefs.h"
#include "core/GameStaticParts.h"
#include "core/SafeJson.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/services/app_services.h"

using namespace game_static_parts;

namespace {

// A song record or a purchase log is a few hundred bytes; a stored text far past that is damage.
constexpr JsonLimits STORED_JSON_LIMITS{256u * 1024u, 16};

IdListStore* idListStore = nullptr;  ///< not owned; installed by the catalogue

// Saves the best value under key when it beats the stored one strictly. The store compares with
// what it holds, not with what this launch read at start, so a second copy of the game on the
// same data folder cannot put a lower best over a higher one.
bool saveBest(const std::string& key, int value) { return prefs().raise_int(key, value); }

std::optional<std::vector<std::string>> loadServerList(const char* name) {
  std::optional<std::vector<std::string>> list;
  if (prefs().has(name)) {
    list = GameStatic::splitIdList(prefs().get_string(name, ""));
  } else if (idListStore != nullptr) {
    list = idListStore->loadIdList(name);
  }
  if (!list) return std::nullopt;
  std::vector<std::string> safe;
  safe.reserve(list->size());
  for (auto& id : *list) {
    if (checkOutsideId(id, name)) safe.push_back(std::move(id));
  }
  return safe;
}

bool saveServerList(const char* name, const std::vector<std::string>& ids) {
  // An unsafe id (a "," in it, say) would not read back as the id it was.
  std::vector<std::string> safe;
  safe.reserve(ids.size());
  for (const std::string& id : ids)
    if (checkOutsideId(id, name)) safe.push_back(id);
  prefs().set_string(name, GameStatic::joinIdList(safe));
  return prefs().save();
}

}  // namespace

namespace game_static_parts {

engine::Prefs& prefs() { return GamePrefs(); }
// Every write is taken to disk before the operation returns, so a crash or kill right after it
// keeps the value.
void flush() { prefs().save(); }

std::string keyFor(const char* prefix, std::string_view thing) { return std::string(prefix) + std::string(thing); }
std::string keyFor(const char* prefix, int number) { return std::string(prefix) + std::to_string(number); }

std::string_view lookupKey(const char* prefix, std::string_view thing) {
  // Read per song for a whole catalogue: one buffer, grown once, in place of a new key each time.
  static std::string key;
  key.assign(prefix);
  key.append(thing);
  return key;
}

void storeInt(const std::string& key, int value) {
  prefs().set_int(key, value);
  flush();
}
void storeString(const std::string& key, std::string_view value) {
  prefs().set_string(key, value);
  flush();
}

// Ids from outside become file names later on (charts, audio, data files), so an id that could
// not safely name a file is stopped where it enters.
bool checkOutsideId(std::string_view id, std::string_view what) {
  if (engine::is_safe_id(id)) return true;
  engine::log_error(TAG, std::string(what) + ": refused song id \"" + std::string(id.substr(0, 64)) +
                             "\" (only letters, digits, '_' and '-' are allowed)");
  return false;
}

// The latest-unlocks text with id appended. Only the oldest entry goes once the list is full, so
// a list that grew past the limit some other way stays as long.
std::string latestUnlocksWith(const std::string& id) {
  std::vector<std::string> list = GameStatic::getListLastSongsUnlock();
  if (!list.empty() && static_cast<int>(list.size()) >= GameConstants::LAST_SONGS_UNLOCK_LIMIT) {
    list.erase(list.begin());
  }
  list.push_back(id);
  return GameStatic::joinIdList(list);
}

}  // namespace game_static_parts

/* SETTINGS AND FLAGS */

bool GameStatic::isSoundEnabled() { return prefs().get_int(KEY_SOUND, 1) == 1; }
void GameStatic::saveSoundSetting(bool on) { storeInt(KEY_SOUND, on ? 1 : 0); }
bool GameStatic::isMusicEnabled() { return prefs().get_int(KEY_MUSIC, 1) == 1; }
void GameStatic::saveMusicSetting(bool on) { storeInt(KEY_MUSIC, on ? 1 : 0); }
bool GameStatic::isTutorial() { return prefs().get_int(KEY_TUTORIAL, 0) == 1; }
void GameStatic::setTutorial(int value) { storeInt(KEY_TUTORIAL, value); }
bool GameStatic::isRemoveAds() { return prefs().get_int(KEY_REMOVE_ADS, 0) > 0; }
void GameStatic::setRemoveAdsFlag(int value) { storeInt(KEY_REMOVE_ADS, value); }
bool GameStatic::isBanned() { return prefs().get_int(KEY_BANNED, 0) == 1; }
void GameStatic::setBannedStatus(int value) { storeInt(KEY_BANNED, value); }
bool GameStatic::isInitPlayerCoin() { return prefs().get_int(KEY_INIT_PLAYER_COIN, 0) > 0; }
void GameStatic::setInitPlayerCoinStatus(int value) { storeInt(KEY_INIT_PLAYER_COIN, value); }
bool GameStatic::isClickAdsID(int number) { return prefs().get_int(keyFor(PREFIX_CLICK_ADS, number), 0) != 0; }
void GameStatic::setClickAdsID(int number, int value) { storeInt(keyFor(PREFIX_CLICK_ADS, number), value); }

/* PER SONG */

bool GameStatic::isSongUnlock(const std::string& id) {
  return prefs().get_int(lookupKey(PREFIX_UNLOCK_SONG, id), 0) > 0;
}
void GameStatic::setSongStatus(const std::string& id, int status) { storeInt(keyFor(PREFIX_UNLOCK_SONG, id), status); }
int GameStatic::getNumberAdsOfSong(const std::string& id) { return prefs().get_int(lookupKey(PREFIX_ADS_SONG, id), 0); }
void GameStatic::setNumberAdsOfSong(const std::string& id, int count) { storeInt(keyFor(PREFIX_ADS_SONG, id), count); }
int GameStatic::addNumberAdsOfSong(const std::string& id) { return prefs().add_int(keyFor(PREFIX_ADS_SONG, id), 1); }
bool GameStatic::isFavoriteSong(const std::string& id) {
  return prefs().get_int(lookupKey(PREFIX_FAVORITE_SONG, id), 0) > 0;
}
void GameStatic::setFavoriteSong(const std::string& id, int value) {
  storeInt(keyFor(PREFIX_FAVORITE_SONG, id), value);
}

void GameStatic::setSongInfo(const std::string& id, const std::string& json) {
  if (!checkOutsideId(id, "song record")) return;
  storeString(keyFor(PREFIX_SONG_INFO, id), json);
}

std::optional<nlohmann::json> GameStatic::getSongInfo(const std::string& id) {
  if (!checkOutsideId(id, "song record")) return std::nullopt;
  const std::string key = keyFor(PREFIX_SONG_INFO, id);
  const std::string text = prefs().get_string(key, "");
  if (text.empty()) return std::nullopt;
  auto json = parseLimitedJson(text, TAG, "stored " + key, STORED_JSON_LIMITS);
  if (!json) return std::nullopt;
  if (!json->is_object()) {
    engine::log_error(TAG, "stored " + key + " is not a JSON object");
    return std::nullopt;
  }
  return json;
}

std::string GameStatic::getSongName(const std::string& id) {
  return prefs().get_string(keyFor(PREFIX_SONG_NAME, id), "");
}
void GameStatic::setSongName(const std::string& id, const std::string& name) {
  storeString(keyFor(PREFIX_SONG_NAME, id), name);
}
std::string GameStatic::getSingerName(const std::string& id) {
  return prefs().get_string(keyFor(PREFIX_SINGER_NAME, id), "");
}
void GameStatic::setSingerName(const std::string& id, const std::string& name) {
  storeString(keyFor(PREFIX_SINGER_NAME, id), name);
}

/* SCORES */

int GameStatic::getHighScore(const std::string& key) { return prefs().get_int(keyFor(PREFIX_HIGH_SCORE, key), 0); }
bool GameStatic::saveHighScore(const std::string& key, int score) {
  return saveBest(keyFor(PREFIX_HIGH_SCORE, key), score);
}
int GameStatic::getHighScoreStar(const std::string& key) {
  return prefs().get_int(lookupKey(PREFIX_HIGH_SCORE_STAR, key), 0);
}
bool GameStatic::saveHighScoreStar(const std::string& key, int count) {
  return saveBest(keyFor(PREFIX_HIGH_SCORE_STAR, key), std::min(count, 3));
}
void GameStatic::saveRoundBest(const std::string& key, int score, int stars) {
  // One transaction: a kill in between must not leave the new score with the old stars.
  engine::Prefs::Group group(prefs());
  saveHighScore(key, score);
  saveHighScoreStar(key, stars);
}
int GameStatic::getHighNumber() { return prefs().get_int(KEY_HIGH_NUMBER, 0); }
bool GameStatic::saveHighNumber(int value) { return saveBest(KEY_HIGH_NUMBER, value); }

/* SONG LISTS, COUNTERS, VERSIONS */

int GameStatic::getTotalNumberSongUnlock() { return prefs().get_int(KEY_TOTAL_SONG_UNLOCK, 0); }
void GameStatic::setTotalNumberSongUnlock(int count) { storeInt(KEY_TOTAL_SONG_UNLOCK, count); }
// Counts and currencies change in the store itself: another copy of the game on the same data
// folder may have changed them since this one read them.
void GameStatic::countTotalNumberSongUnlock() { prefs().add_int(KEY_TOTAL_SONG_UNLOCK, 1); }

std::vector<std::string> GameStatic::splitIdList(std::string_view joined) {
  std::vector<std::string> ids;
  size_t start = 0;
  while (start <= joined.size()) {
    const size_t comma = std::min(joined.find(',', start), joined.size());
    if (comma > start) ids.emplace_back(joined.substr(start, comma - start));
    start = comma + 1;
  }
  return ids;
}

std::string GameStatic::joinIdList(const std::vector<std::string>& ids) {
  std::string joined;
  for (const auto& id : ids) {
    if (!joined.empty()) joined += ',';
    joined += id;
  }
  return joined;
}

std::vector<std::string> GameStatic::getListLastSongsUnlock() {
  return splitIdList(prefs().get_string(KEY_LAST_SONGS_UNLOCK, ""));
}
void GameStatic::setListLastSongsUnlock(const std::string& joined) { storeString(KEY_LAST_SONGS_UNLOCK, joined); }

std::vector<std::string> GameStatic::getUnannouncedUnlocks() {
  return splitIdList(prefs().get_string(KEY_UNANNOUNCED_UNLOCKS, ""));
}

void GameStatic::addUnannouncedUnlock(const std::string& id) {
  if (id.empty() || id.find(',') != std::string::npos) return;  // no id the list could hold
  std::vector<std::string> list = getUnannouncedUnlocks();
  if (std::find(list.begin(), list.end(), id) != list.end()) return;
  list.push_back(id);
  storeString(KEY_UNANNOUNCED_UNLOCKS, joinIdList(list));
}

void GameStatic::removeUnannouncedUnlock(const std::string& id) {
  std::vector<std::string> list = getUnannouncedUnlocks();
  const auto gone = std::remove(list.begin(), list.end(), id);
  if (gone == list.end()) return;
  list.erase(gone, list.end());
  if (!list.empty()) {
    storeString(KEY_UNANNOUNCED_UNLOCKS, joinIdList(list));
    return;
  }
  prefs().remove(KEY_UNANNOUNCED_UNLOCKS);
  flush();
}

void GameStatic::setLastSongsUnlock(const std::string& id) {
  storeString(KEY_LAST_SONGS_UNLOCK, latestUnlocksWith(id));
}

std::string GameStatic::getLastSongID() {
  return prefs().get_string(KEY_LAST_SONG_ID, GameConstants::DEFAULT_SONG_ID());
}
void GameStatic::setLastSongID(const std::string& id) { storeString(KEY_LAST_SONG_ID, id); }
std::vector<std::string> GameStatic::getListNewSongs() {
  return splitIdList(prefs().get_string(KEY_LIST_NEW_SONG, ""));
}
void GameStatic::setListNewSong(const std::string& joined) { storeString(KEY_LIST_NEW_SONG, joined); }
std::vector<std::string> GameStatic::getListSongsExtra() {
  return splitIdList(prefs().get_string(KEY_LIST_SONG_EXTRA, ""));
}
void GameStatic::setListSongsExtra(const std::string& joined) { storeString(KEY_LIST_SONG_EXTRA, joined); }

void GameStatic::addSongExtra(const std::string& id) {
  std::vector<std::string> list = getListSongsExtra();
  list.push_back(id);
  prefs().set_string(KEY_LIST_SONG_EXTRA, joinIdList(list));
  prefs().set_int(KEY_RECENT_ADD_NEW_SONGS, 1);
  // One flush for both: the catalogue must never see the new song without the rebuild flag.
  flush();
}

void GameStatic::SetRecentAddNewSongsFlag(int value) { storeInt(KEY_RECENT_ADD_NEW_SONGS, value); }
int GameStatic::getListSongVersion() {
  return prefs().get_int(KEY_LIST_SONG_VERSION, GameConstants::DEFAULT_DATA_VERSION);
}
void GameStatic::setListSongVersion(int version) { storeInt(KEY_LIST_SONG_VERSION, version); }
int GameStatic::GetSongDataVersion() {
  return prefs().get_int(KEY_SONG_DATA_VERSION, GameConstants::DEFAULT_DATA_VERSION);
}
void GameStatic::SetSongDataVersion(int version) { storeInt(KEY_SONG_DATA_VERSION, version); }
bool GameStatic::isSetupStatusListSong(int version) {
  return prefs().get_int(KEY_SETUP_SONG_DATA_VERSION, 0) >= version;
}
void GameStatic::setupStatusListSong(int version) { storeInt(KEY_SETUP_SONG_DATA_VERSION, version); }
int GameStatic::getNumberSongClient() {
  return prefs().get_int(KEY_NUMBER_SONG_CLIENT, GameConstants::DEFAULT_NUMBER_SONG_CLIENT);
}
void GameStatic::setNumberSongClient(int count) { storeInt(KEY_NUMBER_SONG_CLIENT, count); }

/* CURRENCIES AND THE BALL STORE */

int GameStatic::getPlayerCoin() { return prefs().get_int(KEY_PLAYER_COIN, 0); }
void GameStatic::setPlayerCoin(int coins) { storeInt(KEY_PLAYER_COIN, coins); }
void GameStatic::addPlayerCoin(int amount) { prefs().add_int(KEY_PLAYER_COIN, amount); }
int GameStatic::getNumDiamond() { return prefs().get_int(KEY_NUM_DIAMOND, 0); }
int GameStatic::addDiamond(int amount) { return prefs().add_int(KEY_NUM_DIAMOND, amount); }
bool GameStatic::isUnlockBall(int number) { return prefs().get_int(keyFor(PREFIX_UNLOCK_BALL, number), 0) == 1; }
void GameStatic::unLockBall(int number) { storeInt(keyFor(PREFIX_UNLOCK_BALL, number), 1); }
int GameStatic::getBallSelected() { return prefs().get_int(KEY_BALL_ID, 0); }
void GameStatic::saveBallSelected(int number) { storeInt(KEY_BALL_ID, number); }

nlohmann::ordered_json GameStatic::getLogBuyCoinData() {
  const std::string text = prefs().get_string(KEY_LOG_BUY_COIN, "");
  if (text.empty()) return nlohmann::ordered_json::array();
  auto json = parseLimitedOrderedJson(text, TAG, std::string("stored ") + KEY_LOG_BUY_COIN, STORED_JSON_LIMITS);
  if (!json) return nlohmann::ordered_json::array();
  if (!json->is_array()) {
    engine::log_error(TAG, std::string("stored ") + KEY_LOG_BUY_COIN + " is not a JSON array; starting a new log");
    return nlohmann::ordered_json::array();
  }
  return std::move(*json);
}

void GameStatic::logBuyCoin(const std::string& packId, int coinAdd, int playerCoin, const std::string& transactionId) {
  nlohmann::ordered_json log = getLogBuyCoinData();
  nlohmann::ordered_json entry = nlohmann::ordered_json::object();
  entry["pack_id"] = packId;
  entry["coin_add"] = coinAdd;
  entry["player_coin"] = playerCoin;
  entry["transaction_id"] = transactionId;
  log.push_back(std::move(entry));
  // Replacement characters instead of an exception for a pack id that is not valid UTF-8.
  storeString(KEY_LOG_BUY_COIN, log.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void GameStatic::clearLogBuyCoinData() {
  prefs().remove(KEY_LOG_BUY_COIN);
  flush();
}

/* OTHER TEXTS */

void GameStatic::saveGameData(const std::string& text) { storeString(KEY_GAME_DATA, text); }
std::string GameStatic::getGameData() { return prefs().get_string(KEY_GAME_DATA, ""); }
bool GameStatic::canContinue() { return !getGameData().empty(); }
std::string GameStatic::getGameConfig() { return prefs().get_string(KEY_GAME_CONFIG, ""); }
void GameStatic::setGameConfig(const std::string& text) { storeString(KEY_GAME_CONFIG, text); }
std::string GameStatic::getOneSignalPlayerID() { return prefs().get_string(KEY_ONE_SIGNAL_PLAYER_ID, ""); }
void GameStatic::setOneSignalPlayerID(const std::string& id) { storeString(KEY_ONE_SIGNAL_PLAYER_ID, id); }

/* SERVER SONG LISTS */

std::optional<std::vector<std::string>> GameStatic::GetListAllSongsFromServer() {
  return loadServerList(FILE_ALL_SONGS_FROM_SERVER);
}
bool GameStatic::SetListAllSongsFromServer(const std::vector<std::string>& ids) {
  return saveServerList(FILE_ALL_SONGS_FROM_SERVER, ids);
}
std::optional<std::vector<std::string>> GameStatic::GetListNewSongsFromServer() {
  return loadServerList(FILE_NEW_SONGS_FROM_SERVER);
}
bool GameStatic::SetListNewSongsFromServer(const std::vector<std::string>& ids) {
  return saveServerList(FILE_NEW_SONGS_FROM_SERVER, ids);
}
void GameStatic::setIdListStore(IdListStore* store) { idListStore = store; }

engine::Prefs::Rows GameStatic::serverCatalogueRows(std::vector<std::pair<std::string, std::string>> records,
                                                    const std::vector<std::string>& allIds,
                                                    const std::vector<std::string>& newIds) {
  engine::Prefs::Rows rows = std::move(records);
  for (auto& row : rows) row.first.insert(0, PREFIX_SONG_INFO);
  // The lists go last: until they are written the catalogue lists only ids it has records for.
  rows.emplace_back(FILE_ALL_SONGS_FROM_SERVER, joinIdList(allIds));
  rows.emplace_back(FILE_NEW_SONGS_FROM_SERVER, joinIdList(newIds));
  return rows;
}

std::uint64_t GameStatic::beginStoringServerCatalogue(engine::Prefs::Rows rows) {
  return prefs().begin_bulk(std::move(rows));
}

engine::Prefs::BulkState GameStatic::continueStoringServerCatalogue(std::uint64_t write,
                                                                    std::chrono::microseconds budget) {
  return prefs().step_bulk(write, budget);
}
void GameStatic::cancelStoringServerCatalogue(std::uint64_t write) { prefs().cancel_bulk(write); }

void GameStatic::openStore() { engine::app_services().open_url(GameConstants::STORE_URL()); }
