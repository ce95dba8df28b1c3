/*
 * Checks how MapData swaps its two singers: they trade foot positions and sorting orders, turn
 * round by a negative x scale, and change roles in the map, while any third character stays put.
 * Each test places singers under one stage, assigns them to the map and compares their transforms
 * after SwapCharacter. A swap with a singer missing must log an error and move nothing.
 */
#include <gtest/gtest.h>

#include "characters/Character.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "gameplay/MapData.h"

namespace {

class MapDataTest : public ::testing::Test {
 protected:
  Character* Singer(const char* name, engine::Vec3 position, int order, engine::Vec3 scale) {
    engine::Node* n = engine::create_node(name, stage_);
    n->transform().set_local_position(position);
    n->transform().set_local_scale(scale);
    // The order is set on the sprite here and read back through the Character in the tests.
    n->add_component<engine::SpriteRenderer>()->sorting_order = order;
    return n->add_component<Character>();
  }

  // Members are initialised in this order, and it matters: the stage node needs the engine, and
  // the map component needs the stage.
  engine::Engine engine_;
  engine::Node* stage_ = engine::create_node("stage");
  MapData* map_ = stage_->add_component<MapData>();
};

TEST_F(MapDataTest, SingersTradePlacesMirroredAndTakeEachOthersOrder) {
  stage_->transform().set_position({10, 0, 0});  // a stage moved sideways: positions are world ones
  Character* player = Singer("player", {1.5f, -1.6f, 0}, 5, {1, 1, 1});
  Character* opponent = Singer("opponent", {-1.5f, -1.2f, 0}, 3, {1.2f, 1.2f, 2});
  // This foot hangs 0.4 below a singer scaled by 1.2, so the feet and the node's origin differ: a
  // swap that exchanged plain node positions would miss.
  engine::Node* footNode = engine::create_node("foot", opponent->node());
  footNode->transform().set_local_position({0, -0.4f, 0});
  opponent->footTransform = footNode;
  Character* cheer = Singer("cheer", {0, -1, 0}, 1, {1, 1, 1});
  map_->myPlayer = player;
  map_->opPlayer = opponent;
  map_->cheerPlayer = cheer;
  // Taken before the swap, which moves both singers.
  const engine::Vec3 playerFoot = player->GetFootPosition();
  const engine::Vec3 opponentFoot = opponent->GetFootPosition();

  map_->SwapCharacter();

  EXPECT_EQ(map_->myPlayer.get(), opponent) << "the player now sings with the other character";
  EXPECT_EQ(map_->opPlayer.get(), player);
  EXPECT_EQ(opponent->GetFootPosition(), playerFoot);
  EXPECT_EQ(player->GetFootPosition(), opponentFoot);
  // Each singer keeps its own size: 1.2 becomes -1.2 and is not replaced by the other's 1.
  EXPECT_EQ(opponent->transform().local_scale(), (engine::Vec3{-1.2f, 1.2f, 0})) << "mirrored, z flattened";
  EXPECT_EQ(player->transform().local_scale(), (engine::Vec3{-1, 1, 0}));
  EXPECT_EQ(opponent->GetSortingOrder(), 5);
  EXPECT_EQ(player->GetSortingOrder(), 3);
  EXPECT_EQ(cheer->transform().local_position(), (engine::Vec3{0, -1, 0})) << "the third character stays";
  EXPECT_EQ(map_->cheerPlayer.get(), cheer);
}

TEST_F(MapDataTest, SwappingTwiceRestoresPlacesAndFacing) {
  Character* player = Singer("player", {1.5f, -1.6f, 0}, 5, {1, 1, 1});
  Character* opponent = Singer("opponent", {-1.5f, -1.6f, 0}, 3, {1, 1, 1});
  map_->myPlayer = player;
  map_->opPlayer = opponent;
  map_->SwapCharacter();
  map_->SwapCharacter();
  EXPECT_EQ(map_->myPlayer.get(), player);
  EXPECT_EQ(player->transform().position(), (engine::Vec3{1.5f, -1.6f, 0}));
  // The second swap turns x from -1 back to 1, but z stays at the 0 written by the first, so the
  // original scale of {1, 1, 1} does not fully return.
  EXPECT_EQ(player->transform().local_scale(), (engine::Vec3{1, 1, 0}));
  EXPECT_EQ(player->GetSortingOrder(), 5);
}

TEST_F(MapDataTest, WithoutBothSingersNothingMoves) {
  Character* player = Singer("player", {1.5f, -1.6f, 0}, 5, {1, 1, 1});
  map_->myPlayer = player;
  engine::LogCapture log;
  map_->SwapCharacter();
  EXPECT_TRUE(log.has(engine::LogLevel::ERROR, "needs both myPlayer and opPlayer"));
  EXPECT_EQ(map_->myPlayer.get(), player);
  // The untouched z of 1 shows that the singer was not even flattened before the swap gave up.
  EXPECT_EQ(player->transform().local_scale(), (engine::Vec3{1, 1, 1}));
}

TEST_F(MapDataTest, AMapWithoutItsOwnTemplatesLeavesThemUnset) {
  EXPECT_FALSE(map_->tapArea);
  EXPECT_FALSE(map_->shortNote);
  EXPECT_FALSE(map_->longNote);
  EXPECT_TRUE(map_->listStartAnimation.empty());
}

}  // namespace
