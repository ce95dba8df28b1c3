#pragma once
// Type names as the game prints them, for a type known at compile time (no instance needed).
//
// full_type_name_of<T>() is the demangled name with namespaces, e.g. "ui::ToastManager";
// type_name_of<T>() drops the namespaces and outer classes the way engine::Component::type_name()
// does ("ToastManager"), so a name made here matches the one the engine prints for a live component.
#include <string>
#include <string_view>
#include <typeinfo>

/* NAMES OF RUN-TIME TYPES */

// The demangled form of a run-time type name (std::type_info::name()), or the raw text when
// the run time cannot demangle it.
std::string demangled_type_name(const char* mangled);
inline std::string demangled_type_name(const std::type_info& type) { return demangled_type_name(type.name()); }
// Drops every leading "a::" qualifier outside template brackets: "a::B<c::D>" -> "B<c::D>".
std::string bare_type_name(std::string_view full_name);

/* NAMES OF COMPILE-TIME TYPES */

template <class T>
std::string full_type_name_of() {
  return demangled_type_name(typeid(T));
}

template <class T>
std::string type_name_of() {
  return bare_type_name(demangled_type_name(typeid(T)));
}
