/*
 * Checks how remote settings become game constants, from parsing the texts to applying and storing
 * them, and how GSRestAPI builds its callback address. ScriptedService takes the place of the
 * delivery service: a test fills values and turns ready on, then lets frames run on a RemoteConfig
 * component or calls LoadNewConfig directly. The results show in the GameConstants fields, in
 * GamePrefs under the same keys and in the captured log. The fixture hands the service over before
 * a component is created.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <variant>

#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "remote/GSRestAPI.h"
#include "remote/RemoteConfig.h"
#include "support/remote_world.h"

namespace {

// A service that answers what the test says, ready when the test says.
class ScriptedService : public engine::RemoteConfigService {
 public:
  bool ready = false;
  std::map<std::string, std::string, std::less<>> values;
  bool is_ready() const override { return ready; }
  // A value is given out only when the service is ready and has the key. Otherwise the caller gets
  // its own default back, so a test can fill values early and see no effect until ready is set.
  std::string get_value(std::string_view key, std::string_view def) const override {
    const auto it = values.find(key);
    return ready && it != values.end() ? it->second : std::string(def);
  }
};

TEST(RemoteConfigParsing, NumbersAreReadLocaleFreeAndWhole) {
  struct FloatCase {
    const char* text;
    std::optional<float> value;
  };
  // Blanks around the number and one leading plus are accepted, but the whole text must be used
  // up: 9,5 and 95abc give nothing instead of 9 or 95. 1e40 is refused because the largest float
  // is about 3.4e38.
  for (const FloatCase& c : {FloatCase{"9.5", 9.5f},
                             {" 9.5\t", 9.5f},
                             {"+2", 2.0f},
                             {"-2.9", -2.9f},
                             {"1e2", 100.0f},
                             {"9,5", std::nullopt},
                             {"95abc", std::nullopt},
                             {"nan", std::nullopt},
                             {"inf", std::nullopt},
                             {"-infinity", std::nullopt},
                             {"1e40", std::nullopt},
                             {"", std::nullopt},
                             {"+-1", std::nullopt},
                             {"0x10", std::nullopt}}) {
    EXPECT_EQ(RemoteConfig::ParseFloat(c.text), c.value) << c.text;
  }
  struct IntCase {
    const char* text;
    std::optional<int> value;
  };
  // 3.0 is refused rather than cut to 3, and 2147483648 is one more than the largest 32-bit int.
  for (const IntCase& c : {IntCase{"3", 3},
                           {" +3 ", 3},
                           {"-7", -7},
                           {"3.0", std::nullopt},
                           {"abc", std::nullopt},
                           {"2147483648", std::nullopt},
                           {"", std::nullopt},
                           {"1 2", std::nullopt}}) {
    EXPECT_EQ(RemoteConfig::ParseInt(c.text), c.value) << c.text;
  }
}

TEST(RemoteConfigParsing, ColoursInEveryHtmlFormAndByName) {
  struct Case {
    const char* text;
    std::optional<engine::Color> value;
  };
  // Short forms double each digit, so the last 8 in #0F08 is hex 88, 136 of 255; in #0000ff80 the
  // alpha is hex 80, 128 of 255. Without an alpha part the colour is opaque. Five digits fit no
  // form, and hex digits need the leading #.
  const Case cases[] = {
      {"#FF0000", engine::Color{1, 0, 0, 1}},
      {"#f00", engine::Color{1, 0, 0, 1}},
      {"#0000ff80", engine::Color{0, 0, 1, 128 / 255.0f}},
      {"#0F08", engine::Color{0, 1, 0, 136 / 255.0f}},
      {"red", engine::Color{1, 0, 0, 1}},
      {"#12345", std::nullopt},
      {"#GG0000", std::nullopt},
      {"FF0000", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(RemoteConfig::ParseColor(c.text), c.value) << c.text;
}

class RemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { RemoteConfig::SetService(service_); }
  RemoteConfig* create() { return engine::create_node("RemoteConfig")->add_component<RemoteConfig>(); }

  ConstantsSnapshot constants_;
  RemoteWorld world_;
  std::shared_ptr<ScriptedService> service_ = std::make_shared<ScriptedService>();
};

TEST_F(RemoteConfigTest, WithoutTheServiceNothingChangesAndNothingIsStored) {
  create();
  world_.engine().step_frames(3);
  EXPECT_EQ(GameConstants::DEFAULT_BOX_SPEED, 8.0f);
  EXPECT_EQ(GameConstants::ADS_TO_UNLOCK_SONG, 3);
  for (const auto& entry : GameConstants::remoteEntries()) EXPECT_FALSE(GamePrefs().has(entry.key)) << entry.key;
}

TEST_F(RemoteConfigTest, DeliveredValuesApplyOnceReadyAndAreStoredAsDelivered) {
  RemoteConfig* config = create();
  service_->values = {{"DBSPEED", "9.5"}, {"NATUSONG", "abc"}, {"maColor", "#FF0000"}};
  world_.engine().step_frames(1);
  EXPECT_FALSE(config->isRemoteLoaded);
  service_->ready = true;
  engine::LogCapture logs;
  world_.engine().step_frames(2);
  EXPECT_TRUE(config->isRemoteLoaded);
  EXPECT_EQ(GameConstants::DEFAULT_BOX_SPEED, 9.5f);
  EXPECT_TRUE(logs.has(engine::LogLevel::INFO, "DBSPEED = 9.5"));
  EXPECT_EQ(GamePrefs().get_string("DBSPEED"), "9.5");
  // abc is no whole number, so the constant keeps 3, yet the delivered text is stored all the
  // same.
  EXPECT_EQ(GameConstants::ADS_TO_UNLOCK_SONG, 3);
  EXPECT_EQ(GamePrefs().get_string("NATUSONG"), "abc");
  EXPECT_EQ(GameConstants::MAIN_COLOR, (engine::Color{1, 0, 0, 1}));
  EXPECT_NE(GameConstants::BRIGHT_COLOR, (engine::Color{1, 0, 0, 1}));
  // Keys the service lacks are stored empty.
  EXPECT_TRUE(GamePrefs().has("DBSIZE"));
  EXPECT_EQ(GamePrefs().get_string("DBSIZE"), "");

  // The second load happens once: a later change on the service is seen at the next start.
  service_->values["DBSPEED"] = "7";
  world_.engine().step_frames(3);
  EXPECT_EQ(GameConstants::DEFAULT_BOX_SPEED, 9.5f);
}

TEST_F(RemoteConfigTest, ValuesWithWhichAConstantCannotWorkAreRefusedAndTheCurrentOneKept) {
  struct Case {
    const char* key;
    const char* text;
  };
  const Case cases[] = {{"DBSPEED", "0"},    {"DBSPEED", "-3"},    {"DBSIZE", "-0.1"}, {"MAXHEL", "0"},
                        {"TBTAVIDEO", "-5"}, {"TBTAVIDEO2", "-1"}, {"DBSPEED", "NaN"}, {"DBSPEED", "9,5"}};
  service_->ready = true;
  for (const Case& c : cases) service_->values[c.key] = c.text;
  engine::LogCapture logs;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.text);
    // The service holds one key at a time here, so each text is judged alone.
    service_->values = {{c.key, c.text}};
    RemoteConfig::LoadNewConfig();
    EXPECT_EQ(GameConstants::DEFAULT_BOX_SPEED, 8.0f);
    EXPECT_EQ(GameConstants::DEFAULT_BOX_SIZE, 1.6f);
    EXPECT_EQ(GameConstants::MAX_HEALTH, 30);
    EXPECT_EQ(GameConstants::ADS_GAP_SHORT, 5);
    EXPECT_EQ(GameConstants::ADS_GAP_LONG, 60);
  }
  // Six of the eight texts are finite numbers outside their range; NaN and 9,5 are left out of
  // this lower bound.
  EXPECT_GE(logs.count_level(engine::LogLevel::WARNING), 6);
}

TEST_F(RemoteConfigTest, ANumberOutOfRangeIsDroppedWithALogLine) {
  struct Case {
    const char* key;
    const char* text;
  };
  // The first two lie one step outside the 32-bit range of -2147483648 to 2147483647. The third
  // overflows with blanks around it, and 1e999 is too large even for a double.
  const Case cases[] = {{"NATUSONG", "2147483648"},
                        {"NATUSONG", "-2147483649"},
                        {"MAXHEL", " 99999999999999999999 "},
                        {"DBSPEED", "1e999"}};
  service_->ready = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.text);
    service_->values = {{c.key, c.text}};
    engine::LogCapture logs;
    RemoteConfig::LoadNewConfig();
    EXPECT_EQ(GameConstants::ADS_TO_UNLOCK_SONG, 3);
    EXPECT_EQ(GameConstants::MAX_HEALTH, 30);
    EXPECT_EQ(GameConstants::DEFAULT_BOX_SPEED, 8.0f);
    EXPECT_EQ(logs.count(engine::LogLevel::WARNING, std::string("the value of ") + c.key + " is out of range"), 1);
  }
  // The largest price a round's unlocks take is a value like any other, and text that is no
  // number at all stays silent.
  service_->values = {{"NATUSONG", "100"}, {"NSTUSONG", "abc"}};
  engine::LogCapture logs;
  RemoteConfig::LoadNewConfig();
  EXPECT_EQ(GameConstants::ADS_TO_UNLOCK_SONG, 100);
  EXPECT_EQ(GameConstants::STARS_TO_UNLOCK_SONG, 3);
  EXPECT_EQ(logs.count_level(engine::LogLevel::WARNING), 0);
}

TEST_F(RemoteConfigTest, EveryNumberOutsideItsPlayableRangeIsRefusedNamingTheKey) {
  struct Hostile {
    std::string text;
    bool saidForWholeNumbers;  ///< false: no whole number at all, which an integer key drops silently
  };
  service_->ready = true;
  int checked = 0;
  for (const GameConstants::RemoteEntry& entry : GameConstants::remoteEntries()) {
    if (std::holds_alternative<engine::Color*>(entry.field)) continue;
    const bool whole = std::holds_alternative<int*>(entry.field);
    const auto current = [&] {
      return whole ? static_cast<double>(*std::get<int*>(entry.field)) : *std::get<float*>(entry.field);
    };
    const double builtIn = current();
    const auto text = [](double v) {
      char buf[64];
      // Nine significant digits are enough for a float to survive the trip to text and back.
      std::snprintf(buf, sizeof buf, "%.9g", v);
      return std::string(buf);
    };
    // The last three texts are derived from the entry's own range, so they follow the table when a
    // limit changes. Adding 1000 after the multiplication keeps the last one outside even if max
    // is 0.
    const std::vector<Hostile> hostile = {
        {"inf", false},
        {"-inf", false},
        {"nan", false},
        {"1e30", false},
        {"-1e30", false},
        {"1e-45", false},
        {"99999999999999999999", true},
        {"2147483648", true},
        {"-2147483649", true},
        {text(entry.max + 1), true},
        {text(entry.min - 1), true},
        {text(entry.max * 1000 + 1000), true},
    };
    for (const Hostile& h : hostile) {
      SCOPED_TRACE(std::string(entry.key) + " = " + h.text);
      service_->values = {{entry.key, h.text}};
      engine::LogCapture logs;
      RemoteConfig::LoadNewConfig();
      EXPECT_EQ(current(), builtIn);
      const int said =
          logs.count(engine::LogLevel::WARNING, std::string("the value of ") + entry.key + " is out of range");
      // An integer key given 1e30 stays silent, because that text is not read as a whole number,
      // while a float key given 1e30 must warn once. 2147483648 warns for both kinds.
      EXPECT_EQ(said, whole && !h.saidForWholeNumbers ? 0 : 1);
      EXPECT_EQ(logs.count_level(engine::LogLevel::WARNING), said) << "only the key asked for is said";
      ++checked;
    }
    // The ends of the range are values a round plays with.
    for (const double edge : {entry.min, entry.max}) {
      service_->values = {{entry.key, text(edge)}};
      RemoteConfig::LoadNewConfig();
      // A float constant cannot hold every double, so the edge is narrowed the same way before
      // comparing: 0.1 as a float differs from 0.1 as a double.
      EXPECT_DOUBLE_EQ(current(), whole ? edge : static_cast<double>(static_cast<float>(edge))) << entry.key;
    }
    // The edge loop leaves the constant at its maximum, so the starting value is delivered once
    // more before the next entry.
    service_->values = {{entry.key, text(builtIn)}};
    RemoteConfig::LoadNewConfig();
  }
  // 24 numeric entries times 12 texts is 288. A number added to the table, or a text added to the
  // list, has to be counted here too.
  EXPECT_EQ(checked, 24 * 12) << "every number of the table is tried";
}

TEST_F(RemoteConfigTest, ASecondComponentDestroysItsOwnObjectWithoutALoad) {
  RemoteConfig* first = create();
  service_->ready = true;
  service_->values = {{"DBSPEED", "9.5"}};
  engine::Node* second = engine::create_node("RemoteConfig 2");
  second->add_component<RemoteConfig>();
  // The second's creation must not have loaded: the first frame's load is the first's.
  EXPECT_EQ(GameConstants::DEFAULT_BOX_SPEED, 8.0f);
  world_.engine().step_frames(2);
  EXPECT_EQ(RemoteConfig::instance.get(), first);
  EXPECT_EQ(world_.engine().tree().find_components<RemoteConfig>().size(), 1u);
}

TEST_F(RemoteConfigTest, AnOverLongKeyIsReportedAndStillRead) {
  engine::LogCapture logs;
  // The key has 13 characters, one over the limit. The stored text must still come back, so a long
  // key costs an error line and not the lookup.
  GamePrefs().set_string("THIRTEENCHARS", "x");
  EXPECT_EQ(RemoteConfig::GetRemoteString("THIRTEENCHARS"), "x");
  EXPECT_TRUE(logs.has(engine::LogLevel::ERROR, "KEY IS NOT ALLOW THAN 12"));
}

TEST(GSRestAPIAddress, TheStageAndKeyFillTheHostTemplateAndThePathStaysTheSame) {
  RemoteWorld world;
  // The template ends in a slash and the path begins with one, yet the expected address has a
  // single slash between them.
  SecretSettings::set(RemoteSettings::BACKEND_URL, "https://{key}.{stage}.backend.example/");
  GSRestAPI* client = GSRestAPI::Create();
  ASSERT_NE(client, nullptr);
  const std::string path = "/callback/" + client->api_key + "/SS/" + client->credential_secret;
  EXPECT_EQ(client->CallbackUrl(), "https://" + client->api_key + ".LIVE.backend.example" + path);
  // The address is built at each call, so a stage changed after Create shows in the next one.
  client->stage = Stage::PREVIEW;
  EXPECT_EQ(client->CallbackUrl(), "https://" + client->api_key + ".PREVIEW.backend.example" + path);
  SecretSettings::set(RemoteSettings::BACKEND_URL, "");
  EXPECT_EQ(client->CallbackUrl(), "");
}

}  // namespace
