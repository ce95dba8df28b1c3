#pragma once
// Console commands that walk the screens without a person, one line after another (see
// ConsoleScript):
//   scene                     prints the current scene
//   wait-scene NAME [SECONDS] waits until NAME is the current scene; on time-out (default 30 s)
//                             logs an error, sets exit status 3 and quits
//   wait SECONDS              waits that much game time (the engine's unscaled clock)
//   buttons                   prints every control a tap could click now, front-most first:
//                             button PATH "LABEL" X Y @ WX WY (the centre in canvas coordinates,
//                             as tap takes them, then in window pixels, x right and y down)
//   layout                    prints every shown node that draws, back to front (see drawn_nodes()):
//                             rect PATH KIND X Y W H, KIND picture, label, button, field or panel,
//                             X Y the top-left corner and W H the size in window pixels
//   press TEXT                clicks the one such control whose node name or label is TEXT
//   tap X Y                   a tap at canvas coordinates (see engine/ui/ui_query.h)
//   type TEXT                 types TEXT into the text field that has the focus (an error when
//                             none has it)
//   back                      presses and releases the back key
//   screenshot FILE           saves the current frame as a PNG
//   text NAME                 prints the first shown label on a node named NAME, tags left out:
//                             text NAME "TEXT", or text NAME (none)
//   active NAME               prints how many shown nodes are named NAME: active NAME N
//   quit                      stops the game after this frame
// Results go to `print` (the app's standard output); refusals are logged errors.
#include <functional>
#include <string>

namespace engine {

class Engine;
class ConsoleScript;

struct ScreenCommandHooks {
  std::function<void(const std::string&)> print;       ///< one result line
  std::function<bool(const std::string&)> screenshot;  ///< saves the frame; false when it could not
};

inline constexpr float DEFAULT_WAIT_SCENE_SECONDS = 30;
inline constexpr int WAIT_SCENE_TIMEOUT_STATUS = 3;
// The touch id of scripted taps: not the mouse (0), not a finger (small ids), not a key touch (Input::KEY_TOUCH_ID and
// up).
inline constexpr int SCRIPT_TOUCH_ID = 900;

// Registers the commands above on `engine`'s console, holding `script` while they take frames.
void add_screen_commands(Engine& engine, ConsoleScript& script, ScreenCommandHooks hooks);
// Prints "scene: NAME" through `print` each time a scene is built, from now on.
void print_scene_changes(Engine& engine, std::function<void(const std::string&)> print);

}  // namespace engine
