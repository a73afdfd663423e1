#pragma once

#include <sched.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>

#include "tools/workbench/workbench.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace platefin::workbench {

// The one thread that runs the module. The module keeps its state per thread and takes no
// lock, so every call into it (and into the stand-in it talks to) runs here, one at a time;
// the HTTP handler threads hand their work over and wait for it. A hand-off is one wake-up of
// the module thread and one of the waiter when the work is done; nothing is allocated for it.
class ModuleThread {
 public:
  ModuleThread();
  ~ModuleThread();  // runs what was handed over, then ends the thread
  ModuleThread(const ModuleThread&) = delete;
  ModuleThread& operator=(const ModuleThread&) = delete;

  // While a handler waits for the module thread, one of the two always sleeps. Left to
  // itself the scheduler wakes each on an idle processor, and waking an idle processor (a
  // virtual one above all) takes tens of microseconds: as long as the work itself. So while a
  // Beside lasts, the waiter keeps to the processor it is on and the module thread is sent
  // there; each then wakes on a processor that is running. The waiter gets its own processors
  // back when its Beside ends, the module thread when the last Beside ends. Where the system
  // refuses a setting, the hand-off only goes the slower way.
  class Beside {
   public:
    explicit Beside(ModuleThread& module);
    ~Beside();
    Beside(const Beside&) = delete;
    Beside& operator=(const Beside&) = delete;

   private:
    ModuleThread& module_;
    bool kept_ = false;  // the waiter was kept to one processor
    cpu_set_t own_{};    // the waiter's processors, as the system gave them
  };

  // Runs `work` on the module thread and gives its result (or throws what it threw).
  template <class F>
  auto Run(F work) -> decltype(work()) {
    using Result = decltype(work());
    struct Call {
      F* work = nullptr;
      std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> result{};
      std::exception_ptr failure;
      bool done = false;  // under mutex_
    } call;
    call.work = &work;
    const Beside beside(*this);
    // Two pointers: the function holds them without an allocation.
    Post([this, c = &call] {
      try {
        if constexpr (std::is_void_v<Result>) {
          (*c->work)();
        } else {
          c->result.emplace((*c->work)());
        }
      } catch (...) {
        c->failure = std::current_exception();
      }
      Finish(c->done);
    });
    {
      std::unique_lock<std::mutex> lock(mutex_);
      finished_.wait(lock, [&] { return call.done; });
    }
    if (call.failure) std::rethrow_exception(call.failure);
    if constexpr (!std::is_void_v<Result>) return std::move(*call.result);
  }
  // Hands `work` over without waiting for it.
  void Post(std::function<void()> work);

 private:
  void Loop();
  // Sets `done` (the waiter may end it at once) and wakes the waiters of Run.
  void Finish(bool& done);

  std::mutex mutex_;
  std::condition_variable wake_;      // the module thread waits here for work
  std::condition_variable finished_;  // Run's callers wait here for their work's end
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  // The module thread's processors as the system gave them, read when it starts (before any
  // hand-off sends it elsewhere); how many Besides last, and whether one sent the thread to its
  // processor (under mutex_).
  cpu_set_t processors_{};
  bool processors_known_ = false;
  int besides_ = 0;
  bool sent_ = false;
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

// The connection settings of the web view's server: timeouts, keep-alive bounds, TCP_NODELAY,
// the address-only reuse and the bounded thread pool (the benchmark's static server takes the
// same, so that only the work behind an answer differs).
void ConfigureConnections(httplib::Server& http);
// Answers go uncompressed whatever the client accepts (the server's first handler calls it).
void AnswerUncompressed(const httplib::Request& req);
// The headers every answer of the web view carries: what a browser may load and run for the
// page, no sniffing, no referrer, no framing, no caching (the benchmark's static answers carry
// them too, so that they are the same size on the wire).
void AddAnswerHeaders(httplib::Response& res);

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
