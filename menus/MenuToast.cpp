/*
 * Records each toast text in a bounded in-memory list before handing it to the toast manager.
 */
#include "menus/MenuToast.h"

#include <utility>

#include "engine/log/log.h"
#include "ui/ToastManager.h"

namespace {

std::vector<std::string>& shown() {
  static std::vector<std::string> texts;
  return texts;
}

// Enough for any test or script to look back over one screen's toasts.
constexpr size_t KEEP = 64;

}  // namespace

void ShowMenuToast(const std::string& text, std::function<void()> onDone) {
  engine::log_info("Toast", text);
  std::vector<std::string>& texts = shown();
  // Makes room before adding: the 65th toast drops the first, leaving 2 to 65. MenuToasts returns
  // this same list by reference, so it changes under a caller.
  if (texts.size() >= KEEP) texts.erase(texts.begin());
  texts.push_back(text);
  if (ToastManager* toasts = ToastManager::Instance()) toasts->showToast(text, false, std::move(onDone));
  else if (onDone) onDone();
}

const std::vector<std::string>& MenuToasts() { return shown(); }

void ClearMenuToasts() { shown().clear(); }
