/*
 * Exchanges the two singers' places, facing and drawing order, then the handles, so myPlayer still
 * names the singer standing on the player's side.
 */
#include "gameplay/MapData.h"

#include "engine/log/log.h"

namespace {
// Negating x flips the current facing, so a second swap restores it: x goes 1, -1, 1.
void Mirror(Character& c) {
  const engine::Vec3 s = c.transform().local_scale();
  c.transform().set_local_scale({-s.x, s.y, 0});
}
}  // namespace

void MapData::SwapCharacter() {
  Character* a = myPlayer.get();
  Character* b = opPlayer.get();
  if (!a || !b) {
    engine::log_error("MapData", "SwapCharacter on " + node()->describe() +
                                     " needs both myPlayer and opPlayer; the singers stay where they are");
    return;
  }
  // Both foot points and orders are read before either singer moves.
  const engine::Vec3 pA = a->GetFootPosition();
  const engine::Vec3 pB = b->GetFootPosition();
  const int oA = a->GetSortingOrder();
  const int oB = b->GetSortingOrder();
  a->SetPosition(pB);
  Mirror(*a);
  a->SetSortingOrder(oB);
  b->SetPosition(pA);
  Mirror(*b);
  b->SetSortingOrder(oA);
  // Uses the raw pointers taken at the top, so overwriting myPlayer loses nothing.
  myPlayer = b;
  opPlayer = a;
}
