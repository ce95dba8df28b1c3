/*
 * Carries out the game's requests to the desktop: opening web addresses, quitting and naming the
 * application. An address must pass is_openable_url() first; open_urls_ then decides whether it is
 * only logged and recorded or also handed to a spawned xdg-open. app_services() hands out one
 * shared instance, and nothing here locks its settings or records.
 */
#include "engine/services/app_services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/app_description.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"

extern char** environ;

namespace engine {
namespace {

constexpr std::size_t MAX_URL_LENGTH = 8192;

// `prefix` must already be lower case: only `text` is folded, and only its ASCII letters, so the
// result does not depend on the locale.
bool starts_with_no_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Starts xdg-open with the address as its only argument. No shell sees the address, so quotes,
// semicolons or "$(...)" in it are just characters of the address.
bool spawn_xdg_open(const std::string& url) {
  std::string program = "xdg-open";
  // posix_spawnp needs the list to end with a null pointer. The strings are only borrowed, and
  // both outlive the call.
  std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  // posix_spawnp returns the error number itself instead of setting errno. A result of 0 says that
  // the process started, not that a browser opened the address.
  if (rc != 0) {
    log_error("app", std::string("could not start xdg-open for ") + url + ": " + std::strerror(rc));
    return false;
  }
  // Reap it when it ends so no zombie stays behind; the browser it starts is not its child.
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait, so EINTR tries again; any other error ends the thread.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace

const char* haptic_pulse_name(HapticPulse pulse) {
  switch (pulse) {
    case HapticPulse::LIGHT:
      return "light";
    case HapticPulse::MEDIUM:
      return "medium";
    case HapticPulse::HEAVY:
      return "heavy";
  }
  return "unknown";
}

bool AppServices::is_openable_url(std::string_view url) {
  if (url.empty() || url.size() > MAX_URL_LENGTH) return false;
  std::size_t rest = 0;
  if (starts_with_no_case(url, "https://")) rest = 8;
  else if (starts_with_no_case(url, "http://")) rest = 7;
  else return false;
  // A host must follow the scheme.
  if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
  for (char ch : url) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
    // characters without this cast.
    auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

bool AppServices::open_url(std::string_view url) {
  if (!is_openable_url(url)) {
    log_error("app", "open url refused (only http and https addresses open): " + std::string(url.substr(0, 200)));
    return false;
  }
  std::string text(url);
  if (!open_urls_) {
    log_info("app", "open url: " + text + " (not opened; start with --open-urls to open it)");
    opened_urls_.push_back(std::move(text));
    return true;
  }
  log_info("app", "open url: " + text);
  if (!spawn_xdg_open(text)) return false;
  // Recorded only once xdg-open has started, so a failed start leaves no entry.
  opened_urls_.push_back(std::move(text));
  return true;
}

void AppServices::quit() {
  Engine* engine = Engine::current();
  if (!engine) {
    log_warning("app", "quit(): no engine is running; nothing to stop");
    return;
  }
  log_info("app", "quit requested");
  engine->request_quit();
}

const std::string& AppServices::application_id() const { return app_description().id; }

const char* AppServices::platform_name() const { return "Linux"; }

void AppServices::clear_records() {
  haptics_.clear();
  opened_urls_.clear();
}

AppServices& app_services() {
  static AppServices instance;
  return instance;
}

}  // namespace engine
