#pragma once
// The debug console: commands registered by word, with a description and a handler whose
// parameters (int, float, double, bool, std::string) are parsed from the words typed after it.
// The desktop build feeds it lines from standard input (--console); tests call execute().
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/log/log.h"

namespace engine {

class Console {
 public:
  // The console of the running engine, or nullptr.
  static Console* current();
  Console();
  ~Console();

  // Spell the argument types for lambdas: add_command<int>("kc", "...", [](int v) { ... }).
  template <class... Args>
  void add_command(std::string word, std::string description,
                   std::type_identity_t<std::function<void(Args...)>> handler) {
    Command c;
    c.description = std::move(description);
    c.arity = sizeof...(Args);
    c.signature = signature_of<Args...>();
    c.invoke = [handler = std::move(handler), word](const std::vector<std::string>& args) {
      std::tuple<std::decay_t<Args>...> values;
      bool ok = true;
      size_t i = 0;
      std::apply([&](auto&... v) { ((ok = ok && parse(args[i++], v)), ...); }, values);
      if (!ok) return false;
      std::apply(handler, values);
      return true;
    };
    commands_[std::move(word)] = std::move(c);
  }
  // Plain function pointers (class-level operations) register without spelling the types.
  template <class... Args>
  void add_command(std::string word, std::string description, void (*fn)(Args...)) {
    add_command<Args...>(std::move(word), std::move(description), std::function<void(Args...)>(fn));
  }

  // Commands that read their words themselves: any number of arguments (an optional one, a text
  // of several words). The handler returns false for words it cannot use (logged as a usage error).
  void add_command_words(std::string word, std::string description,
                         std::function<bool(const std::vector<std::string>&)> handler);

  // Runs one typed line. False (logged) for an unknown word, a wrong argument count or a bad value.
  bool execute(std::string_view line);
  bool has_command(std::string_view word) const { return commands_.find(word) != commands_.end(); }
  void remove_command(std::string_view word);
  // "word (types): description" lines, sorted by word.
  std::vector<std::string> describe() const;

 private:
  struct Command {
    std::string description;
    size_t arity = 0;
    bool any_arity = false;
    std::string signature;
    std::function<bool(const std::vector<std::string>&)> invoke;
  };

  static bool parse(const std::string& text, int& out);
  static bool parse(const std::string& text, float& out);
  static bool parse(const std::string& text, double& out);
  static bool parse(const std::string& text, bool& out);
  static bool parse(const std::string& text, std::string& out) {
    out = text;
    return true;
  }
  template <class T>
  static const char* type_word() {
    if constexpr (std::is_same_v<std::decay_t<T>, int>) return "int";
    else if constexpr (std::is_same_v<std::decay_t<T>, float>) return "float";
    else if constexpr (std::is_same_v<std::decay_t<T>, double>) return "double";
    else if constexpr (std::is_same_v<std::decay_t<T>, bool>) return "bool";
    else return "text";
  }
  template <class... Args>
  static std::string signature_of() {
    std::string s;
    ((s += (s.empty() ? "" : " "), s += type_word<Args>()), ...);
    return s;
  }

  std::map<std::string, Command, std::less<>> commands_;
  Console* previous_current_ = nullptr;
};

}  // namespace engine
