#pragma once
// Questions a script or a test asks of the user interface as the player sees it: which controls
// a tap could reach now, and where they are.
//
// Canvas coordinates: canvas units (screen pixels / the canvas's scale factor), x right and
// y down from the canvas's top-left corner, so the numbers read like a picture of the screen.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/screen.h"

namespace engine {

class Node;
class PointerTarget;

struct ClickableControl {
  Handle<PointerTarget> target;  ///< weak: the button, toggle or text field
  std::string path;              ///< "Canvas/Panel/PlayButton"
  std::string label;             ///< the first label on it or below it (tags removed), else its accessible name
  Vec2 centre;                   ///< canvas coordinates (see above)
  Vec2 screen_centre;            ///< screen pixels, y down
};

/* QUERIES */
// Every button, toggle and text field that a tap at its centre would click now: on an active node, on screen,
// interactable, not faded out, not clipped away and not covered by anything drawn above it.
// Front-most first. Empty while the event system is switched off (taps go nowhere then).
std::vector<ClickableControl> clickable_controls();
// The controls of clickable_controls() whose node name or label is exactly `text`.
std::vector<ClickableControl> find_clickable(const std::string& text);

// What a drawn node is to the player.
enum class DrawnKind { PICTURE, LABEL, BUTTON, FIELD, PANEL };

struct DrawnNode {
  std::string path;  ///< "Canvas/Panel/PlayButton"
  DrawnKind kind = DrawnKind::PICTURE;
  ScreenRect rect;  ///< window pixels, y down; a label's is that of its laid-out text, not of its box
};

// Every shown node that draws, back to front: the world's pictures first, then each canvas in
// hierarchy order. A button, toggle or text field is one line (its face is part of it), whether or
// not its face shows; a node marked Panel is a panel (its picture, or its rectangle when its
// children's pictures draw it); a label is one line more. A
// node its clip (a scroll list's mask) cuts gives the part that shows; left out: what is fully
// transparent, empty text, and what its clip or the window hides entirely. A rotated picture
// gives its unrotated rectangle.
std::vector<DrawnNode> drawn_nodes();
// "picture", "label", "button", "field" or "panel".
const char* drawn_kind_name(DrawnKind kind);

/* COORDINATES */
// A point in the canvas coordinates of the front-most drawing canvas, in screen pixels.
// Without any canvas the point is taken as screen pixels.
Vec2 canvas_to_screen(Vec2 canvas_point);

}  // namespace engine
