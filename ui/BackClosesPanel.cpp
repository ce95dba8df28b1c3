/*
 * Tests and closes one panel, the node's active state standing in for absent callbacks.
 */
#include "ui/BackClosesPanel.h"

#include "engine/scene/node.h"

bool BackClosesPanel::IsPanelOpen() const {
  if (!is_active_and_enabled()) return false;
  return isOpen ? isOpen() : true;
}

void BackClosesPanel::Close() {
  if (onBack) onBack();
  else node()->set_active(false);
}
