#pragma once
// GameStatic: the stored state of the game, and the song-unlock rules and song queries over it.
//
// Every value that outlives a launch goes through here. The values live in the preferences store
// (GamePrefs); nothing is kept in memory, so every read asks the store and every write is flushed
// to disk before the operation returns. Reading a missing key gives its default and never creates
// it. Yes/no values are integers with a test per key (equal to 1, above 0, other than 0); id lists
// are one text of ids joined by ",". A key that belongs to a thing is a prefix followed directly
// by the thing's id, used exactly as the caller passes it.
//
// The stored-value operations are class-level. The unlock rules and song queries walk the
// catalogue of an instance (songData) and present unlocks through its main menu (mainUI); an
// instance works without a scene, and either may be left empty. Main thread only.
//
// On a scene object GameStatic is also the main scene's hub: it registers itself as `ins`, holds
// the references to the controllers other parts reach through it (set by the scene), knows which
// screen shows, handles the back key, and checks that a song's note file and audio are present
// before it is played (PlaySong). What the hub needs of the round and of the loading overlay lies
// above the core; the game's hub component (GameHub, in gameplay/) derives from GameStatic and
// supplies it through the protected hooks.
//
// The code is in three files, as the tests are: GameStatic.cpp the stored values,
// GameStaticUnlock.cpp the unlock rules and song queries, GameStaticHub.cpp the hub.
#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/MainUIBase.h"
#include "core/Song.h"
#include "core/SongData.h"
#include "engine/core/object.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace engine {
class GameServices;
}

// Controllers of the scenes above the core that the hub refers to (declared where they live).
class GameController;
class StoreController;
class Tutorial;
class RatePopup;

// The screen that shows: the menus or a round.
enum class ScreenType { MAIN_MENU_SCREEN = 0, GAME_SCREEN = 1 };
using GameScreen = ScreenType;

// What the hub's back key asks of the main menu and its results screen. The main menu implements
// it beside MainUIBase; without it the back key on a menu screen only logs a warning.
class HubMenu {
 public:
  virtual ~HubMenu() = default;
  virtual void quitGame() = 0;
  virtual void showMainMenu() = 0;
  // The results screen's revival dialog / result panel is active in the scene.
  virtual bool isRevivalDialogActive() const = 0;
  virtual bool isGameResultActive() const = 0;
  virtual void hideRevivalDialog() = 0;
  virtual void showGameResult() = 0;
  virtual void hideGameResult() = 0;
};

// Where the server's song-id lists are kept between launches (files, not settings). The
// catalogue's DataFileStore installs itself with GameStatic::setIdListStore when it is made.
class IdListStore {
 public:
  virtual ~IdListStore() = default;
  // The list saved under name, or nullopt when there is none or it cannot be read (logged).
  virtual std::optional<std::vector<std::string>> loadIdList(std::string_view name) = 0;
  // Saves the list under name, replacing it whole; false (logged) leaves the old one.
  virtual bool saveIdList(const std::vector<std::string>& ids, std::string_view name) = 0;
};

class GameStatic : public engine::Component {
 public:
  /* STORED KEYS */
  static constexpr const char* KEY_SOUND = "sound";
  static constexpr const char* KEY_MUSIC = "music";
  static constexpr const char* KEY_TUTORIAL = "tutorial";
  static constexpr const char* KEY_REMOVE_ADS = "remove_ads";
  static constexpr const char* KEY_BANNED = "is_banned";
  static constexpr const char* KEY_INIT_PLAYER_COIN = "init_player_coin_status";
  static constexpr const char* PREFIX_CLICK_ADS = "click_ads_";
  static constexpr const char* PREFIX_UNLOCK_SONG = "unlock_song_";
  static constexpr const char* PREFIX_ADS_SONG = "ads_song_";
  static constexpr const char* PREFIX_FAVORITE_SONG = "favorite_song_";
  static constexpr const char* PREFIX_SONG_INFO = "song_info_";
  static constexpr const char* PREFIX_SONG_NAME = "song_name_";
  static constexpr const char* PREFIX_SINGER_NAME = "singer_name_";
  static constexpr const char* PREFIX_HIGH_SCORE = "high_score_";
  static constexpr const char* PREFIX_HIGH_SCORE_STAR = "high_score_star_";
  static constexpr const char* KEY_HIGH_NUMBER = "high_number";
  static constexpr const char* KEY_TOTAL_SONG_UNLOCK = "total_number_song_unlock";
  static constexpr const char* KEY_LAST_SONGS_UNLOCK = "last_songs_unlock";
  static constexpr const char* KEY_UNANNOUNCED_UNLOCKS = "unannounced_unlock_songs";
  static constexpr const char* KEY_LAST_SONG_ID = "last_song_id";
  static constexpr const char* KEY_LIST_NEW_SONG = "list_new_song_id";
  static constexpr const char* KEY_LIST_SONG_EXTRA = "list_song_extra_id";
  static constexpr const char* KEY_RECENT_ADD_NEW_SONGS = "recent_add_new_songs";
  static constexpr const char* KEY_LIST_SONG_VERSION = "list_song_version";
  static constexpr const char* KEY_SONG_DATA_VERSION = "song_data_version";
  static constexpr const char* KEY_SETUP_SONG_DATA_VERSION = "setup_song_data_version";
  static constexpr const char* KEY_NUMBER_SONG_CLIENT = "number_song_client";
  static constexpr const char* KEY_PLAYER_COIN = "player_coin";
  static constexpr const char* KEY_NUM_DIAMOND = "num_diamond";
  static constexpr const char* PREFIX_UNLOCK_BALL = "unlock_ball_";
  static constexpr const char* KEY_BALL_ID = "ball_id";
  static constexpr const char* KEY_LOG_BUY_COIN = "log_buy_coin_data";
  static constexpr const char* KEY_GAME_DATA = "game_data";
  static constexpr const char* KEY_GAME_CONFIG = "game_config";
  static constexpr const char* KEY_ONE_SIGNAL_PLAYER_ID = "one_signal_player_id";
  // Data-file names of the two server lists.
  static constexpr const char* FILE_ALL_SONGS_FROM_SERVER = "list_all_songs_from_server";
  static constexpr const char* FILE_NEW_SONGS_FROM_SERVER = "list_new_songs_from_server";

  /* SETTINGS AND FLAGS */
  static bool isSoundEnabled();  ///< "sound" equals 1 (default 1)
  static void saveSoundSetting(bool on);
  static bool isMusicEnabled();  ///< "music" equals 1 (default 1)
  static void saveMusicSetting(bool on);
  static bool isTutorial();  ///< "tutorial" equals 1
  static void setTutorial(int value);
  static bool isRemoveAds();  ///< "remove_ads" above 0
  static void setRemoveAdsFlag(int value);
  static bool isBanned();  ///< "is_banned" equals 1
  static void setBannedStatus(int value);
  static bool isInitPlayerCoin();  ///< "init_player_coin_status" above 0
  static void setInitPlayerCoinStatus(int value);
  static bool isClickAdsID(int number);  ///< "click_ads_" + number other than 0
  static void setClickAdsID(int number, int value);

  /* PER SONG */
  static bool isSongUnlock(const std::string& id);  ///< "unlock_song_" + id above 0
  static void setSongStatus(const std::string& id, int status);
  static int getNumberAdsOfSong(const std::string& id);
  static void setNumberAdsOfSong(const std::string& id, int count);
  // Counts one more advert watched for the song, in the store itself (two copies of the game
  // both counting count two); answers the count after it.
  static int addNumberAdsOfSong(const std::string& id);
  static bool isFavoriteSong(const std::string& id);  ///< "favorite_song_" + id above 0
  static void setFavoriteSong(const std::string& id, int value);
  // Stores the server's record of a song (a JSON object text). An id that could not safely name
  // a file is refused with a logged error and nothing is stored.
  static void setSongInfo(const std::string& id, const std::string& json);
  // The stored record as a JSON object; nullopt when absent, empty, not an object (logged) or
  // when the id could not safely name a file (logged).
  static std::optional<nlohmann::json> getSongInfo(const std::string& id);
  static std::string getSongName(const std::string& id);
  static void setSongName(const std::string& id, const std::string& name);
  static std::string getSingerName(const std::string& id);
  static void setSingerName(const std::string& id, const std::string& name);

  /* SCORES (key: a song id, "mode-story" or "week-" + number) */
  static int getHighScore(const std::string& key);
  // Stores score when it beats the stored best strictly; true when it was stored.
  static bool saveHighScore(const std::string& key, int score);
  static int getHighScoreStar(const std::string& key);
  // As saveHighScore, with count first lowered to 3.
  static bool saveHighScoreStar(const std::string& key, int count);
  // saveHighScore and saveHighScoreStar of one round's end, stored together or not at all.
  static void saveRoundBest(const std::string& key, int score, int stars);
  static int getHighNumber();
  static bool saveHighNumber(int value);

  /* SONG LISTS, COUNTERS, VERSIONS */
  static int getTotalNumberSongUnlock();
  static void setTotalNumberSongUnlock(int count);
  static void countTotalNumberSongUnlock();  ///< stores the count plus 1
  // The latest unlocks, oldest first.
  static std::vector<std::string> getListLastSongsUnlock();
  static void setListLastSongsUnlock(const std::string& joined);
  // Appends id, dropping the oldest entry once the list holds LAST_SONGS_UNLOCK_LIMIT.
  static void setLastSongsUnlock(const std::string& id);
  // Songs unlocked away from the catalogue (at a round's end) that the catalogue has not yet
  // announced, oldest first. An id joins once; it leaves when its announcement is dismissed.
  static std::vector<std::string> getUnannouncedUnlocks();
  static void addUnannouncedUnlock(const std::string& id);
  static void removeUnannouncedUnlock(const std::string& id);
  static std::string getLastSongID();  ///< default GameConstants::DEFAULT_SONG_ID()
  static void setLastSongID(const std::string& id);
  static std::vector<std::string> getListNewSongs();
  static void setListNewSong(const std::string& joined);
  static std::vector<std::string> getListSongsExtra();
  static void setListSongsExtra(const std::string& joined);
  // Appends id to the extra songs and raises "recent_add_new_songs" to 1, flushing both.
  static void addSongExtra(const std::string& id);
  static void addListSongExtends(const std::string& id) { (void)id; }  ///< does nothing
  static void SetRecentAddNewSongsFlag(int value);
  static int getListSongVersion();
  static void setListSongVersion(int version);
  static int GetSongDataVersion();
  static void SetSongDataVersion(int version);
  // True when the stored start-up pass version is at least version.
  static bool isSetupStatusListSong(int version);
  static void setupStatusListSong(int version);
  static int getNumberSongClient();
  static void setNumberSongClient(int count);
  // Splits a stored id list at ","; empty items (a trailing or doubled ",") are no ids and are dropped.
  static std::vector<std::string> splitIdList(std::string_view joined);
  static std::string joinIdList(const std::vector<std::string>& ids);

  /* CURRENCIES AND THE BALL STORE */
  static int getPlayerCoin();
  static void setPlayerCoin(int coins);
  static void addPlayerCoin(int amount);
  static int getNumDiamond();
  // Adds amount (negative to pay; no bound) and returns the new total.
  static int addDiamond(int amount);
  static bool isUnlockBall(int number);  ///< "unlock_ball_" + number equals 1
  static void unLockBall(int number);
  static int getBallSelected();
  static void saveBallSelected(int number);
  // The purchase log; a missing or unreadable one reads as an empty array.
  static nlohmann::ordered_json getLogBuyCoinData();
  // Appends {"pack_id", "coin_add", "player_coin", "transaction_id"} and stores the log compact.
  static void logBuyCoin(const std::string& packId, int coinAdd, int playerCoin, const std::string& transactionId);
  static void clearLogBuyCoinData();

  /* OTHER TEXTS */
  static void saveGameData(const std::string& text);
  static void saveGameData() {}  ///< does nothing
  static std::string getGameData();
  static bool canContinue();  ///< the stored game data is not empty
  static std::string getGameConfig();
  static void setGameConfig(const std::string& text);
  static void SetGameConfig(const std::string& text) { setGameConfig(text); }
  static std::string getOneSignalPlayerID();
  static void setOneSignalPlayerID(const std::string& id);

  /* SERVER SONG LISTS */
  // The two lists are kept in the preferences store (under their file names), so that they and
  // the song records they name are stored in one transaction; a list an older game kept in its
  // data file is still read while the store has none.
  // The saved list, without ids that could not safely name a file (each logged); nullopt when
  // none is saved or it cannot be read (logged).
  static std::optional<std::vector<std::string>> GetListAllSongsFromServer();
  static bool SetListAllSongsFromServer(const std::vector<std::string>& ids);
  static std::optional<std::vector<std::string>> GetListNewSongsFromServer();
  static bool SetListNewSongsFromServer(const std::vector<std::string>& ids);
  // Installs the data-file store older lists are read from (nullptr removes it); it must outlive
  // its use.
  static void setIdListStore(IdListStore* store);

  /* THE SERVER'S CATALOGUE */
  // What storing the server's catalogue writes: each record (id, JSON object text) as
  // "song_info_" + id, then both server lists. Ids must be safe (the caller checks them). Touches
  // no store, so it may run on any thread (a large catalogue is made ready off the frames).
  static engine::Prefs::Rows serverCatalogueRows(std::vector<std::pair<std::string, std::string>> records,
                                                 const std::vector<std::string>& allIds,
                                                 const std::vector<std::string>& newIds);
  // Starts storing those rows in one transaction written a share per step, so a kill or a
  // failure keeps the old records and lists whole. Answers the write's number for the calls
  // below, or 0 (logged) when it cannot start.
  static std::uint64_t beginStoringServerCatalogue(engine::Prefs::Rows rows);
  // Writes the next share, as much as fits `budget`: RUNNING, then DONE or FAILED (logged once,
  // not retried); IDLE when nothing is being stored.
  static engine::Prefs::BulkState continueStoringServerCatalogue(
      std::uint64_t write, std::chrono::microseconds budget = engine::Prefs::BULK_STEP_BUDGET);
  // Abandons write if it runs: the old records and lists stay.
  static void cancelStoringServerCatalogue(std::uint64_t write);

  /* STORE PAGE AND NO-OPS */
  // Opens GameConstants::STORE_URL() through the platform.
  static void openStore();
  static void postScore(int score, int value) { (void)score, (void)value; }  ///< does nothing

  /* UNLOCK PRICES */
  // Rewarded adverts needed when unlockedCount songs are unlocked: the first row of
  // ADS_TO_UNLOCK_TABLE whose threshold is above it, else ADS_TO_UNLOCK_SONG.
  static int getNumberAdsNeedToUnLock(int unlockedCount);
  // Best stars needed, the same way over STARS_TO_UNLOCK_TABLE, else STARS_TO_UNLOCK_SONG.
  static int getNumberStarNeedToUnLock(int unlockedCount);

  /* CATALOGUE AND MAIN MENU (set by the scene; either may stay empty) */
  std::shared_ptr<SongData> songData;  ///< shared with the catalogue; null when none
  engine::Handle<MainUIBase> mainUI;   ///< weak; none when there is no main menu

  /* HUB: INSTANCE */
  // The live hub: set when a hub component is created (the newest wins); reads none once it is
  // destroyed.
  static inline engine::Handle<GameStatic> ins;
  // True once the game-services sign-in has succeeded; stays true for the run.
  static inline bool IsConnectedGooglePlayService = false;

  /* HUB: REFERENCES (set by the scene; each may be none) */
  engine::Handle<GameController> gameController;    ///< weak: the round controller
  engine::Handle<engine::Node> boxScoreArea;        ///< weak: parent of the round's score pop-ups
  engine::Handle<StoreController> storeController;  ///< weak: the ball store
  engine::Handle<Tutorial> tutorial;                ///< weak: the tutorial panel
  engine::Handle<RatePopup> ratePopup;              ///< weak: the rating prompt
  engine::Handle<engine::Component> adsPopup;       ///< weak: unused
  engine::Handle<engine::Node> toastPool;           ///< weak: unused

  /* HUB: STATE */
  ScreenType currentScreen = ScreenType::MAIN_MENU_SCREEN;
  bool isFirstTime = false;      ///< true from the hub's start until the menu loads a game
  bool isShowCustomAds = false;  ///< unused
  int numberRevival = 0;         ///< revivals granted in the current song's game
  bool revivalRestart = false;   ///< the next round start is a granted revival's restart of its song

  /* HUB: SONG READINESS */
  // Makes sure the song's note file (when it has one) and its audio tracks are present, with the
  // loading overlay shown meanwhile, then hides the overlay and calls onReady (may be empty).
  // What is missing is fetched (FetchSongFiles) and the files tested again; an online song's audio
  // is fetched the same way, so its round never waits on a track that is not there. A failure,
  // a cancel, or missing files that nothing can fetch end the check with a logged error, the
  // overlay hidden, a toast saying what failed and no call; the next call tries again. While a
  // fetch runs, another call starts nothing (logged). Everything present: onReady runs within
  // this call.
  void PlaySong(std::shared_ptr<Song> song, std::function<void()> onReady);
  // True while a fetch started by PlaySong runs.
  bool IsFetchingSong() const { return fetching_; }
  // Stops the fetch under way (the back key on its overlay does this); it ends as a failure.
  void CancelSongFetch();
  // True when id is a built-in song (any letter case) or "<id>.json" is in the data folder.
  static bool hasSongData(const std::string& id);
  // True when every audio track of the song ("<key>_Backing" and "<key>_Vocals" with vocals,
  // else "<key>") is in the data folder's "MusicData/".
  static bool HasSongAudioFile(const Song& song);
  // The files the loaders would read for the song that are neither downloaded nor shipped, as
  // folder-relative paths ("Level/<key>.json", "MusicData/<track>.mp3"); empty when it can play.
  // An online song's audio is left out (it is not looked for before it plays), unless
  // withOnlineAudio. A downloaded track counts only when it passes the download's own check (MP3
  // audio long enough for the song); one that fails is moved aside to ".broken" (logged).
  static std::vector<std::string> MissingSongFiles(const Song& song, bool withOnlineAudio = false);

  /* HUB: GAME SERVICES */
  // Signs in once; IsConnectedGooglePlayService follows the answer. Uses the services set with
  // setGameServices, else a local stand-in on the running engine.
  static void ConnectToGooglePlayService();
  // Opens the platform's leaderboard screen (the local stand-in logs it); only once signed in.
  static void ShowLeaderboardScreen();
  // The game-services platform (not owned; must outlive its use); nullptr: the local stand-in.
  static void setGameServices(engine::GameServices* services);

  /* UNLOCKING */
  // Unlocks id: stores status 1, appends it to the latest unlocks and counts it, all in one
  // flush; then presents it (when showUnlock) and redraws the song list. A song already
  // unlocked changes nothing. Works without a main menu.
  void UnlockSong(const std::string& id, bool showUnlock);
  // Unlocks one locked song drawn uniformly from all of them; nothing when none is locked.
  void unlockRandomSong(bool showUnlock);
  // The start-up pass that sets the unlock status of every song from defaults, stars and
  // adverts; runs once per GameConstants::SONG_STATUS_VERSION, recorded only once it has run.
  void initListSongStatus();

  /* SONG QUERIES (in catalogue order; empty results without a catalogue) */
  SongList getListSongUnLocked() const;
  SongList getListSongLocked() const;
  // The first record whose id equals id exactly, or null.
  std::shared_ptr<Song> getSongByID(const std::string& id) const;
  // The record after / before the first record with id, or null (also at either end).
  std::shared_ptr<Song> getNextSong(const std::string& id) const;
  std::shared_ptr<Song> getPreviousSong(const std::string& id) const;
  // k - 1 for the first locked song at position k > 0; 0 when k is 0 or nothing is locked.
  int getFirstSongLock() const;
  // Up to count ids of locked songs in order, skipping excludedId; empty when count < 1.
  std::vector<std::string> getListSongIDToUnlock(const std::string& excludedId, int count) const;

 protected:
  /* HUB: LIFECYCLE */
  void on_create() override;  ///< becomes ins, runs the start-up song-status pass
  void on_start() override;   ///< isFirstTime, launch count
  void on_update() override;  ///< back key, reset key

  /* HUB: HOOKS FOR THE GAME'S HUB (GameHub overrides them) */
 public:
  // Exchanges the player's and the opponent's characters on the stage of the hub's round (the
  // debug list's "sc"); nothing without a round.
  virtual void SwapStageCharacters() {}
  // Whether the hub has a round controller.
  bool HasRound() const { return RoundGameState().has_value(); }

 protected:
  // The round controller's gameState as its number (PREPARING 0 .. PRE_GAME_OVER 4), or nullopt
  // when there is no round.
  virtual std::optional<int> RoundGameState() const { return std::nullopt; }
  // Shows / hides the full-screen loading overlay around a readiness check.
  virtual void StartLoadingOverlay() {}
  virtual void EndLoadingOverlay() {}
  // Starts fetching `missing` (as MissingSongFiles names them) for `song`, and calls done with ""
  // once they are in place or with what failed; false when nothing can fetch (done never runs).
  virtual bool FetchSongFiles(const Song& /*song*/, const std::vector<std::string>& /*missing*/,
                              std::function<void(const std::string& failure)> /*done*/) {
    return false;
  }
  // Stops the fetch FetchSongFiles started; its done then reports the cancel.
  virtual void CancelFetch() {}
  // Tells the player why a song does not start.
  virtual void ShowSongToast(const std::string& /*text*/) {}

  // The back key's action for the current screen and round state.
  void HandleBackKey();

 private:
  const SongList& songs() const;
  void RunSongStatusPassOnce();

  bool songStatusPassDone_ = false;  ///< the start-up pass ran for this hub
  bool fetching_ = false;            ///< a PlaySong fetch runs
};
