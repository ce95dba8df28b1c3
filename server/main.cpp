// tapfall-server: the reference server of the game's remote services, serving one folder.
//
//   tapfall-server --root server/sample [--port 8080] [--bind 127.0.0.1] [--public-url URL] [--data-dir D]
//
// The application key and secret it expects are the game's own settings (TAPFALL_APP_IDENTIFIER
// and TAPFALL_APP_KEY in the environment, else "secrets.json" in the data folder, else the
// built-in values), so a game run on the same machine with the same settings is let in.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/GameConstants.h"
#include "engine/fs/files.h"
#include "server/ReferenceServer.h"

namespace {

const char* USAGE =
    "usage: tapfall-server --root FOLDER [--port N] [--bind ADDRESS] [--public-url URL] [--data-dir D]\n"
    "  --root        the folder served (config.json, banners.json, catalogue.json, songs/, pictures/)\n"
    "  --port        the port to listen on (default 8080; 0 picks a free one)\n"
    "  --bind        the address to listen on (default 127.0.0.1; the game speaks plain http only to loopback)\n"
    "  --public-url  the address clients reach the server at, which the pictures it names start with\n"
    "                (default http://ADDRESS:PORT, the address it listens on)\n"
    "  --data-dir    where secrets.json is looked for (default: the game's data folder)\n";

}  // namespace

int main(int argc, char** argv) {
  std::string root, bind = "127.0.0.1", data_dir, public_url;
  int port = 8080;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    if (a == "--help" || a == "-h") {
      std::fputs(USAGE, stdout);
      return 0;
    } else if (a == "--root" && has_value) {
      root = args[++i];
    } else if (a == "--bind" && has_value) {
      bind = args[++i];
    } else if (a == "--public-url" && has_value) {
      public_url = args[++i];
      if (!is_public_url(public_url)) {
        std::fprintf(stderr, "tapfall-server: --public-url needs an http:// or https:// address\n%s", USAGE);
        return 2;
      }
    } else if (a == "--data-dir" && has_value) {
      data_dir = args[++i];
    } else if (a == "--port" && has_value) {
      char* end = nullptr;
      const long value = std::strtol(args[++i].c_str(), &end, 10);
      if (end == nullptr || *end != '\0' || value < 0 || value > 65535) {
        std::fprintf(stderr, "tapfall-server: --port needs a number from 0 to 65535\n%s", USAGE);
        return 2;
      }
      port = static_cast<int>(value);
    } else {
      std::fprintf(stderr, "tapfall-server: unknown or incomplete argument \"%s\"\n%s", a.c_str(), USAGE);
      return 2;
    }
  }
  if (root.empty()) {
    std::fprintf(stderr, "tapfall-server: --root is required\n%s", USAGE);
    return 2;
  }
  if (!data_dir.empty()) engine::files() = engine::Files(data_dir, "");

  // Blocked before any thread starts, so only sigwait below sees them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  ReferenceServerOptions options;
  options.root = root;
  options.key = GameConstants::APP_IDENTIFIERS().front();
  options.secret = GameConstants::APP_KEYS().front();
  options.public_url = public_url;
  ReferenceServer server(options);
  const int bound = server.start(bind, port);
  if (bound == 0) {
    std::fprintf(stderr, "tapfall-server: cannot serve on %s:%d: %s\n", bind.c_str(), port,
                 server.bind_error().c_str());
    return 1;
  }
  std::printf("tapfall-server: serving %s on http://%s:%d\n", root.c_str(), bind.c_str(), bound);
  std::fflush(stdout);

  int signal_number = 0;
  sigwait(&stop_signals, &signal_number);
  server.stop();
  std::printf("tapfall-server: stopped after %d requests\n", server.requests());
  return 0;
}
