#include "gameplay/HighScore.h"

#include "core/GameStatic.h"
#include "core/StringUtils.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "gameplay/RoundTexts.h"

engine::Text* HighScore::FindLabel() const {
  if (engine::Text* label = node()->get_component_in_children<engine::Text>()) return label;
  return node()->get_component<engine::Text>();
}

void HighScore::RefreshInfo(const std::string& newId) {
  id = newId;
  const int score = GameStatic::getHighScore(id);
  // Shown first, so that a hidden view whose label sits on a child finds it and never comes
  // back with an old score on it.
  if (score > 0) node()->set_active(true);
  if (engine::Text* label = FindLabel())
    label->text = std::string(round_texts::LABEL_PREFIX) + StringUtils::getNumberDot(static_cast<double>(score));
  if (score <= 0) node()->set_active(false);
}
