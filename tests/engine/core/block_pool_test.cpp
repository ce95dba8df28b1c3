/*
 * Checks where a BlockPool places objects and how freed slots return, first on local pools and
 * then through the node and component pools an engine uses. A release names a size of the same
 * class as the allocation. Live counts show whether everything came back; for the engine's pools
 * they are compared with counts taken once the engine exists, not with zero.
 */
#include "engine/core/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/node.h"

namespace {

bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#else
  return false;
#endif
}

TEST(BlockPool, ObjectsOfASizeSitSideBySideOnCacheLinesAndFreedSlotsComeBack) {
  if (sanitized()) GTEST_SKIP() << "sanitized builds give every object its own allocation";
  engine::BlockPool pool;
  std::vector<void*> made;
  for (int i = 0; i < 100; ++i) made.push_back(pool.allocate(56));
  for (size_t i = 1; i < made.size(); ++i)
    EXPECT_EQ(static_cast<char*>(made[i]) - static_cast<char*>(made[i - 1]), 64) << "slot " << i;
  for (void* p : made) EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 64, 0u);
  EXPECT_EQ(pool.live(), 100u);
  pool.release(made[40], 56);
  // Both 56 and 60 fit a 64-byte slot. Taking the slot back also makes made[40] live again, so the
  // loop below releases each of the 100 slots exactly once.
  EXPECT_EQ(pool.allocate(60), made[40]) << "the same size class reuses the freed slot";
  for (void* p : made) pool.release(p, 56);
  EXPECT_EQ(pool.live(), 0u);
  // With every object of the class gone, the class starts again from its first block.
  EXPECT_EQ(pool.allocate(56), made[0]);
}

TEST(BlockPool, LargeObjectsAndEverySizeClassStayApartAndWritable) {
  engine::BlockPool pool;
  std::vector<std::pair<unsigned char*, size_t>> made;
  // The sizes sit on both sides of 32 and 1024, where a rounding slip would hand out too small a
  // slot.
  for (size_t size : {1u, 31u, 32u, 33u, 200u, 1024u, 1025u, 5000u})
    for (int i = 0; i < 3; ++i) {
      auto* p = static_cast<unsigned char*>(pool.allocate(size));
      // The fill is size + i cut to a byte, so three neighbours of one size differ: 1024 gives 0,
      // 1 and 2. Objects are stored three per size in turn, which lets the check below recover i
      // as k % 3.
      for (size_t b = 0; b < size; ++b) p[b] = static_cast<unsigned char>(size + i);
      made.emplace_back(p, size);
    }
  // No two objects overlap: each still holds what was written into it.
  for (size_t k = 0; k < made.size(); ++k)
    for (size_t b = 0; b < made[k].second; ++b)
      ASSERT_EQ(made[k].first[b], static_cast<unsigned char>(made[k].second + k % 3)) << made[k].second;
  for (auto& [p, size] : made) pool.release(p, size);
  EXPECT_EQ(pool.live(), 0u);
}

struct alignas(64) Wide : engine::Component {
  unsigned char lane[64] = {};
};
struct Small : engine::Component {
  int value = 7;
};

TEST(BlockPool, ComponentsAndNodesOfAnEngineComeFromTheirPoolsAndOverAlignedOnesKeepTheirAlignment) {
  engine::Engine eng;
  const size_t nodes = engine::BlockPool::nodes().live();
  const size_t components = engine::BlockPool::components().live();
  engine::Node* root = engine::create_node("root");
  // Handles rather than pointers, because they are read again after their nodes are destroyed.
  std::vector<engine::Handle<engine::Node>> children;
  for (int i = 0; i < 10; ++i) {
    engine::Node* child = root->create_child("c");
    child->add_component<Small>();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(child->add_component<Wide>()) % 64, 0u);
    children.emplace_back(child);
  }
  // The root and its ten children make 11.
  EXPECT_EQ(engine::BlockPool::nodes().live(), nodes + 11);
  EXPECT_EQ(engine::BlockPool::components().live(), components + 10) << "the over-aligned ones are not pooled";
  // A transform turned into a layout rectangle keeps its placement.
  engine::Node* ui = children[3].get();
  ui->transform().set_local_position({1, 2, 3});
  ui->transform().set_local_scale({2, 2, 1});
  engine::RectTransform& rect = ui->make_rect_transform();
  EXPECT_EQ(&rect, ui->rect_transform());
  EXPECT_EQ(static_cast<engine::Transform*>(&rect), &ui->transform());
  EXPECT_EQ(ui->transform().local_position().y, 2);
  EXPECT_EQ(ui->transform().local_scale().x, 2);
  EXPECT_EQ(root->rect_transform(), nullptr);
  // Destroying the root takes the children and their components with it, so this one call brings
  // both counts back after the next frame.
  engine::destroy(root);
  EXPECT_EQ(engine::BlockPool::nodes().live(), nodes + 11) << "freed at the end of the frame";
  eng.frame(0.016f);
  EXPECT_EQ(engine::BlockPool::nodes().live(), nodes);
  EXPECT_EQ(engine::BlockPool::components().live(), components);
  for (const auto& h : children) EXPECT_FALSE(h) << "handles read none";
}

}  // namespace
