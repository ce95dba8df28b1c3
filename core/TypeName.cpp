#include "core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::string demangled_type_name(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

std::string bare_type_name(std::string_view full_name) {
  // Same cut as engine::Component::type_name(), so names made for a type before any instance
  // exists (singleton objects) agree with the names the engine logs for the instance later.
  size_t cut = 0;
  int depth = 0;
  for (size_t i = 0; i + 1 < full_name.size(); ++i) {
    if (full_name[i] == '<') ++depth;
    if (full_name[i] == '>') --depth;
    if (depth == 0 && full_name[i] == ':' && full_name[i + 1] == ':') cut = i + 2;
  }
  return std::string(full_name.substr(cut));
}
