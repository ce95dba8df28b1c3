/*
 * Feeds standard input, line by line, from a detached thread to a callback posted on the main
 * queue. The thread and the ConsoleReader share one Link, whose mutex guards the queue pointer;
 * the destructor nulls that pointer, after which the thread posts nothing more.
 */
#include "app/console_reader.h"

#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/main_queue.h"
#include "engine/log/log.h"

namespace tapfall_app {
namespace {
// Longer lines are cut here; no command needs more.
constexpr size_t MAX_LINE = 4096;
}  // namespace

// Held by shared_ptr on both sides, because the detached thread can outlive the reader and still
// needs the mutex.
struct ConsoleReader::Link {
  std::mutex mutex;
  engine::MainQueue* queue = nullptr;  ///< null once the reader is gone
  std::function<void(std::string)> on_line;
  std::function<void()> on_end;
};

namespace {

void post_line(ConsoleReader::Link& link, std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.find_first_not_of(" \t") == std::string::npos) return;
  // Held through the post, so the destructor can't finish while the queue is in use.
  std::lock_guard lock(link.mutex);
  if (!link.queue) return;
  link.queue->post([on_line = link.on_line, line = std::move(line)]() mutable { on_line(std::move(line)); });
}

void read_lines(std::shared_ptr<ConsoleReader::Link> link) {
  std::string line;
  bool overlong = false;
  char buffer[1024];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // end of input or an error: no more commands
    for (ssize_t i = 0; i < n; ++i) {
      const char c = buffer[i];
      if (c == '\n') {
        if (!overlong) post_line(*link, std::move(line));
        else engine::log_warning("console", "line over " + std::to_string(MAX_LINE) + " bytes ignored");
        // post_line may have moved the string out, which leaves its content unspecified.
        line.clear();
        overlong = false;
      } else if (line.size() < MAX_LINE) {
        line += c;
      } else {
        // A line of 4096 bytes still passes; one more byte drops it whole.
        overlong = true;
      }
    }
  }
  // A last line without a newline still counts.
  if (!overlong) post_line(*link, std::move(line));
  std::lock_guard lock(link->mutex);
  if (link->queue && link->on_end) link->queue->post(link->on_end);
}

}  // namespace

ConsoleReader::ConsoleReader(engine::MainQueue& queue, std::function<void(std::string)> on_line,
                             std::function<void()> on_end)
    : link_(std::make_shared<Link>()) {
  link_->queue = &queue;
  link_->on_line = std::move(on_line);
  link_->on_end = std::move(on_end);
  // Started last, because the thread uses the Link's fields without waiting for them to be set.
  std::thread(read_lines, link_).detach();
}

ConsoleReader::~ConsoleReader() {
  std::lock_guard lock(link_->mutex);
  link_->queue = nullptr;
}

}  // namespace tapfall_app
