// The round controller's part that an autoplay driver reads: the boxes it may press.
#include <algorithm>
#include <vector>

#include "gameplay/GameController.h"

/* THE ROUND'S AUTOPLAY TARGETS */

void GameController::CollectAutoplayTargets(std::vector<AutoplayTarget>& out) const {
  const float tapY = TapLineY();
  const float speed = gameState == GameState::PLAYING ? boxSpeed : 0.0f;
  for (const ObjectPool* pool : {&boxSquarePool, &boxSquareLongPool})
    pool->ForEachUsed([&](engine::Node* object) {
      const BoxBase* box = object->get_component<BoxBase>();
      if (!box || box->isOpponent || box->isEnded || !object->active_in_hierarchy()) return;
      AutoplayTarget t;
      t.id = box->boxID;
      t.lane = box->lane;
      t.distance = box->WorldY() - tapY;
      t.speed = speed;
      t.hold = box->IsLong() ? box->sizeY : 0.0f;
      out.push_back(t);
    });
  // Spawn order: boxes of one row reach the line in the same frame and are pressed in it.
  std::sort(out.begin(), out.end(), [](const AutoplayTarget& a, const AutoplayTarget& b) { return a.id < b.id; });
}
