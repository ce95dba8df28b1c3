// The backend client's record of deployment settings and the request helper's single instance.
#include <gtest/gtest.h>

#include "core/GameConstants.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "remote/GSConfig.h"
#include "remote/GSHelper.h"
#include "remote/GSRestAPI.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

TEST(GSConfigTest, TheShippedRecordHoldsTheSecretSettingsTheClientUses) {
  const GSConfig& shipped = GSConfig::Shipped();
  // These two size checks stop the test when they fail, because the lines below read entry 0 of
  // both lists.
  ASSERT_EQ(shipped.LIST_KEYS.size(), 1u);
  ASSERT_EQ(shipped.LIST_SECRETS.size(), 1u);
  EXPECT_EQ(shipped.LIST_KEYS[0].size(), 12u);
  EXPECT_EQ(shipped.LIST_SECRETS[0].size(), 32u);
  // One source: the settings the constants table reads (placeholders unless a deployment sets them).
  EXPECT_EQ(shipped.LIST_KEYS, GameConstants::APP_IDENTIFIERS());
  EXPECT_EQ(shipped.LIST_SECRETS, GameConstants::APP_KEYS());

  engine::Engine eng;
  GSRestAPI* client = GSRestAPI::Create();
  ASSERT_NE(client, nullptr);
  // With one entry in each list, entry 0 is the pair a newly created client has to carry.
  EXPECT_EQ(client->api_key, shipped.LIST_KEYS[0]);
  EXPECT_EQ(client->credential_secret, shipped.LIST_SECRETS[0]);
  EXPECT_EQ(client->credential, "SS");
}

class GSHelperInstanceTest : public ::testing::Test {
 protected:
  // The helper's instance outlives a single test, and the test below ends with Instance()
  // answering null. Resetting on both sides keeps that state from reaching a test that runs before
  // or after this one.
  void SetUp() override { GSHelper::ResetForTests(); }
  void TearDown() override { GSHelper::ResetForTests(); }
};

TEST_F(GSHelperInstanceTest, InstanceMakesOneHelperAndNoneOnceOneIsDestroyed) {
  engine::Engine eng;
  LogCapture log;
  GSHelper* helper = GSHelper::Instance();
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->node()->name(), "(singleton) GSHelper");
  EXPECT_TRUE(log.has(LogLevel::INFO, "[Singleton] An instance of GSHelper is needed in the scene"));
  EXPECT_EQ(GSHelper::Instance(), helper);

  // The helper is destroyed through its node, and a whole frame passes before Instance() is asked
  // again. From then on it must answer null and log a warning instead of making a second helper.
  engine::destroy(helper->node());
  eng.step_frames(1, 1.0f / 60);
  EXPECT_EQ(GSHelper::Instance(), nullptr) << "no helper comes back while the game shuts down";
  EXPECT_TRUE(log.has(LogLevel::WARNING, "[Singleton] Instance 'GSHelper' already destroyed on application quit."));
}

}  // namespace
