/*
 * Turns a typed line into a command call: the line is split into words, the first selects a
 * command and the rest go to its handler as text. The parse() overloads convert such text to typed
 * values and accept it only if the whole text fits. The newest console is the current one, and its
 * destruction hands that place back to the console before it.
 */
#include "engine/console/console.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {
Console* g_current = nullptr;

// Quotes count only at the start of a word: say "a b" gives say and a b, while x"a b" splits into
// x"a and b". An empty pair of quotes gives an empty argument.
std::vector<std::string> split_words(std::string_view line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' || line[i] == '\n')) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {  // "a quoted text" is one argument
      ++i;
      while (i < line.size() && line[i] != '"') word += line[i++];
      // Steps over the closing quote. If it is missing, the word has taken the rest of the line
      // and the index passes the end, which the loop conditions allow for.
      ++i;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '\n')
        word += line[i++];
    }
    out.push_back(std::move(word));
  }
  return out;
}
}  // namespace

Console::Console() : previous_current_(g_current) { g_current = this; }
// A console that is not the current one leaves the pointer as it is, so nested consoles are to be
// destroyed in reverse order of their making.
Console::~Console() {
  if (g_current == this) g_current = previous_current_;
}
Console* Console::current() { return g_current; }

bool Console::parse(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  // One optional sign and digits only: "+5" is 5, but "+-5" or "++5" is no number at all.
  const bool plus = text.size() > 1 && text[0] == '+';
  if (plus && !(text[1] >= '0' && text[1] <= '9')) return false;
  auto [p, ec] = std::from_chars(text.data() + (plus ? 1 : 0), end, out);
  // Requiring the end of the text refuses "12x", though out already holds 12 by then; callers use
  // out only on true. A number too large for int fails through ec.
  return ec == std::errc() && p == end;
}

bool Console::parse(const std::string& text, double& out) {
  // from_chars parses in the C locale whatever the process locale says.
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  // from_chars also reads "inf" and "nan", which the finite check refuses. Unlike the int
  // overload, a leading plus is not accepted here.
  return ec == std::errc() && p == end && std::isfinite(out);
}

bool Console::parse(const std::string& text, float& out) {
  double d = 0;
  if (!parse(text, d)) return false;
  out = static_cast<float>(d);
  // Checked again after narrowing: 1e39 is finite as a double but beyond the range of a float.
  return std::isfinite(out);
}

bool Console::parse(const std::string& text, bool& out) {
  if (text == "1" || text == "true" || text == "True" || text == "on") return out = true, true;
  if (text == "0" || text == "false" || text == "False" || text == "off") return out = false, true;
  return false;
}

// True only when the handler accepted the arguments. A blank line returns false without a warning.
bool Console::execute(std::string_view line) {
  auto words = split_words(line);
  if (words.empty()) return false;
  auto it = commands_.find(words[0]);
  if (it == commands_.end()) {
    // Typed text is outside input: quoted, so control bytes cannot forge or break log lines.
    log_warning("console", "unknown command " + quote_for_log(words[0]));
    return false;
  }
  const Command& c = it->second;
  std::vector<std::string> args(words.begin() + 1, words.end());
  if (!c.any_arity && args.size() != c.arity) {
    log_warning("console", quote_for_log(words[0]) + " takes " + std::to_string(c.arity) + " argument(s) (" +
                               c.signature + "), got " + std::to_string(args.size()));
    return false;
  }
  if (!c.invoke(args)) {
    log_warning("console", quote_for_log(words[0]) + ": cannot read the arguments as (" + c.signature + ")");
    return false;
  }
  return true;
}

void Console::add_command_words(std::string word, std::string description,
                                std::function<bool(const std::vector<std::string>&)> handler) {
  Command c;
  c.description = std::move(description);
  // Turns off the argument count check in execute(), so the handler must check the number of words
  // itself. Adding a word that already exists replaces its command.
  c.any_arity = true;
  c.signature = "words";
  c.invoke = std::move(handler);
  commands_[std::move(word)] = std::move(c);
}

void Console::remove_command(std::string_view word) {
  auto it = commands_.find(word);
  if (it != commands_.end()) commands_.erase(it);
}

std::vector<std::string> Console::describe() const {
  std::vector<std::string> out;
  for (const auto& [word, c] : commands_)
    out.push_back(word + (c.signature.empty() ? "" : " (" + c.signature + ")") + ": " + c.description);
  return out;
}

}  // namespace engine
