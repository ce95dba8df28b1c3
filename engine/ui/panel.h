#pragma once
// Panel: marks the node that is a panel, the box that holds a screen's or a popup's controls,
// whether its own picture or its children's draw it. It draws nothing itself; drawn_nodes()
// (ui_query.h) lists the node as a panel, so a layout check can tell what must stay inside it.
#include "engine/scene/component.h"

namespace engine {

class Panel : public Component {};

}  // namespace engine
