/*
 * Shows and hides the nickname panel, prefills its input from a user id and checks the typed
 * length. The prefill and the check count UTF-16 units in the same way, stepping through UTF-8 one
 * sequence at a time.
 */
#include "ui/UserUpdateController.h"

#include "ui/ToastManager.h"

namespace {

// Bytes of the UTF-8 sequence that starts with `lead` (1 for a stray continuation byte).
std::size_t sequence_length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

int UserUpdateController::Utf16Length(const std::string& text) {
  int units = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = sequence_length(static_cast<unsigned char>(text[i]));
    units += n == 4 ? 2 : 1;
    i += n;
  }
  return units;
}

void UserUpdateController::Show() {
  if (engine::Node* panel = container.get()) panel->set_active(true);
}

void UserUpdateController::Show(const std::string& userId) {
  Show();
  std::string prefix;
  int units = 0;
  for (std::size_t i = 0; i < userId.size();) {
    const std::size_t n = sequence_length(static_cast<unsigned char>(userId[i]));
    const int u = n == 4 ? 2 : 1;
    // Tested before appending, so a character that would pass the limit is left out whole: nine
    // letters and an emoji make 9 + 2 = 11, and only the letters are kept.
    if (units + u > PREFILL_ID_LENGTH) break;
    prefix.append(userId, i, n);
    units += u;
    i += n;
  }
  if (engine::TextInput* input = inputText.get()) input->set_text("Player" + prefix);
}

void UserUpdateController::Hide() {
  if (engine::Node* panel = container.get()) panel->set_active(false);
}

void UserUpdateController::UpdateUserName() {
  const engine::TextInput* input = inputText.get();
  // With no input the length is 0, which is out of range and leads to the toast.
  const int length = input ? Utf16Length(input->text()) : 0;
  if (length >= MIN_NICKNAME_LENGTH && length <= MAX_NICKNAME_LENGTH) return;
  if (ToastManager* toasts = ToastManager::Instance()) toasts->showToast(NICKNAME_LENGTH_TOAST, false, {});
}
