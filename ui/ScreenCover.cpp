/*
 * Switches covered nodes on or off together, skipping destroyed ones.
 */
#include "ui/ScreenCover.h"

void ScreenCover::Show(bool shown) {
  for (const engine::Handle<engine::Node>& handle : covered)
    if (engine::Node* n = handle.get()) n->set_active(shown);
}
