#pragma once
// Stop signals: SIGTERM (a service manager, `kill`, `timeout`) and SIGINT (Ctrl-C) end the run the
// way a quit does, instead of killing the process where it stands. The handler only records the
// signal; the frame loop sees it after the frame in hand and returns, and the game then shuts
// down as after a quit (the stored state saved). A second signal of the same kind, once the first
// has been taken, acts as the system's default does (it ends the process at once).
namespace engine {

// Installs the handlers for SIGTERM and SIGINT (one the process was started with ignored stays
// ignored), and ignores SIGXFSZ, so a write past a file-size limit fails with EFBIG and is handled
// as a full disk is, instead of killing the game mid-write. Call once, from the main thread, as
// the run starts: before SDL starts (which is told to leave signals alone), so a signal at any
// moment of the start ends the run as a quit does.
void install_stop_signals();
// The signal that asked the run to stop (SIGTERM or SIGINT), or 0 when none has.
int stop_signal();
// Forgets a recorded signal and puts the default handlers back: for tests.
void reset_stop_signals();

}  // namespace engine
