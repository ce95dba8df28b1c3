#pragma once
// GSConfig: the backend's deployment record: two parallel lists, the API keys (12 letters and
// digits each) and the credential secrets (32 each). The shipped record holds one entry of each,
// read from the same secret settings as the game's constants ("app_identifier" and "app_key",
// SecretSettings), so no key is written into the game in the clear; their built-in values are
// placeholders. The REST client takes its key and secret from the first entries. Never logged.
#include <string>
#include <vector>

struct GSConfig {
  std::vector<std::string> LIST_KEYS;
  std::vector<std::string> LIST_SECRETS;

  // The record the game ships with, read once on first use.
  static const GSConfig& Shipped();
};
