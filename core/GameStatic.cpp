#include "core/GameStatic.h"

#include "core/LaunchCount.h"

#include <algorithm>
#include <cctype>

#include "core/BuiltInSongs.h"
#include "core/GameConstants.h"
#include "core/GamePrefs.h"
#include "core/SafeJson.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/platform/app_services.h"
#include "engine/platform/game_services.h"
#include "engine/time/random.h"

namespace {

constexpr const char* TAG = "GameStatic";
// A song record or a purchase log is a few hundred bytes; a stored text far past that is damage.
constexpr JsonLimits STORED_JSON_LIMITS{256u * 1024u, 16};

IdListStore* idListStore = nullptr;  ///< not owned; installed by the catalogue

engine::Prefs& prefs() { return GamePrefs(); }
// Every write is taken to disk before the operation returns, so a crash or kill right after it
// keeps the value.
void flush() { prefs().save(); }

std::string keyFor(const char* prefix, std::string_view thing) { return std::string(prefix) + std::string(thing); }
std::string keyFor(const char* prefix, int number) { return std::string(prefix) + std::to_string(number); }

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

// Saves the best value under key when it beats the stored one strictly.
bool saveBest(const std::string& key, int value) {
  if (prefs().get_int(key, 0) >= value) return false;
  storeInt(key, value);
  return true;
}

std::optional<std::vector<std::string>> loadServerList(const char* name) {
  if (idListStore == nullptr) {
    engine::log_error(TAG, std::string("no data-file store installed; cannot read ") + name);
    return std::nullopt;
  }
  auto list = idListStore->loadIdList(name);
  if (!list) return std::nullopt;
  std::vector<std::string> safe;
  safe.reserve(list->size());
  for (auto& id : *list) {
    if (checkOutsideId(id, name)) safe.push_back(std::move(id));
  }
  return safe;
}

bool saveServerList(const char* name, const std::vector<std::string>& ids) {
  if (idListStore == nullptr) {
    engine::log_error(TAG, std::string("no data-file store installed; cannot save ") + name);
    return false;
  }
  return idListStore->saveIdList(ids, name);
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

int priceFrom(const auto& table, int unlockedCount, int fallback) {
  for (const PriceRow& row : table) {
    if (row.threshold > unlockedCount) return row.price;
  }
  return fallback;
}

}  // namespace

/* SETTINGS AND FLAGS */

bool GameStatic::isSoundEnale() { return prefs().get_int(KEY_SOUND, 1) == 1; }
void GameStatic::saveSoundSetting(bool on) { storeInt(KEY_SOUND, on ? 1 : 0); }
bool GameStatic::isMusicEnale() { return prefs().get_int(KEY_MUSIC, 1) == 1; }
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

bool GameStatic::isSongUnlock(const std::string& id) { return prefs().get_int(keyFor(PREFIX_UNLOCK_SONG, id), 0) > 0; }
void GameStatic::setSongStatus(const std::string& id, int status) { storeInt(keyFor(PREFIX_UNLOCK_SONG, id), status); }
int GameStatic::getNumberAdsOfSong(const std::string& id) { return prefs().get_int(keyFor(PREFIX_ADS_SONG, id), 0); }
void GameStatic::setNumberAdsOfSong(const std::string& id, int count) { storeInt(keyFor(PREFIX_ADS_SONG, id), count); }
bool GameStatic::isFavoriteSong(const std::string& id) {
  return prefs().get_int(keyFor(PREFIX_FAVORITE_SONG, id), 0) > 0;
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

std::string GameStatic::getSongName(const std::string& id) { return prefs().get_string(keyFor(PREFIX_SONG_NAME, id), ""); }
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
bool GameStatic::saveHighScore(const std::string& key, int score) { return saveBest(keyFor(PREFIX_HIGH_SCORE, key), score); }
int GameStatic::getHighScoreStar(const std::string& key) {
  return prefs().get_int(keyFor(PREFIX_HIGH_SCORE_STAR, key), 0);
}
bool GameStatic::saveHighScoreStar(const std::string& key, int count) {
  return saveBest(keyFor(PREFIX_HIGH_SCORE_STAR, key), std::min(count, 3));
}
int GameStatic::getHighNumber() { return prefs().get_int(KEY_HIGH_NUMBER, 0); }
bool GameStatic::saveHighNumber(int value) { return saveBest(KEY_HIGH_NUMBER, value); }

/* SONG LISTS, COUNTERS, VERSIONS */

int GameStatic::getTotalNumberSongUnlock() { return prefs().get_int(KEY_TOTAL_SONG_UNLOCK, 0); }
void GameStatic::setTotalNumberSongUnlock(int count) { storeInt(KEY_TOTAL_SONG_UNLOCK, count); }
void GameStatic::countTotalNumberSongUnlock() { storeInt(KEY_TOTAL_SONG_UNLOCK, getTotalNumberSongUnlock() + 1); }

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

void GameStatic::setLastSongsUnlock(const std::string& id) { storeString(KEY_LAST_SONGS_UNLOCK, latestUnlocksWith(id)); }

std::string GameStatic::getLastSongID() {
  return prefs().get_string(KEY_LAST_SONG_ID, GameConstants::DEFAULT_SONG_ID());
}
void GameStatic::setLastSongID(const std::string& id) { storeString(KEY_LAST_SONG_ID, id); }
std::vector<std::string> GameStatic::getListNewSongs() { return splitIdList(prefs().get_string(KEY_LIST_NEW_SONG, "")); }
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
void GameStatic::addPlayerCoin(int amount) { storeInt(KEY_PLAYER_COIN, getPlayerCoin() + amount); }
int GameStatic::getNumDiamond() { return prefs().get_int(KEY_NUM_DIAMOND, 0); }
int GameStatic::addDiamond(int amount) {
  const int total = getNumDiamond() + amount;
  storeInt(KEY_NUM_DIAMOND, total);
  return total;
}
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

void GameStatic::openStore() { engine::app_services().open_url(GameConstants::STORE_URL()); }

/* UNLOCK PRICES */

int GameStatic::getNumberAdsNeedToUnLock(int unlockedCount) {
  return priceFrom(GameConstants::ADS_TO_UNLOCK_TABLE, unlockedCount, GameConstants::ADS_TO_UNLOCK_SONG);
}
int GameStatic::getNumberStarNeedToUnLock(int unlockedCount) {
  return priceFrom(GameConstants::STARS_TO_UNLOCK_TABLE, unlockedCount, GameConstants::STARS_TO_UNLOCK_SONG);
}

/* UNLOCKING */

const SongList& GameStatic::songs() const {
  static const SongList none;
  return songData ? songData->listSong : none;
}

void GameStatic::UnlockSong(const std::string& id, bool showUnlock) {
  // A second unlock would count the song twice and list it twice among the latest unlocks.
  if (isSongUnlock(id)) return;
  if (MainUIBase* menu = mainUI.get()) menu->unlockSongID = id;

  prefs().set_int(keyFor(PREFIX_UNLOCK_SONG, id), 1);
  prefs().set_string(KEY_LAST_SONGS_UNLOCK, latestUnlocksWith(id));
  prefs().set_int(KEY_TOTAL_SONG_UNLOCK, getTotalNumberSongUnlock() + 1);
  // One flush for the three values: a kill cannot leave the song unlocked but uncounted, which
  // would lower every later price.
  flush();

  // The menu may have gone while the status was written; look again.
  if (MainUIBase* menu = mainUI.get(); menu != nullptr && showUnlock) menu->checkAndShowUnlockSong();
  if (MainUIBase* menu = mainUI.get()) menu->reloadSongList();
}

void GameStatic::unlockRandomSong(bool showUnlock) {
  const SongList locked = getListSongLocked();
  if (locked.empty()) return;
  const int pick = engine::random().int_in_range(0, static_cast<int>(locked.size()) - 1);
  UnlockSong(locked[static_cast<size_t>(pick)]->id, showUnlock);
}

void GameStatic::initListSongStatus() {
  const int version = GameConstants::SONG_STATUS_VERSION;
  if (isSetupStatusListSong(version)) return;
  if (!songData) {
    // Not recorded as done: the pass runs at the next start, when the catalogue is there.
    engine::log_error(TAG, "Song Data is null");
    return;
  }
  const SongList& list = songData->listSong;
  const int starsToUnlock = GameConstants::STARS_TO_UNLOCK_SONG;
  auto unlockQuietly = [](const Song& song) { prefs().set_int(keyFor(PREFIX_UNLOCK_SONG, song.id), 1); };

  // First walk: songs open by default or by stars (their own, or the previous song's).
  int unlocked = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const Song& song = *list[i];
    if (BuiltInSongs::isDefaultUnlocked(song.id) || getHighScoreStar(song.id) >= starsToUnlock) {
      unlockQuietly(song);
      ++unlocked;
    } else if (isSongUnlock(song.id)) {
      ++unlocked;
    } else if (i > 0 && getHighScoreStar(list[i - 1]->id) >= starsToUnlock) {
      unlockQuietly(song);
      ++unlocked;
    }
  }
  // Second walk: songs still locked that have earned their price. Unlocked songs were all
  // counted above; counting them again would raise the prices for the rest.
  for (const auto& entry : list) {
    const Song& song = *entry;
    if (isSongUnlock(song.id)) continue;
    if (getNumberAdsOfSong(song.id) >= getNumberAdsNeedToUnLock(unlocked) ||
        getHighScoreStar(song.id) >= getNumberStarNeedToUnLock(unlocked)) {
      unlockQuietly(song);
      ++unlocked;
    }
  }
  // The version goes in with the statuses, in one flush: a pass cut short is run again.
  prefs().set_int(KEY_SETUP_SONG_DATA_VERSION, version);
  flush();
}

/* SONG QUERIES */

SongList GameStatic::getListSongUnLocked() const {
  SongList result;
  for (const auto& song : songs()) {
    if (isSongUnlock(song->id)) result.push_back(song);
  }
  return result;
}

SongList GameStatic::getListSongLocked() const {
  SongList result;
  for (const auto& song : songs()) {
    if (!isSongUnlock(song->id)) result.push_back(song);
  }
  return result;
}

std::shared_ptr<Song> GameStatic::getSongByID(const std::string& id) const {
  for (const auto& song : songs()) {
    if (song->id == id) return song;
  }
  return nullptr;
}

std::shared_ptr<Song> GameStatic::getNextSong(const std::string& id) const {
  const SongList& list = songs();
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    if (list[i]->id == id) return list[i + 1];
  }
  return nullptr;
}

std::shared_ptr<Song> GameStatic::getPreviousSong(const std::string& id) const {
  const SongList& list = songs();
  for (size_t i = 1; i < list.size(); ++i) {
    if (list[i]->id == id) return list[i - 1];
  }
  return nullptr;
}

int GameStatic::getFirstSongLock() const {
  const SongList& list = songs();
  for (size_t k = 0; k < list.size(); ++k) {
    if (!isSongUnlock(list[k]->id)) return k == 0 ? 0 : static_cast<int>(k) - 1;
  }
  return 0;
}

std::vector<std::string> GameStatic::getListSongIDToUnlock(const std::string& excludedId, int count) const {
  std::vector<std::string> result;
  if (count < 1) return result;
  for (const auto& song : songs()) {
    if (song->id == excludedId || isSongUnlock(song->id)) continue;
    result.push_back(song->id);
    if (static_cast<int>(result.size()) == count) break;
  }
  return result;
}

/* HUB */

namespace {

constexpr const char* HUB_TAG = "GameStatic";
constexpr int ROUND_PREPARING = 0;
constexpr int ROUND_GAME_OVER = 3;

engine::GameServices* gameServicesOverride = nullptr;  ///< not owned
std::unique_ptr<engine::LocalGameServices> localGameServices;
const engine::Engine* localGameServicesEngine = nullptr;  ///< the engine whose queue the stand-in uses

const char* trueFalse(bool value) { return value ? "True" : "False"; }

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A downloaded copy in the data folder, or the one shipped with the game.
bool noteFilePresent(const std::string& key) {
  const std::string name = key + ".json";
  if (!engine::is_safe_file_name(name)) return false;
  return engine::files().exists(name) || engine::files().asset_exists("Level/" + name);
}

bool trackPresent(const std::string& track) {
  if (!engine::is_safe_file_name(track + ".mp3")) return false;
  return engine::music_file_in_data_folder(track) || engine::files().asset_exists("MusicData/" + track + ".mp3");
}

// The audio tracks the music player loads for the song.
std::vector<std::string> tracksOf(const Song& song) {
  if (song.hasVocal) return {song.GetInstrumentalAudioName(), song.GetVocalAudioName()};
  return {song.GetFileKey()};
}

}  // namespace

void GameStatic::on_create() {
  ins = engine::Handle<GameStatic>(this);
  // A scene that sets songData before adding the hub gets the pass now; the usual order (add,
  // then set the fields) gets it when the hub starts.
  if (songData) RunSongStatusPassOnce();
}

void GameStatic::on_start() {
  RunSongStatusPassOnce();
  isFirstTime = true;
  // The home screen counts the launch too; whichever starts first raises the counter.
  LaunchCount::CountThisLaunch();
}

void GameStatic::RunSongStatusPassOnce() {
  if (songStatusPassDone_) return;
  songStatusPassDone_ = true;
  initListSongStatus();
}

void GameStatic::on_update() {
  const engine::Input* input = engine::Input::current();
  if (!input) return;
  if (input->back_key_down()) HandleBackKey();
  if ((GameConstants::IS_DEBUG || GameConstants::IS_TEST_MODE) && input->key_down(engine::Key::C)) {
    engine::log_warning(HUB_TAG, "reset key: every stored value is deleted");
    prefs().remove_all();
    flush();
  }
}

void GameStatic::HandleBackKey() {
  HubMenu* menu = dynamic_cast<HubMenu*>(mainUI.get());
  if (currentScreen == ScreenType::MAIN_MENU_SCREEN) {
    if (menu)
      menu->quitGame();
    else
      engine::log_warning(HUB_TAG, "back key on the menu screen, but there is no main menu to quit from");
    return;
  }
  const std::optional<int> state = RoundGameState();
  if (!state) return;
  if (*state == ROUND_PREPARING) {
    if (menu)
      menu->showMainMenu();
    else
      engine::log_warning(HUB_TAG, "back key before the round started, but there is no main menu to go back to");
  } else if (*state == ROUND_GAME_OVER && menu) {
    if (menu->isRevivalDialogActive()) {
      menu->hideRevivalDialog();
      menu->showGameResult();
    } else if (menu->isGameResultActive()) {
      menu->hideGameResult();
      menu->showMainMenu();
    }
  }
}

/* SONG READINESS */

bool GameStatic::hasSongData(const std::string& id) {
  for (const auto& builtIn : BuiltInSongs::ids())
    if (equalsIgnoreCase(builtIn, id)) return true;
  if (!engine::is_safe_id(id)) {
    checkOutsideId(id, "note file");
    return false;
  }
  return engine::files().exists(id + ".json");
}

bool GameStatic::HasSongAudioFile(const Song& song) {
  for (const auto& track : tracksOf(song))
    if (!engine::music_file_in_data_folder(track)) return false;
  return true;
}

std::vector<std::string> GameStatic::MissingSongFiles(const Song& song) {
  std::vector<std::string> missing;
  if (song.hasSongData && !noteFilePresent(song.GetFileKey())) missing.push_back("Level/" + song.GetFileKey() + ".json");
  if (!song.IsOnline)
    for (const auto& track : tracksOf(song))
      if (!trackPresent(track)) missing.push_back("MusicData/" + track + ".mp3");
  return missing;
}

void GameStatic::PlaySong(std::shared_ptr<Song> song, std::function<void()> onReady) {
  if (!song) {
    engine::log_error(HUB_TAG, "PlaySong without a song record; nothing is played");
    return;
  }
  const std::vector<std::string> missing = MissingSongFiles(*song);
  bool dataReady = true, audioReady = true;
  for (const auto& path : missing) (path.starts_with("Level/") ? dataReady : audioReady) = false;
  engine::log_info(HUB_TAG, std::string("isSongDataReady :: ") + trueFalse(dataReady) +
                                " -- isSongAudioReady :: " + trueFalse(audioReady));
  StartLoadingOverlay();
  // Nothing in the game downloads a song yet, so a file missing now stays missing: end here with
  // the reason instead of waiting behind the overlay for ever.
  EndLoadingOverlay();
  if (!missing.empty()) {
    std::string list;
    for (const auto& path : missing) list += (list.empty() ? "" : ", ") + path;
    engine::log_error(HUB_TAG, "song " + song->id + " cannot be played: missing " + list);
    return;
  }
  if (onReady) onReady();
}

/* GAME SERVICES */

void GameStatic::setGameServices(engine::GameServices* services) { gameServicesOverride = services; }

void GameStatic::ConnectToGooglePlayService() {
  if (IsConnectedGooglePlayService) return;
  engine::GameServices* services = gameServicesOverride;
  if (!services) {
    engine::Engine* running = engine::Engine::current();
    if (!running) {
      engine::log_warning(HUB_TAG, "game-services sign-in asked for while no engine runs");
      return;
    }
    if (!localGameServices || localGameServicesEngine != running) {
      localGameServices = std::make_unique<engine::LocalGameServices>(running->main_queue());
      localGameServicesEngine = running;
    }
    services = localGameServices.get();
  }
  services->sign_in([](bool signedIn) {
    engine::log_info(HUB_TAG, std::string("Connected to google play service :: ") + trueFalse(signedIn));
    IsConnectedGooglePlayService = signedIn;
  });
}
