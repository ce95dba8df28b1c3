#pragma once
// Panel: marks the node whose picture is a panel, the box that holds a screen's or a popup's
// controls. It draws nothing of its own; drawn_nodes() (ui_query.h) names the node's picture a
// panel rather than a picture, so a layout check can tell what must stay inside it.
#include "engine/scene/component.h"

namespace engine {

class Panel : public Component {};

}  // namespace engine
