#include "characters/Dialog.h"

#include <utility>

#include "audio/AudioManager2.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/time/random.h"
#include "engine/ui/text_tween.h"

namespace {

constexpr const char* TAG = "Dialog";
// Dialogue texts are stored as plain text files beside the other resources.
constexpr const char* FILE_EXTENSION = ".txt";
// No dialogue of ours comes near this; a bigger file is not one.
constexpr std::size_t MAX_TEXT_BYTES = 64 * 1024;

// Bytes of the first UTF-8 letter of `s` (a broken lead byte counts as one).
std::size_t FirstLetterBytes(std::string_view s) {
  if (s.empty()) return 0;
  const auto lead = static_cast<unsigned char>(s[0]);
  std::size_t n = 1;
  if (lead >= 0xF0) n = 4;
  else if (lead >= 0xE0) n = 3;
  else if (lead >= 0xC0) n = 2;
  if (n > s.size()) return s.size();
  for (std::size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return i;
  return n;
}

void StopTypeSound() {
  if (AudioManager2* audio = AudioManager2::Instance()) audio->StopBGM();
}

}  // namespace

std::string Dialog::ResourceFor(std::string_view songId) {
  return std::string(RESOURCE_PREFIX) + std::string(songId) + RESOURCE_SUFFIX;
}

std::vector<std::string> Dialog::SplitLines(std::string_view text, std::string_view name) {
  std::vector<std::string> out;
  std::size_t start = 0;
  int number = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    std::string_view line = text.substr(start, end - start);
    ++number;
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() && last) break;  // the line feed every editor writes at the end
    const std::string_view rest = line.substr(FirstLetterBytes(line));
    if (rest.find(':') == std::string_view::npos) {
      engine::log_warning(TAG,
                          std::string(name) + " line " + std::to_string(number) + " has no speaker and \":\"; skipped");
      continue;
    }
    out.emplace_back(line);
  }
  return out;
}

Dialog::Speech Dialog::ParseLine(std::string_view line) {
  const std::string_view rest = line.substr(FirstLetterBytes(line));
  const std::size_t colon = rest.find(':');
  if (colon == std::string_view::npos) return {"", std::string(rest)};
  return {std::string(rest.substr(0, colon)), std::string(rest.substr(colon + 1))};
}

float Dialog::TypingSeconds(std::string_view text) {
  // 16-bit units: one per letter below U+10000, two above it.
  std::size_t units = 0;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if ((b & 0xC0) != 0x80) units += b >= 0xF0 ? 2 : 1;
  }
  return static_cast<float>(units) * SECONDS_PER_CHARACTER;
}

void Dialog::Load(const std::string& textPath, std::function<void()> finished) {
  // A reload starts over: nothing of an earlier dialogue may run into this one.
  if (typing_.is_active()) typing_.kill();
  typing_ = {};
  lineIndex = -1;
  lines.clear();
  // This call's callback, also when the text is missing: the caller learns that it ended.
  onFinished = std::move(finished);

  const std::string resource = dialogTextId.empty() ? textPath : std::string(RESOURCE_PREFIX) + dialogTextId;
  const std::optional<std::string> text = engine::files().read_asset_text(resource + FILE_EXTENSION, MAX_TEXT_BYTES);
  if (!text) {
    engine::log_error(TAG, "Error load text assets " + textPath);
    Finish();
    return;
  }
  lines = SplitLines(*text, resource);
  if (isRandomText && !lines.empty()) {
    const int pick = engine::random().int_in_range(0, static_cast<int>(lines.size()) - 1);
    lines = {lines[static_cast<std::size_t>(pick)]};
  }
  if (lines.empty()) {
    engine::log_warning(TAG, resource + " holds no line to play");
    Finish();
    return;
  }
  Skip();
  node()->set_active(true);
}

void Dialog::Skip() {
  if (lineIndex >= static_cast<int>(lines.size()) - 1) {
    Finish();
    return;
  }
  if (typing_.is_active()) {
    StopTypeSound();
    typing_.complete();
    return;
  }
  ++lineIndex;
  ShowLine(ParseLine(lines[static_cast<std::size_t>(lineIndex)]));
}

void Dialog::ShowLine(const Speech& speech) {
  const bool rival = speech.speaker == RIVAL_TAG;
  if (engine::Node* op = opPlayer.get()) op->set_active(rival);
  if (engine::Node* me = myPlayer.get()) me->set_active(!rival);
  engine::Text* label = dialogText.get();
  if (!label) {
    engine::log_error(TAG, "no text label to type into");
    return;
  }
  label->rich_text = true;
  typing_ = engine::tween_text(label, speech.text, TypingSeconds(speech.text)).on_complete(StopTypeSound);
  if (AudioManager2* audio = AudioManager2::Instance()) {
    audio->PlayBGMusic(TYPE_SOUND);
    audio->SetBGMLoop(true);
  }
}

void Dialog::Finish() {
  if (typing_.is_active()) typing_.kill();
  node()->set_active(false);
  StopTypeSound();
  if (onFinished) {
    // Taken out first: the callback may load the next dialogue into this box.
    std::function<void()> done = std::move(onFinished);
    onFinished = nullptr;
    done();
  }
}

void Dialog::OnTap() {
  Skip();
  if (AudioManager2* audio = AudioManager2::Instance()) audio->PlaySFX(TAP_SOUND, "");
}

void Dialog::on_destroy() {
  if (typing_.is_active()) typing_.kill();
}
