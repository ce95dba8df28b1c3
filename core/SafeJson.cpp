#include "core/SafeJson.h"

#include <string>

#include "engine/log/log.h"

namespace {

// A first pass that only measures nesting: it stops at the first level past the limit, before
// the real parser (which recurses) ever sees the text.
class DepthCheck : public nlohmann::json_sax<nlohmann::json> {
 public:
  using Sax = nlohmann::json_sax<nlohmann::json>;
  DepthCheck(int maxDepth, Sax* observer = nullptr) : maxDepth_(maxDepth), observer_(observer) {}
  bool tooDeep() const { return tooDeep_; }
  bool syntaxError() const { return syntaxError_; }

  bool null() override { return !observer_ || observer_->null() || true; }
  bool boolean(bool v) override { return !observer_ || observer_->boolean(v) || true; }
  bool number_integer(number_integer_t v) override { return !observer_ || observer_->number_integer(v) || true; }
  bool number_unsigned(number_unsigned_t v) override { return !observer_ || observer_->number_unsigned(v) || true; }
  bool number_float(number_float_t v, const string_t& s) override {
    return !observer_ || observer_->number_float(v, s) || true;
  }
  bool string(string_t& v) override { return !observer_ || observer_->string(v) || true; }
  bool binary(binary_t& v) override { return !observer_ || observer_->binary(v) || true; }
  bool start_object(std::size_t n) override {
    if (!enter()) return false;
    if (observer_) observer_->start_object(n);
    return true;
  }
  bool key(string_t& v) override { return !observer_ || observer_->key(v) || true; }
  bool end_object() override {
    if (observer_) observer_->end_object();
    return leave();
  }
  bool start_array(std::size_t n) override {
    if (!enter()) return false;
    if (observer_) observer_->start_array(n);
    return true;
  }
  bool end_array() override {
    if (observer_) observer_->end_array();
    return leave();
  }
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
  Sax* observer_;
  int depth_ = 0;
  bool tooDeep_ = false;
  bool syntaxError_ = false;
};

bool checkWithLimits(std::string_view text, std::string_view tag, const std::string& where, JsonLimits limits,
                     DepthCheck::Sax* observer) {
  if (text.size() > limits.maxBytes) {
    engine::log_error(tag, where + ": JSON text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                               std::to_string(limits.maxBytes));
    return false;
  }
  DepthCheck check(limits.maxDepth, observer);
  const bool ok = nlohmann::json::sax_parse(text, &check, nlohmann::json::input_format_t::json, true);
  if (check.tooDeep()) {
    engine::log_error(tag, where + ": JSON nested deeper than " + std::to_string(limits.maxDepth) + " levels");
    return false;
  }
  if (!ok || check.syntaxError()) {
    engine::log_error(tag, where + ": not valid JSON");
    return false;
  }
  return true;
}

template <class Json>
std::optional<Json> parseWithLimits(std::string_view text, std::string_view tag, std::string_view what,
                                    JsonLimits limits) {
  const std::string where(what);
  if (!checkWithLimits(text, tag, where, limits, nullptr)) return std::nullopt;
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

bool checkLimitedJson(std::string_view text, std::string_view tag, std::string_view what, JsonLimits limits,
                      nlohmann::json_sax<nlohmann::json>* observer) {
  return checkWithLimits(text, tag, std::string(what), limits, observer);
}

std::optional<nlohmann::ordered_json> parseLimitedOrderedJson(std::string_view text, std::string_view tag,
                                                              std::string_view what, JsonLimits limits) {
  return parseWithLimits<nlohmann::ordered_json>(text, tag, what, limits);
}
