/*
 * Builds the table's derived texts once and lists the entries that a remote key can replace. The
 * text getters all read one shared Texts object, so whichever is called first fixes the values for
 * the rest. remoteEntries() works differently: its rows point at the live static values, so a
 * write through a row reaches the next reader of that value.
 */
#include "core/GameConstants.h"

#include "core/BuiltInSongs.h"
#include "core/SecretSettings.h"
#include "engine/services/app_services.h"

namespace {

constexpr const char* STORE_HOST = "https://play.google.com";
constexpr const char* DEVELOPER_ID = "Tapfall";
// Built-in values of the two secret settings; a deployment replaces them through SecretSettings.
constexpr const char* BUILT_IN_APP_IDENTIFIER = "TFLOCAL00001";
constexpr const char* BUILT_IN_APP_KEY = "b403ec06ef77c0317f39c1c7b6972eb8";

// Owns the strings and lists that the getters return by reference.
struct Texts {
  std::string defaultSongId;
  std::string shareWord;
  std::string shareText;
  std::string storeUrl;
  std::string devPageUrl;
  std::vector<std::string> appIdentifiers;
  std::vector<std::string> appKeys;
};

// Filled as one on the first read of any text, so they all see the same moment's inputs.
const Texts& texts() {
  // The lambda runs only on the first call, so a song list, application id or setting that changes
  // later is not picked up until the program restarts.
  static const Texts t = [] {
    Texts filled;
    const auto& ids = BuiltInSongs::ids();
    // An empty song list yields an empty id, because front() on an empty container is undefined.
    filled.defaultSongId = ids.empty() ? std::string() : ids.front();
    filled.shareWord = "Perfect";
    // Needs shareWord filled first; the result is "Come play this piano game : Perfect".
    filled.shareText = "Come play this piano game : " + filled.shareWord;
    filled.storeUrl = std::string(STORE_HOST) + "/store/apps/details?id=" + engine::app_services().application_id();
    filled.devPageUrl = std::string(STORE_HOST) + "/store/apps/dev?id=" + DEVELOPER_ID;
    filled.appIdentifiers = {SecretSettings::get("app_identifier", BUILT_IN_APP_IDENTIFIER)};
    filled.appKeys = {SecretSettings::get("app_key", BUILT_IN_APP_KEY)};
    return filled;
  }();
  return t;
}

}  // namespace

// The references returned here point into a function-level static, so callers can keep them
// without copying until the program shuts down.
const std::string& GameConstants::DEFAULT_SONG_ID() { return texts().defaultSongId; }
const std::string& GameConstants::SHARE_WORD() { return texts().shareWord; }
const std::string& GameConstants::SHARE_TEXT() { return texts().shareText; }
const std::string& GameConstants::STORE_URL() { return texts().storeUrl; }
const std::string& GameConstants::DEV_PAGE_URL() { return texts().devPageUrl; }
const std::vector<std::string>& GameConstants::APP_IDENTIFIERS() { return texts().appIdentifiers; }
const std::vector<std::string>& GameConstants::APP_KEYS() { return texts().appKeys; }

const std::vector<GameConstants::RemoteEntry>& GameConstants::remoteEntries() {
  // The type of each pointer picks the Field alternative: int, float or colour. Colour rows give
  // no bounds, so their min and max stay 0 and must not be read as a range. Changing a bound here
  // also means changing the note beside the entry in the header.
  static const std::vector<RemoteEntry> entries = {
      {"maColor", &MAIN_COLOR},
      {"disColor", &DISABLE_COLOR},
      {"brColor", &BRIGHT_COLOR},
      {"buColor", &BUTTON_COLOR},
      {"daColor", &DARK_COLOR},
      {"NATUSONG", &ADS_TO_UNLOCK_SONG, 1, 100},
      {"NSTUSONG", &STARS_TO_UNLOCK_SONG, 1, 3},
      {"NTPGCSADS", &MIN_SONGS_FOR_ADS, 0, 1000},
      {"TBTAVIDEO", &ADS_GAP_SHORT, 0, 3600},
      {"TBTAVIDEO2", &ADS_GAP_LONG, 0, 3600},
      {"NTPGCSRATE", &NUM_PLAY_TO_SHOW_RATE, 0, 1000},
      {"MNBGEN", &MAX_NUMBER_BOX_GENERATE, 1, 1000},
      {"TPGSCSA", &MIN_LAUNCHES_FOR_START_ADS, 0, 1000},
      {"MAXHEL", &MAX_HEALTH, 1, 1000},
      {"MAXHLNC", &MAX_HOLD_LENGTH, 1, 100},
      {"HINSAM", &HEALTH_INCREASE, 0, 100},
      {"HDCSAM", &HEALTH_DECREASE, 0, 100},
      {"ISOPNINTU", &OPPONENT_NOTES_IN_TUTORIAL, 0, 1},
      {"ISSHADSPU", &SHOW_SERVER_BANNER, 0, 1},
      {"ISSHOWCHAR", &SHOW_CHARACTERS, 0, 1},
      {"DBSPEED", &DEFAULT_BOX_SPEED, 1, 32},
      {"DBSIZE", &DEFAULT_BOX_SIZE, 0.5, 5},
      {"DTPMUSIC", &MUSIC_DELAY_OFFSET, -1, 1},
      {"DTCDEF", &DEFAULT_DELAY_OFFSET, -1, 1},
      {"MINTCF", &MIN_TIME_CHANGE_FOCUS, 0, 60},
      {"MINDCF", &MIN_DISTANCE_CHANGE_FOCUS, 0, 20},
      {"OBOXT", &TOUCH_LINE_OFFSET, 0.1, 5},
      {"LINEPOSY", &LINE_POSITION_Y, -4.5, 0},
      {"MINTSOAMN", &MIN_TIME_SHOW_OPPONENT_NOTE, 0, 10},
  };
  return entries;
}
