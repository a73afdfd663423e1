#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "tools/workbench/workbench.h"

namespace platefin::workbench {

// The one thread that runs the module. The module keeps its state per thread and takes no
// lock, so every call into it (and into the stand-in it talks to) runs here, one at a time;
// the HTTP handler threads hand their work over and wait for it.
class ModuleThread {
 public:
  ModuleThread();
  ~ModuleThread();  // runs what was handed over, then ends the thread
  ModuleThread(const ModuleThread&) = delete;
  ModuleThread& operator=(const ModuleThread&) = delete;

  // Runs `work` on the module thread and gives its result (or throws what it threw).
  template <class F>
  auto Run(F work) -> decltype(work()) {
    using Result = decltype(work());
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    std::future<Result> result = task->get_future();
    Post([task] { (*task)(); });
    return result.get();
  }
  // Hands `work` over without waiting for it.
  void Post(std::function<void()> work);

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

// Limits of what a request may bring.
inline constexpr size_t kMaxBodyBytes = 64 * 1024;
// A case opened from the browser comes as its text, and may be larger than an action.
inline constexpr size_t kMaxCaseBodyBytes = size_t{8} << 20;
inline constexpr size_t kMaxHeaders = 64;
// Connections served at once; more wait until one ends. Each holds a thread while it lasts.
inline constexpr size_t kMaxConnections = 128;
// How long a message box or file dialog shown in the browser waits for the user before it is
// cancelled.
inline constexpr std::chrono::milliseconds kDialogTimeout = std::chrono::minutes(10);

// `serve`: the pages of the module in a browser, on 127.0.0.1 only. Opening reads the case (a
// case that cannot be read is a UsageError); Bind takes the port (0: a free one); Listen serves
// until Stop.
class WebServer {
 public:
  explicit WebServer(const CaseChoice& choice);
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // The port bound; a port that cannot be had is a UsageError.
  int Bind(int port);
  void Listen();
  void Stop();
  // "http://127.0.0.1:PORT/".
  std::string Address() const;
  // The per-server secret every action must carry; the pages hold it.
  const std::string& token() const;
  // Dialogs not answered within `timeout` are cancelled (kDialogTimeout unless changed).
  void set_dialog_timeout(std::chrono::milliseconds timeout);
  // Runs `edit` on the module thread with the stand-in host, as a host's own edits of the case
  // would come (tests use it).
  void EditCase(const std::function<void(memory::MemoryHost&)>& edit);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Runs `serve` until SIGINT or SIGTERM: prints the address on `out` first.
void Serve(const CaseChoice& choice, int port, std::ostream& out);

}  // namespace platefin::workbench
