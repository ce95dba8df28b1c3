#pragma once
// Shared building blocks of the loading overlays' templates: a root canvas scaled from the
// 640 x 1138 reference screen, drawn above the screens, with a full-screen dark background.
#include <string>

#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace overlay_canvas {

// A canvas node under `parent` (nullptr: a root) drawn at `sortOrder`.
engine::Node* MakeCanvas(const std::string& name, engine::Node* parent, int sortOrder);
// A full-stretch child "bg" with a dark picture-free image that takes every tap.
engine::Image* MakeBackground(engine::Node* parent, float alpha);
// A centred percent label "LoadingText" under `parent`.
engine::Text* MakePercentText(engine::Node* parent);

}  // namespace overlay_canvas
