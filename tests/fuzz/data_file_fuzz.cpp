// libFuzzer target for the .dat file reader: any bytes must give a list or a logged failure,
// never a crash, a hang or a sanitizer report. What it reads must write back and read back as
// the same list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "catalogue/DataFileCodec.h"
#include "engine/log/log.h"

namespace {

bool errorLogged = false;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Failures are the point here; keep them off the fuzzer's output, but note that one was logged.
  engine::set_log_sink([](engine::LogLevel level, std::string_view, std::string_view) {
    if (level == engine::LogLevel::ERROR) errorLogged = true;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);

  errorLogged = false;
  if (const auto texts = DataFileCodec::decodeStringList(bytes, "fuzz")) {
    const auto back = DataFileCodec::decodeStringList(DataFileCodec::encodeStringList(*texts), "fuzz");
    if (!back || *back != *texts) std::abort();
  } else if (!errorLogged) {
    std::abort();  // a refusal must say why
  }

  errorLogged = false;
  if (const auto songs = DataFileCodec::decodeSongList(bytes, "fuzz")) {
    // Songs have no equality; the written bytes stand for them (floats keep their bits).
    const auto written = DataFileCodec::encodeSongList(*songs);
    const auto back = DataFileCodec::decodeSongList(written, "fuzz");
    if (!back || back->size() != songs->size() || DataFileCodec::encodeSongList(*back) != written) std::abort();
  } else if (!errorLogged) {
    std::abort();
  }
  return 0;
}
