#include "core/SafeJson.h"

#include <string>

#include "engine/log/log.h"

namespace {

// A first pass that only measures nesting: it stops at the first level past the limit, before
// the real parser (which recurses) ever sees the text.
class DepthCheck : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit DepthCheck(int maxDepth) : maxDepth_(maxDepth) {}
  bool tooDeep() const { return tooDeep_; }
  bool syntaxError() const { return syntaxError_; }

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return enter(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return leave(); }
  bool start_array(std::size_t) override { return enter(); }
  bool end_array() override { return leave(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    syntaxError_ = true;
    return false;
  }

 private:
  bool enter() {
    if (++depth_ > maxDepth_) {
      tooDeep_ = true;
      return false;
    }
    return true;
  }
  bool leave() {
    --depth_;
    return true;
  }

  int maxDepth_;
  int depth_ = 0;
  bool tooDeep_ = false;
  bool syntaxError_ = false;
};

template <class Json>
std::optional<Json> parseWithLimits(std::string_view text, std::string_view tag, std::string_view what,
                                    JsonLimits limits) {
  const std::string where(what);
  if (text.size() > limits.maxBytes) {
    engine::log_error(tag, where + ": JSON text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                               std::to_string(limits.maxBytes));
    return std::nullopt;
  }
  DepthCheck check(limits.maxDepth);
  const bool ok = nlohmann::json::sax_parse(text, &check, nlohmann::json::input_format_t::json, true);
  if (check.tooDeep()) {
    engine::log_error(tag, where + ": JSON nested deeper than " + std::to_string(limits.maxDepth) + " levels");
    return std::nullopt;
  }
  if (!ok || check.syntaxError()) {
    engine::log_error(tag, where + ": not valid JSON");
    return std::nullopt;
  }
  Json value = Json::parse(text, nullptr, false);
  if (value.is_discarded()) {
    engine::log_error(tag, where + ": not valid JSON");
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<nlohmann::json> parseLimitedJson(std::string_view text, std::string_view tag, std::string_view what,
                                               JsonLimits limits) {
  return parseWithLimits<nlohmann::json>(text, tag, what, limits);
}

std::optional<nlohmann::ordered_json> parseLimitedOrderedJson(std::string_view text, std::string_view tag,
                                                              std::string_view what, JsonLimits limits) {
  return parseWithLimits<nlohmann::ordered_json>(text, tag, what, limits);
}
