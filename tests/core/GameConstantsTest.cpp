/*
 * Pins the starting values of GameConstants and the table that ties remote keys to them. Constants
 * reached through remoteEntries are writable and shared by the whole process, so a remote value
 * replaces the built-in one for every reader. The value tests therefore expect untouched
 * constants, and the one test that writes through an entry puts the old value back. Colours, texts
 * and price tables have tests of their own because they need more than a plain comparison.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/GameConstants.h"
#include "engine/services/app_services.h"

namespace {

TEST(GameConstantsTest, IntegersStartAtTheirValues) {
  // Each row holds a name, the current value and the expected one. The current values are copied
  // when the table is built, and the name is there only to identify a failing row.
  const std::vector<std::pair<const char*, std::pair<int, int>>> cases = {
      {"SONG_STATUS_VERSION", {GameConstants::SONG_STATUS_VERSION, 16}},
      {"DEFAULT_DATA_VERSION", {GameConstants::DEFAULT_DATA_VERSION, 5}},
      {"DEFAULT_NUMBER_SONG_CLIENT", {GameConstants::DEFAULT_NUMBER_SONG_CLIENT, 40}},
      {"MAX_REVIVAL", {GameConstants::MAX_REVIVAL, 5}},
      {"DEFAULT_SCORE_STAR_1", {GameConstants::DEFAULT_SCORE_STAR_1, 10}},
      {"DEFAULT_SCORE_STAR_2", {GameConstants::DEFAULT_SCORE_STAR_2, 20}},
      {"DEFAULT_SCORE_STAR_3", {GameConstants::DEFAULT_SCORE_STAR_3, 1000}},
      {"LOADING_TIMEOUT_MS", {GameConstants::LOADING_TIMEOUT_MS, 15000}},
      {"ADS_TO_UNLOCK_SONG", {GameConstants::ADS_TO_UNLOCK_SONG, 3}},
      {"STARS_TO_UNLOCK_SONG", {GameConstants::STARS_TO_UNLOCK_SONG, 3}},
      {"LAST_SONGS_UNLOCK_LIMIT", {GameConstants::LAST_SONGS_UNLOCK_LIMIT, 2}},
      {"MIN_SONGS_FOR_ADS", {GameConstants::MIN_SONGS_FOR_ADS, 0}},
      {"ADS_GAP_SHORT", {GameConstants::ADS_GAP_SHORT, 5}},
      {"ADS_GAP_LONG", {GameConstants::ADS_GAP_LONG, 60}},
      {"MIN_LAUNCHES_FOR_START_ADS", {GameConstants::MIN_LAUNCHES_FOR_START_ADS, 2}},
      {"MAX_HEALTH", {GameConstants::MAX_HEALTH, 30}},
      {"HEALTH_INCREASE", {GameConstants::HEALTH_INCREASE, 1}},
      {"HEALTH_DECREASE", {GameConstants::HEALTH_DECREASE, 2}},
      {"MAX_HOLD_LENGTH", {GameConstants::MAX_HOLD_LENGTH, 3}},
      {"OPPONENT_NOTES_IN_TUTORIAL", {GameConstants::OPPONENT_NOTES_IN_TUTORIAL, 0}},
      {"SHOW_SERVER_BANNER", {GameConstants::SHOW_SERVER_BANNER, 1}},
      {"SHOW_CHARACTERS", {GameConstants::SHOW_CHARACTERS, 1}},
      {"NUM_PLAY_TO_SHOW_RATE", {GameConstants::NUM_PLAY_TO_SHOW_RATE, 2}},
      {"MAX_NUMBER_BOX_GENERATE", {GameConstants::MAX_NUMBER_BOX_GENERATE, 16}},
      {"SPARE_NUMBER_1", {GameConstants::SPARE_NUMBER_1, 1}},
      {"SPARE_NUMBER_2", {GameConstants::SPARE_NUMBER_2, 24}},
      {"SPARE_NUMBER_3", {GameConstants::SPARE_NUMBER_3, 1}},
  };
  for (const auto& [name, values] : cases) EXPECT_EQ(values.first, values.second) << name;
  EXPECT_FALSE(GameConstants::IS_DEBUG);
  EXPECT_FALSE(GameConstants::IS_TEST_MODE);
  EXPECT_TRUE(GameConstants::SPARE_SWITCH_1);
  EXPECT_TRUE(GameConstants::SPARE_SWITCH_2);
}

TEST(GameConstantsTest, TheFixedTextsNothingReads) {
  // EXPECT_STREQ compares the characters; a plain equality check on C strings would compare their
  // addresses.
  EXPECT_STREQ(GameConstants::GAME_TITLE, "Tap Fall");
  EXPECT_STREQ(GameConstants::APPLICATION_ID, "com.orvalis.tapsong_local");
  EXPECT_STREQ(GameConstants::VERSION_LABEL, "2.4");
  // With a start position of 0, rfind can match only at the very beginning, so the result is 0
  // exactly when the text starts with the prefix.
  EXPECT_EQ(std::string(GameConstants::SOCIAL_PAGE_URL).rfind("https://", 0), 0u);
}

TEST(GameConstantsTest, DecimalsStartAtTheirValues) {
  const std::vector<std::pair<const char*, std::pair<float, float>>> cases = {
      {"STAR_NOTES_RATIO_1", {GameConstants::STAR_NOTES_RATIO_1, 0.25f}},
      {"STAR_NOTES_RATIO_2", {GameConstants::STAR_NOTES_RATIO_2, 0.5f}},
      {"STAR_NOTES_RATIO_3", {GameConstants::STAR_NOTES_RATIO_3, 1.0f}},
      {"MUSIC_DELAY_OFFSET", {GameConstants::MUSIC_DELAY_OFFSET, 0.05f}},
      {"DEFAULT_DELAY_OFFSET", {GameConstants::DEFAULT_DELAY_OFFSET, 0.175f}},
      {"MIN_TIME_CHANGE_FOCUS", {GameConstants::MIN_TIME_CHANGE_FOCUS, 1.0f}},
      {"MIN_DISTANCE_CHANGE_FOCUS", {GameConstants::MIN_DISTANCE_CHANGE_FOCUS, 1.0f}},
      {"DEFAULT_BOX_SPEED", {GameConstants::DEFAULT_BOX_SPEED, 8.0f}},
      {"DEFAULT_BOX_SIZE", {GameConstants::DEFAULT_BOX_SIZE, 1.6f}},
      {"TOUCH_LINE_OFFSET", {GameConstants::TOUCH_LINE_OFFSET, 1.0f}},
      {"LINE_POSITION_Y", {GameConstants::LINE_POSITION_Y, -2.9f}},
      {"MAX_SCREEN_ASPECT", {GameConstants::MAX_SCREEN_ASPECT, 0.6f}},
      {"MIN_TIME_SHOW_OPPONENT_NOTE", {GameConstants::MIN_TIME_SHOW_OPPONENT_NOTE, 0.5f}},
  };
  // The float check allows a few units of rounding in the last place, so a constant may be
  // computed instead of written as the same literal.
  for (const auto& [name, values] : cases) EXPECT_FLOAT_EQ(values.first, values.second) << name;
}

TEST(GameConstantsTest, ColoursAndTheDerivedPairFromTheBuiltInMainColour) {
  // Converts channels to the 0 to 255 scale without clamping, so values above 255 stay visible.
  // Rounding matters because a channel stored as a fraction may scale back to just under its whole
  // number, which a plain cast would cut to one less.
  const auto c255 = [](const engine::Color& c) {
    return std::vector<int>{static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                            static_cast<int>(std::lround(c.b * 255)), static_cast<int>(std::lround(c.a * 255))};
  };
  EXPECT_EQ(c255(GameConstants::MAIN_COLOR), (std::vector<int>{160, 221, 255, 255}));
  // The derived pair lies at equal distances from the main colour 160, 221, 255. Adding 140, 70
  // and 110 gives 300, 291, 365 here; subtracting the same amounts gives 20, 151, 145 for the dark
  // one. Alpha stays at 255 in both.
  EXPECT_EQ(c255(GameConstants::BRIGHT_COLOR), (std::vector<int>{300, 291, 365, 255}));
  EXPECT_EQ(c255(GameConstants::DARK_COLOR), (std::vector<int>{20, 151, 145, 255}));
  EXPECT_EQ(c255(GameConstants::BUTTON_COLOR), (std::vector<int>{0, 0, 0, 255}));
  EXPECT_EQ(c255(GameConstants::BUTTON_UI_COLOR), (std::vector<int>{8, 160, 221, 255}));
  EXPECT_EQ(c255(GameConstants::DISABLE_COLOR), (std::vector<int>{107, 107, 107, 255}));
  // Blue is 365 / 255, about 1.43. Clamping channels to 1 when the colour is built would lose this
  // and change the bright colour.
  EXPECT_GT(GameConstants::BRIGHT_COLOR.b, 1.0f);
}

TEST(GameConstantsTest, RemoteKeysNameTheirEntriesInReadingOrder) {
  using GC = GameConstants;
  // The order is part of the check: entry 0 must be the main colour, which the next test relies on
  // when it writes through that entry.
  const std::vector<std::pair<std::string, GC::Field>> expected = {
      {"maColor", &GC::MAIN_COLOR},
      {"disColor", &GC::DISABLE_COLOR},
      {"brColor", &GC::BRIGHT_COLOR},
      {"buColor", &GC::BUTTON_COLOR},
      {"daColor", &GC::DARK_COLOR},
      {"NATUSONG", &GC::ADS_TO_UNLOCK_SONG},
      {"NSTUSONG", &GC::STARS_TO_UNLOCK_SONG},
      {"NTPGCSADS", &GC::MIN_SONGS_FOR_ADS},
      {"TBTAVIDEO", &GC::ADS_GAP_SHORT},
      {"TBTAVIDEO2", &GC::ADS_GAP_LONG},
      {"NTPGCSRATE", &GC::NUM_PLAY_TO_SHOW_RATE},
      {"MNBGEN", &GC::MAX_NUMBER_BOX_GENERATE},
      {"TPGSCSA", &GC::MIN_LAUNCHES_FOR_START_ADS},
      {"MAXHEL", &GC::MAX_HEALTH},
      {"MAXHLNC", &GC::MAX_HOLD_LENGTH},
      {"HINSAM", &GC::HEALTH_INCREASE},
      {"HDCSAM", &GC::HEALTH_DECREASE},
      {"ISOPNINTU", &GC::OPPONENT_NOTES_IN_TUTORIAL},
      {"ISSHADSPU", &GC::SHOW_SERVER_BANNER},
      {"ISSHOWCHAR", &GC::SHOW_CHARACTERS},
      {"DBSPEED", &GC::DEFAULT_BOX_SPEED},
      {"DBSIZE", &GC::DEFAULT_BOX_SIZE},
      {"DTPMUSIC", &GC::MUSIC_DELAY_OFFSET},
      {"DTCDEF", &GC::DEFAULT_DELAY_OFFSET},
      {"MINTCF", &GC::MIN_TIME_CHANGE_FOCUS},
      {"MINDCF", &GC::MIN_DISTANCE_CHANGE_FOCUS},
      {"OBOXT", &GC::TOUCH_LINE_OFFSET},
      {"LINEPOSY", &GC::LINE_POSITION_Y},
      {"MINTSOAMN", &GC::MIN_TIME_SHOW_OPPONENT_NOTE},
  };
  const auto& entries = GC::remoteEntries();
  // Stops the test on a size mismatch, because the loop indexes both lists by the same position.
  ASSERT_EQ(entries.size(), expected.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].key, expected[i].first) << i;
    // Compares which constant the entry points to, not its value. HEALTH_INCREASE and
    // SHOW_CHARACTERS both start at 1, so swapping their keys would go unnoticed if only values
    // were compared.
    EXPECT_TRUE(entries[i].field == expected[i].second) << entries[i].key;
    // Keys may have at most 12 characters; the longest at present, such as TBTAVIDEO2, have 10.
    EXPECT_LE(std::string(entries[i].key).size(), 12u) << entries[i].key;
  }
}

TEST(GameConstantsTest, ARemoteMainColourLeavesTheDerivedColours) {
  const engine::Color bright = GameConstants::BRIGHT_COLOR;
  // Saved because the write below changes the constant for the whole process. The std::get in that
  // write throws if entry 0 does not hold a colour pointer.
  const engine::Color saved = GameConstants::MAIN_COLOR;
  *std::get<engine::Color*>(GameConstants::remoteEntries()[0].field) = engine::Color(1, 0, 0, 1);
  EXPECT_EQ(GameConstants::MAIN_COLOR, engine::Color(1, 0, 0, 1));
  // The bright colour is a value of its own, not recalculated on a write. Derived again from pure
  // red it would read 395, 70, 110 instead of 300, 291, 365.
  EXPECT_EQ(GameConstants::BRIGHT_COLOR, bright);
  // Without this, a colour test that runs later in the same process would see red as the main
  // colour.
  GameConstants::MAIN_COLOR = saved;
}

TEST(GameConstantsTest, TextsAndAddresses) {
  EXPECT_EQ(GameConstants::DEFAULT_SONG_ID(), "tutorial");
  EXPECT_EQ(GameConstants::SHARE_WORD(), "Perfect");
  // The text ends with the share word, so a change to that word has to be made in this expectation
  // too.
  EXPECT_EQ(GameConstants::SHARE_TEXT(), "Come play this piano game : Perfect");
  // The id in the address is taken from the app services at run time, so the expectation is built
  // from the same source and not from APPLICATION_ID.
  EXPECT_EQ(GameConstants::STORE_URL().find("/store/apps/details?id=" + engine::app_services().application_id()) !=
                std::string::npos,
            true)
      << GameConstants::STORE_URL();
  EXPECT_NE(GameConstants::DEV_PAGE_URL().find("/store/apps/dev?id="), std::string::npos);
  EXPECT_TRUE(engine::AppServices::is_openable_url(GameConstants::STORE_URL()));
}

TEST(GameConstantsTest, PriceTablesStartWithTheirRows) {
  // Two rows share threshold 1 with prices 1 and 2, so the table must stay an ordered list: a map
  // keyed by threshold would keep only one of them. The last price, 3, equals the starting value
  // of ADS_TO_UNLOCK_SONG.
  const auto& ads = GameConstants::ADS_TO_UNLOCK_TABLE;
  EXPECT_EQ(ads.size(), 3u);
  EXPECT_EQ(ads[0].threshold, 1);
  EXPECT_EQ(ads[0].price, 1);
  EXPECT_EQ(ads[1].threshold, 1);
  EXPECT_EQ(ads[1].price, 2);
  EXPECT_EQ(ads[2].threshold, 99999);
  EXPECT_EQ(ads[2].price, 3);
  // Here too the closing row has threshold 99999, and its price of 3 equals the starting value of
  // STARS_TO_UNLOCK_SONG.
  const auto& stars = GameConstants::STARS_TO_UNLOCK_TABLE;
  EXPECT_EQ(stars.size(), 2u);
  EXPECT_EQ(stars[0].threshold, 1);
  EXPECT_EQ(stars[0].price, 1);
  EXPECT_EQ(stars[1].threshold, 99999);
  EXPECT_EQ(stars[1].price, 3);
}

}  // namespace
