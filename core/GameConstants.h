#pragma once
// GameConstants: the class-level table of tuning values, switches, colours and texts that every
// part of the game reads at the moment it needs a value.
//
// Numbers and colours are plain class-level values, already filled before any code runs; the
// texts are filled together on the first read of any of them (DEFAULT_SONG_ID takes the first
// built-in song id then). The remote configuration overwrites the entries listed by
// remoteEntries() at start; nothing else writes the table, and since readers read it at each use
// a replaced value takes effect everywhere. Main thread only.
//
// The remote key of each entry is noted beside it (at most 12 characters each), with the values
// a round can be played with: a remote value outside them is refused and the entry keeps its
// value. The ranges are generous around the built-in values; they only keep out what breaks
// play (a speed that skips every note, a tap line off the screen, a best score inflated for
// good). remoteEntries() holds the same ranges, which is what the remote configuration checks.
// Colours have no range: every colour the remote text can say is one a round can be drawn with.
#include <array>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/math.h"

// One row of a price table: the price holds while the count of unlocked songs is below threshold.
struct PriceRow {
  int threshold;
  int price;
};

namespace game_constants_detail {
inline constexpr engine::Color BUILT_IN_MAIN_COLOR = engine::Color::rgba8(160, 221, 255);
inline constexpr engine::Vec3 COLOR_SHIFT{140 / 255.0f, 70 / 255.0f, 110 / 255.0f};
constexpr engine::Color shifted(engine::Color c, float sign) {
  return {c.r + sign * COLOR_SHIFT.x, c.g + sign * COLOR_SHIFT.y, c.b + sign * COLOR_SHIFT.z, 1.0f};
}
}  // namespace game_constants_detail

class GameConstants {
 public:
  /* SWITCHES */
  static inline bool IS_DEBUG = false;      ///< enables the hub's reset key
  static inline bool IS_TEST_MODE = false;  ///< test switch of the ads, the round and the reset key
  // Two switches nothing reads.
  static inline bool SPARE_SWITCH_1 = true;
  static inline bool SPARE_SWITCH_2 = true;

  /* INTEGERS */
  static inline int SONG_STATUS_VERSION = 16;  ///< version of the start-up song-status pass
  static inline int DEFAULT_DATA_VERSION = 5;
  static inline int DEFAULT_NUMBER_SONG_CLIENT = 40;
  static inline int MAX_REVIVAL = 5;
  static inline int DEFAULT_SCORE_STAR_1 = 10;
  static inline int DEFAULT_SCORE_STAR_2 = 20;
  static inline int DEFAULT_SCORE_STAR_3 = 1000;
  static inline int LOADING_TIMEOUT_MS = 15000;
  static inline int ADS_TO_UNLOCK_SONG = 3;          ///< "NATUSONG", 1 to 100; the advert price past the table
  static inline int STARS_TO_UNLOCK_SONG = 3;        ///< "NSTUSONG", 1 to 3; the star price past the table
  static inline int LAST_SONGS_UNLOCK_LIMIT = 2;     ///< length of the latest-unlocks list
  static inline int MIN_SONGS_FOR_ADS = 0;           ///< "NTPGCSADS", 0 to 1000
  static inline int ADS_GAP_SHORT = 5;               ///< "TBTAVIDEO", 0 to 3600 seconds
  static inline int ADS_GAP_LONG = 60;               ///< "TBTAVIDEO2", 0 to 3600 seconds
  static inline int NUM_PLAY_TO_SHOW_RATE = 2;       ///< "NTPGCSRATE", 0 to 1000
  static inline int MAX_NUMBER_BOX_GENERATE = 16;    ///< "MNBGEN", 1 to 1000
  static inline int MIN_LAUNCHES_FOR_START_ADS = 2;  ///< "TPGSCSA", 0 to 1000
  static inline int MAX_HEALTH = 30;                 ///< "MAXHEL", 1 to 1000
  static inline int MAX_HOLD_LENGTH = 3;             ///< "MAXHLNC", 1 to 100
  static inline int HEALTH_INCREASE = 1;             ///< "HINSAM", 0 to 100
  static inline int HEALTH_DECREASE = 2;             ///< "HDCSAM", 0 to 100
  static inline int OPPONENT_NOTES_IN_TUTORIAL = 0;  ///< "ISOPNINTU", 0 or 1
  static inline int SHOW_SERVER_BANNER = 1;          ///< "ISSHADSPU", 0 or 1
  static inline int SHOW_CHARACTERS = 1;             ///< "ISSHOWCHAR", 0 or 1
  // Three integers nothing reads.
  static inline int SPARE_NUMBER_1 = 1;
  static inline int SPARE_NUMBER_2 = 24;
  static inline int SPARE_NUMBER_3 = 1;

  /* DECIMALS */
  static inline float STAR_NOTES_RATIO_1 = 0.25f;
  static inline float STAR_NOTES_RATIO_2 = 0.5f;
  static inline float STAR_NOTES_RATIO_3 = 1.0f;
  static inline float DEFAULT_BOX_SPEED = 8.0f;            ///< "DBSPEED", 1 to 32
  static inline float DEFAULT_BOX_SIZE = 1.6f;             ///< "DBSIZE", 0.5 to 5
  static inline float MUSIC_DELAY_OFFSET = 0.05f;          ///< "DTPMUSIC", -1 to 1 seconds
  static inline float DEFAULT_DELAY_OFFSET = 0.175f;       ///< "DTCDEF", -1 to 1 seconds
  static inline float MIN_TIME_CHANGE_FOCUS = 1.0f;        ///< "MINTCF", 0 to 60 seconds
  static inline float MIN_DISTANCE_CHANGE_FOCUS = 1.0f;    ///< "MINDCF", 0 to 20
  static inline float TOUCH_LINE_OFFSET = 1.0f;            ///< "OBOXT", 0.1 to 5
  static inline float LINE_POSITION_Y = -2.9f;             ///< "LINEPOSY", -4.5 to 0
  static inline float MIN_TIME_SHOW_OPPONENT_NOTE = 0.5f;  ///< "MINTSOAMN", 0 to 10 seconds
  static inline float MAX_SCREEN_ASPECT = 0.6f;

  /* PRICE TABLES (rows read in order) */
  static inline std::array<PriceRow, 3> ADS_TO_UNLOCK_TABLE{{{1, 1}, {1, 2}, {99999, 3}}};
  static inline std::array<PriceRow, 2> STARS_TO_UNLOCK_TABLE{{{1, 1}, {99999, 3}}};

  /* COLOURS (channels from 0 to 1; the bright one goes past 1 on purpose) */
  static inline engine::Color MAIN_COLOR = game_constants_detail::BUILT_IN_MAIN_COLOR;  ///< "maColor"
  static constexpr engine::Vec3 COLOR_SHIFT = game_constants_detail::COLOR_SHIFT;
  // Derived from the built-in main colour, so a remote main colour does not move them.
  static inline engine::Color BRIGHT_COLOR =
      game_constants_detail::shifted(game_constants_detail::BUILT_IN_MAIN_COLOR, 1.0f);  ///< "brColor"
  static inline engine::Color DARK_COLOR =
      game_constants_detail::shifted(game_constants_detail::BUILT_IN_MAIN_COLOR, -1.0f);  ///< "daColor"
  static inline engine::Color BUTTON_COLOR = engine::Color::black();                      ///< "buColor"
  static inline engine::Color BUTTON_UI_COLOR = engine::Color::rgba8(8, 160, 221);
  static inline engine::Color DISABLE_COLOR = engine::Color::rgba8(107, 107, 107);  ///< "disColor"

  /* FIXED TEXTS (nothing reads them: the window takes its title and the store its id from the
     app's description) */
  static constexpr const char* GAME_TITLE = "Tap Fall";
  static constexpr const char* APPLICATION_ID = "com.orvalis.tapsong_local";
  static constexpr const char* SOCIAL_PAGE_URL = "https://tapfall.example/community";
  static constexpr const char* VERSION_LABEL = "2.4";

  /* TEXTS (filled on the first read of any of them) */
  // The first of the built-in song ids: the last-played song before any was played.
  static const std::string& DEFAULT_SONG_ID();
  static const std::string& SHARE_WORD();
  // The share invitation, ending in " : " and SHARE_WORD.
  static const std::string& SHARE_TEXT();
  // The app's details page in the store, for the application id the platform reports.
  static const std::string& STORE_URL();
  // The store page that lists the makers' apps.
  static const std::string& DEV_PAGE_URL();
  // One 12-character identifier and one 32-character key. They are settings (SecretSettings
  // "app_identifier" and "app_key") with built-in defaults; never log them.
  static const std::vector<std::string>& APP_IDENTIFIERS();
  static const std::vector<std::string>& APP_KEYS();

  /* REMOTE REPLACEMENT */
  using Field = std::variant<int*, float*, engine::Color*>;
  struct RemoteEntry {
    const char* key;  ///< the remote key
    Field field;      ///< the entry it replaces
    double min = 0;   ///< numbers only: the smallest value a round can be played with
    double max = 0;   ///< numbers only: the largest
  };
  // Every entry that has a remote key, in the order the remote configuration reads them.
  static const std::vector<RemoteEntry>& remoteEntries();
};
