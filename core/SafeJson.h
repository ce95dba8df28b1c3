#pragma once
// SafeJson: parsing JSON that comes from outside the program (server records, stored texts,
// files on disk) with limits on its size and nesting, so a hostile or broken text costs a logged
// error and never an exception, a stack overflow or a huge allocation.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

struct JsonLimits {
  std::size_t maxBytes = 1u << 20;  ///< longer texts are refused before parsing
  int maxDepth = 32;                ///< nested objects and arrays, the outermost counting 1
};

// The parsed value, or nullopt with a logged error (tag, then `what` naming the source) when the
// text is too long, too deep or not JSON. An empty text is "not JSON" too.
std::optional<nlohmann::json> parseLimitedJson(std::string_view text, std::string_view tag, std::string_view what,
                                               JsonLimits limits = {});
// The checks of parseLimitedJson alone (size, nesting, syntax, logged the same way), building
// nothing: a large text can be looked at before anything of it is made. `observer`, when given,
// sees every event of the text up to the first problem (its answers are not heeded).
bool checkLimitedJson(std::string_view text, std::string_view tag, std::string_view what, JsonLimits limits = {},
                      nlohmann::json_sax<nlohmann::json>* observer = nullptr);
// Same, keeping the order of object members as written.
std::optional<nlohmann::ordered_json> parseLimitedOrderedJson(std::string_view text, std::string_view tag,
                                                              std::string_view what, JsonLimits limits = {});
