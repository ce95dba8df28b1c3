#pragma once
// Dialog: the short typed conversation between the opponent and the player that opens a story
// song. The round's intro calls Load() with "maps/" + song id + "Dialogue" and waits until the
// dialogue's object is switched off again.
//
// A dialogue text is one line per speech, split at line feeds:
//   -rival:Think you can keep up, <color=#FF5A8C>kid</color>?
//   -juno:Watch me.
// One leading character that is not read (one letter, not one byte, so an editor's byte-order
// mark is harmless too), the speaker tag, ":", then the text, typed with the colour and bold
// tags understood. The tag "rival" (exact) is the opponent; any other tag is the player's side.
// A carriage return before the line feed is dropped, a last empty line is skipped, and a line
// with no ":" after its first letter is logged and skipped; a text with no usable line ends the
// dialogue at once, so the round never waits on it.
//
// Each Skip() (a tap on the box) finishes the line being typed, or types the next one, or ends
// the dialogue after the last: a tap while the last line types ends it at once. Typing plays the
// looping "typeBlip" on the music channel; the dialogue stops that channel when it ends.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

class Dialog : public engine::Component {
 public:
  static constexpr const char* RESOURCE_PREFIX = "maps/";
  static constexpr const char* RESOURCE_SUFFIX = "Dialogue";
  static constexpr const char* RIVAL_TAG = "rival";
  static constexpr const char* TYPE_SOUND = "typeBlip";
  static constexpr const char* TAP_SOUND = "dialogueTap";
  static constexpr float SECONDS_PER_CHARACTER = 0.05f;

  /* FIELDS */
  engine::Handle<engine::Node> opPlayer;    ///< weak: shown while the opponent speaks
  engine::Handle<engine::Node> myPlayer;    ///< weak: shown while the player's side speaks
  engine::Handle<engine::Text> dialogText;  ///< weak: where the line is typed
  std::string dialogTextId;                 ///< when set, "maps/" + this is played instead of Load's text
  bool isRandomText = false;                ///< play one line picked at random
  std::vector<std::string> lines;           ///< the lines being played
  int lineIndex = -1;                       ///< the line on show
  std::function<void()> onFinished;         ///< run when the dialogue ends

  // The text resource of a song's dialogue: "maps/" + id + "Dialogue".
  static std::string ResourceFor(std::string_view songId);
  // Loads `textPath` (or dialogTextId's text), types its first line and shows the dialogue. A
  // missing text is logged and the dialogue ends at once. Every load starts over: the line
  // index, the stored callback and any typing of an earlier load are reset; a missing text runs
  // this call's callback.
  void Load(const std::string& textPath, std::function<void()> onFinished = {});
  // One step: finish the line being typed, type the next, or end after the last.
  void Skip();
  // Hides the dialogue, stops the music channel and runs onFinished.
  void Finish();
  // The box's tap: Skip(), then the tap sound.
  void OnTap();

  // The playable lines of a dialogue text (see the header comment); `name` names it in the log.
  static std::vector<std::string> SplitLines(std::string_view text, std::string_view name);
  // One playable line taken apart: its speaker tag and its text.
  struct Speech {
    std::string speaker;
    std::string text;
  };
  static Speech ParseLine(std::string_view line);
  // Seconds a text types in: its 16-bit units (as the box counts letters) times 0.05.
  static float TypingSeconds(std::string_view text);
  bool IsTyping() const { return typing_.is_active(); }
  float TypingDuration() const { return typing_.duration(); }  ///< of the line typed last

 protected:
  void on_destroy() override;

 private:
  void ShowLine(const Speech& speech);
  engine::Tween typing_;
};
