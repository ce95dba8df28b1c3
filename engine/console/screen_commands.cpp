/*
 * Registers the console commands that drive the user interface from a script: they look up scenes,
 * controls and nodes, and act by feeding touches, keys and text to the input. Commands that need
 * time put a hold on the script, so the next line waits for their effect, while the others finish
 * at once. Results go through one shared print function and refusals go to the log. The handlers
 * keep plain pointers to the engine and the script, so both must still exist whenever a command
 * that uses them runs.
 */
#include "engine/console/screen_commands.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/console/console_script.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_query.h"

namespace engine {
namespace {

constexpr const char* TAG = "console";

// The whole text must be one finite number: "2.5" passes, "2.5s" fails because parsing stops
// before the end, and "inf" fails the finite test. On failure `out` keeps its value.
bool read_float(const std::string& text, float& out) {
  double d = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, d);
  if (ec != std::errc() || p != end || !std::isfinite(d)) return false;
  out = static_cast<float>(d);
  return true;
}

// Rounds to a whole number for printing, so 412.6 becomes "413".
std::string number(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(v));
  return buffer;
}

// Puts one space between words, so "New" and "Game" give "New Game". No words give an empty text,
// which press and type refuse.
std::string join(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

// A press and a release fed at once: the input shows them on two frames, so the click has
// happened once two frames have ended.
void tap_at(ConsoleScript& script, Vec2 screen) {
  Input* input = Input::current();
  if (!input) {
    log_error(TAG, "tap: there is no input to feed");
    return;
  }
  input->feed_touch(SCRIPT_TOUCH_ID, TouchPhase::BEGAN, screen);
  input->feed_touch(SCRIPT_TOUCH_ID, TouchPhase::ENDED, screen);
  // Fed while frame 10 draws, the tap holds the script until the draw of frame 12, after frames 11
  // and 12 have both dispatched their input.
  script.hold_frames(2);
}

// Counts the node itself and everything below it. An inactive node ends the descent, so its whole
// subtree adds nothing, and a null node counts as 0.
int count_active(const Node* node, const std::string& name) {
  if (!node || !node->active_in_hierarchy()) return 0;
  int n = node->name() == name ? 1 : 0;
  for (size_t i = 0; i < node->child_count(); ++i) n += count_active(node->child(i), name);
  return n;
}

}  // namespace

void add_screen_commands(Engine& engine, ConsoleScript& script, ScreenCommandHooks hooks) {
  Console& console = engine.console();
  // Shared by the handlers that print, which run long after this function has returned. Without a
  // print hook, lines go to standard output.
  auto print = std::make_shared<std::function<void(const std::string&)>>(
      hooks.print ? std::move(hooks.print) : [](const std::string& line) { std::printf("%s\n", line.c_str()); });
  Engine* e = &engine;
  ConsoleScript* s = &script;

  console.add_command<>("scene", "prints the current scene",
                        std::function<void()>([e, print] { (*print)(e->tree().scene_name()); }));

  console.add_command_words(
      "wait-scene", "waits until the named scene is current (NAME [SECONDS], default 30)",
      [e, s](const std::vector<std::string>& words) {
        if (words.empty() || words.size() > 2) {
          log_error(TAG, "wait-scene takes a scene name and, optionally, seconds");
          return false;
        }
        float seconds = DEFAULT_WAIT_SCENE_SECONDS;
        // The default stays in `seconds` unless a second word is given; a negative time is refused
        // like a malformed one.
        if (words.size() == 2 && (!read_float(words[1], seconds) || seconds < 0)) {
          log_error(TAG, "wait-scene: " + quote_for_log(words[1]) + " is not a number of seconds");
          return false;
        }
        const std::string name = words[0];
        // Fixed when the command runs: started at 12.0 with the default 30 seconds, the wait gives
        // up at 42.0.
        const double deadline = e->clock().unscaled_time_precise() + seconds;
        s->hold_until([e, s, name, deadline] {
          // The scene is asked before the clock, so one that arrives on the very frame the time
          // runs out still counts. For the same reason a time of 0 gives the scene one check, on
          // the next frame.
          if (e->tree().scene_name() == name) return true;
          if (e->clock().unscaled_time_precise() < deadline) return false;
          log_error(TAG, "wait-scene: " + quote_for_log(name) + " did not come within the time; the scene is \"" +
                             e->tree().scene_name() + "\"");
          s->fail(WAIT_SCENE_TIMEOUT_STATUS);
          e->request_quit();
          // A time-out ends the hold too; the failure is carried by the exit status and the quit
          // request.
          return true;
        });
        return true;
      });

  console.add_command<float>("wait", "waits this many seconds of game time",
                             std::function<void(float)>([e, s](float seconds) {
                               // A negative wait becomes 0, which still holds the next line until
                               // the following frame.
                               if (seconds < 0) seconds = 0;
                               const double until = e->clock().unscaled_time_precise() + seconds;
                               s->hold_until([e, until] { return e->clock().unscaled_time_precise() >= until; });
                             }));

  console.add_command<>(
      "buttons", "prints every control a tap could click now: path, label, centre (canvas, then window pixels)",
      std::function<void()>([print] {
        for (const ClickableControl& c : clickable_controls())
          (*print)("button " + c.path + " \"" + c.label + "\" " + number(c.centre.x) + " " + number(c.centre.y) +
                   " @ " + number(c.screen_centre.x) + " " + number(c.screen_centre.y));
      }));

  console.add_command<>("layout",
                        "prints every shown node that draws, back to front: rect PATH KIND X Y W H (window pixels)",
                        std::function<void()>([print] {
                          for (const DrawnNode& d : drawn_nodes())
                            (*print)("rect " + d.path + " " + drawn_kind_name(d.kind) + " " + number(d.rect.x) + " " +
                                     number(d.rect.y) + " " + number(d.rect.w) + " " + number(d.rect.h));
                        }));

  console.add_command_words(
      "press", "clicks the one clickable control whose name or label is the text",
      [s](const std::vector<std::string>& words) {
        const std::string text = join(words);
        if (text.empty()) {
          log_error(TAG, "press needs the name or label of a control");
          return false;
        }
        const std::vector<ClickableControl> found = find_clickable(text);
        // Exactly one match is required, so an ambiguous text presses nothing and the log lists
        // the path of each candidate. No hold is set in that case, and the next line runs at once.
        if (found.size() != 1) {
          std::string which;
          for (const ClickableControl& c : found) which += " " + c.path;
          log_error(TAG, "press " + quote_for_log(text) + ": " +
                             (found.empty() ? std::string("no clickable control has this name or label")
                                            : std::to_string(found.size()) + " controls match:" + which));
          return true;  // the line was understood; nothing is pressed
        }
        // screen_centre is already in window pixels, as tap_at() needs, so nothing is converted
        // here.
        tap_at(*s, found.front().screen_centre);
        return true;
      });

  console.add_command_words(
      "type", "types the text into the text field that has the focus", [s](const std::vector<std::string>& words) {
        const std::string text = join(words);
        if (text.empty()) {
          log_error(TAG, "type needs the text to type");
          return false;
        }
        Input* input = Input::current();
        EventSystem* events = EventSystem::current();
        // The cast gives null both when nothing has the focus and when the focused object is not a
        // text field, so one test covers both.
        if (!input || !events || !dynamic_cast<TextInput*>(events->focused())) {
          log_error(TAG, "type " + quote_for_log(text) + ": no text field has the focus (press it first)");
          return true;  // the line was understood; nothing is typed
        }
        input->feed_text(text);
        // Fed now, read by the field on the next frame.
        s->hold_frames(2);
        return true;
      });

  console.add_command<float, float>("tap", "taps at canvas coordinates (x right, y down)",
                                    std::function<void(float, float)>([s](float x, float y) {
                                      // The typed coordinates are on the canvas while touches are
                                      // fed in window pixels, hence the conversion.
                                      tap_at(*s, canvas_to_screen({x, y}));
                                    }));

  console.add_command<>("back", "presses and releases the back key", std::function<void()>([s] {
                          Input* input = Input::current();
                          if (!input) {
                            log_error(TAG, "back: there is no input to feed");
                            return;
                          }
                          // Both the press and the release are fed now; the hold below keeps the
                          // next line back for two frames, as for a tap.
                          input->feed_key(Key::ESCAPE, true);
                          input->feed_key(Key::ESCAPE, false);
                          s->hold_frames(2);
                        }));

  auto screenshot = std::make_shared<std::function<bool(const std::string&)>>(std::move(hooks.screenshot));
  console.add_command<std::string>("screenshot", "saves the current frame as a PNG file",
                                   std::function<void(std::string)>([screenshot, print](std::string file) {
                                     // The hook may be empty, and calling an empty std::function
                                     // would throw.
                                     if (!*screenshot) {
                                       log_error(TAG, "screenshot: this program cannot take screenshots");
                                       return;
                                     }
                                     // A false result prints nothing here, and the line still
                                     // counts as executed.
                                     if ((*screenshot)(file)) (*print)("screenshot " + file);
                                   }));

  console.add_command<std::string>("text", "prints the text of the first shown label on a node of that name",
                                   std::function<void(std::string)>([e, print](std::string name) {
                                     for (const Text* t : e->tree().find_components<Text>(false))
                                       if (t->node()->name() == name) {
                                         (*print)("text " + name + " \"" + t->plain_text() + "\"");
                                         // Only the first match is printed. A label whose text is
                                         // empty prints as "", so (none) means that no label was
                                         // found on such a node.
                                         return;
                                       }
                                     (*print)("text " + name + " (none)");
                                   }));

  console.add_command<std::string>("active", "prints how many shown nodes have that name",
                                   std::function<void(std::string)>([e, print](std::string name) {
                                     int n = 0;
                                     SceneTree& tree = e->tree();
                                     // Sums over every root: one match under the first and two
                                     // under the second print 3.
                                     for (size_t i = 0; i < tree.root_count(); ++i)
                                       n += count_active(tree.root(i), name);
                                     (*print)("active " + name + " " + std::to_string(n));
                                   }));

  console.add_command<>("quit", "stops the game after this frame", std::function<void()>([e] { e->request_quit(); }));
}

void print_scene_changes(Engine& engine, std::function<void(const std::string&)> print) {
  SceneTree& tree = engine.tree();
  // The tree has a single callback slot, and the engine's constructor already uses it to mark the
  // scene load on its clock. The earlier callback is kept and called first, so that marking still
  // happens. Calling this function twice chains both printers, and each scene is then printed
  // twice.
  std::function<void()> before = tree.on_scene_loaded;
  tree.on_scene_loaded = [before = std::move(before), print = std::move(print), &tree] {
    if (before) before();
    if (print) print("scene: " + tree.scene_name());
  };
}

}  // namespace engine
