#include "engine/platform/stop_signals.h"

#include <signal.h>

#include <initializer_list>

namespace engine {
namespace {

volatile sig_atomic_t received = 0;

// Async-signal-safe: it writes one sig_atomic_t and nothing else.
extern "C" void on_stop_signal(int signo) { received = signo; }

void set_handler(int signo, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // SA_RESTART: a read or write of another thread is not cut short by the signal. SA_RESETHAND:
  // a second Ctrl-C, while the game shuts down, ends it at once as the player expects.
  action.sa_flags = flags;
  sigaction(signo, &action, nullptr);
}

}  // namespace

void install_stop_signals() {
  for (const int signo : {SIGTERM, SIGINT}) {
    // A signal the starter chose to ignore (a background job of a shell ignores Ctrl-C) stays
    // ignored.
    struct sigaction current {};
    if (sigaction(signo, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    set_handler(signo, on_stop_signal, SA_RESTART | SA_RESETHAND);
  }
  set_handler(SIGXFSZ, SIG_IGN, 0);
}

int stop_signal() { return received; }

void reset_stop_signals() {
  received = 0;
  for (const int signo : {SIGTERM, SIGINT, SIGXFSZ}) set_handler(signo, SIG_DFL, 0);
}

}  // namespace engine
