#pragma once
// UserUpdateController: the panel in which the player types a nickname. It checks the length of
// what was typed (5 to 20 UTF-16 units) and shows a toast when it is outside; an accepted name is
// not stored or sent anywhere, and the panel stays open. Its operations are for a scene's
// controls to call. It sits here rather than beside the backend client because it shows toasts,
// and the toast manager lives in this folder. Main thread only.
#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/text_input.h"

class UserUpdateController : public engine::Component {
 public:
  static constexpr const char* NICKNAME_LENGTH_TOAST =
      "Nick name phải từ 5 đến 20 ký tự, vui lòng chọn nick name khác!";
  static constexpr int MIN_NICKNAME_LENGTH = 5;
  static constexpr int MAX_NICKNAME_LENGTH = 20;
  static constexpr int PREFILL_ID_LENGTH = 10;

  engine::Handle<engine::Node> container;       ///< weak: the panel shown and hidden
  engine::Handle<engine::TextInput> inputText;  ///< weak: where the nickname is typed

  void Show();
  // Shows the panel with "Player" and the first 10 UTF-16 units of `userId` typed in (all of a
  // shorter id; a character is never cut in half).
  void Show(const std::string& userId);
  void Hide();
  // Checks the typed nickname's length; outside 5 to 20 it shows NICKNAME_LENGTH_TOAST.
  void UpdateUserName();

  // Length of UTF-8 `text` in UTF-16 units (a character past U+FFFF counts 2).
  static int Utf16Length(const std::string& text);
};
