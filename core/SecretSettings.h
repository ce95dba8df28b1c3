#pragma once
// SecretSettings: values that must not be written into the code's behaviour or the logs (keys,
// private identifiers). Each has a name; its value comes from the environment variable
// set() for this run (a command-line flag), else from the environment variable
// "TAPFALL_" + the name in upper case, else from the member of that name in the data folder's
// SECRETS_FILE (a JSON object of texts), else from the built-in value the caller gives.
//
// Values are never logged: a broken secrets file is reported by file name only.
#include <string>
#include <string_view>

class SecretSettings {
 public:
  // The file in the data folder that may hold the values.
  static constexpr const char* SECRETS_FILE = "secrets.json";

  // The value of the setting `name` (lower-case letters, digits and "_"), or `builtIn`.
  static std::string get(std::string_view name, std::string_view builtIn);
  // Gives the setting `name` this value for the rest of the run, over the environment and the
  // file; an empty value takes the override away. Main thread, before the setting is first read.
  static void set(std::string_view name, std::string value);
  // The environment variable that overrides the setting `name`.
  static std::string environmentName(std::string_view name);
};
