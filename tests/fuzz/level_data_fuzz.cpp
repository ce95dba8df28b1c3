// libFuzzer target for the note-file loader: any text must give level data or a logged
// failure, never a crash, a hang or a sanitizer report. It also checks that the one-pass
// short-key expansion matches the fourteen replacements done one after the other.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chart/LevelData.h"
#include "engine/log/log.h"
#include "gameplay/RoundRules.h"
#include "tests/support/short_keys_reference.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Failures are the point here; keep them off the fuzzer's output.
  engine::set_log_sink([](engine::LogLevel, std::string_view, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (size < 4096 && LevelData::ExpandShortKeys(text) != expand_in_order(std::string(text))) std::abort();
  std::string error;
  auto level = LevelData::Parse(text, "fuzz", "fuzz input", &error);
  if (!level && error.empty()) std::abort();  // a failure must say why
  if (level) {
    // Walk everything the round would read.
    size_t notes = 0;
    // Score every box as a perfect hold as far as the chart's speed could carry it, the way the
    // round adds it up: no value a chart gives may overflow the score.
    int score = 0, combo = 0;
    const float speed = 8.0f + level->speedOffset;
    for (const SegmentData& segment : level->segments)
      for (const SectionRow& row : segment.notes)
        for (const SectionData& section : row) {
          notes += section.GetNotes("notes")->size() + section.GetNotes("extra_notes")->size();
          (void)section.GetFloat("start_time");
          const float held = (speed + section.GetFloat("speed")) * (section.GetFloat("length") + 1.0f);
          combo = RoundRules::NextPerfectCombo(JudgeState::PERFECT, combo);
          const int points = RoundRules::BoxScore(section.GetFloat("length") > 0, held, 1.6f,
                                                  RoundRules::TouchedBonus(JudgeState::PERFECT, combo), 2);
          score = RoundRules::AddPoints(score, points);
          (void)RoundRules::HoldUnits(held, 1.6f, 3);
        }
    if (score < 0 || level->numNote > LevelData::MAX_NOTES || level->starNotes3 < 0 && level->numNote >= 0)
      std::abort();
    std::string why;
    (void)level->IsPlayable(&why);
    (void)notes;
  }
  return 0;
}
