// The web view's answers against the physical limit of the HTTP library that serves them: the
// workbench's server runs in-process on the sample case, beside a static server of the same
// library that answers a fixed body of the same size. One kept-alive client connection to each,
// with the same socket settings; rounds interleave the four kinds of request and the median of
// the rounds' ratios is shown.
//
//   view     GET of an open page (the document with its page and developer panel) against a
//            GET of a fixed body of the same size
//   action   POST of a typed value (two values in turn, so the case ends as it began every
//            second action) against a POST of the same body answered with a fixed body of the
//            same size as the action's answer
//
// Usage: web_bench [--quick] [--json] [--page NAME --control ID --values A,B]
//        (--json: the table on stderr, every row as JSON on stdout; exit 0 when a goal is over:
//        the table says OVER)
//        web_bench --loop N [view|action|static-view|static-action]   only N requests of that
//        kind: a steady loop for a profiler (the static kinds from the static server, sized as the
//        workbench answered)
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tools/workbench/web_server.h"

namespace {

using nlohmann::json;
using platefin::workbench::CaseChoice;
using platefin::workbench::WebServer;
using Clock = std::chrono::steady_clock;

bool g_quick = false;
bool g_json = false;

[[gnu::format(printf, 1, 2)]] void Print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(g_json ? stderr : stdout, format, args);
  va_end(args);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The workbench's server on the sample case, on a free port, for the life of the benchmark.
class Workbench {
 public:
  Workbench() : server_(CaseChoice{}) {
    port_ = server_.Bind(0);
    thread_ = std::thread([this] { server_.Listen(); });
  }
  ~Workbench() {
    server_.Stop();
    thread_.join();
  }
  Workbench(const Workbench&) = delete;
  Workbench& operator=(const Workbench&) = delete;
  int port() const { return port_; }
  const std::string& token() const { return server_.token(); }

 private:
  WebServer server_;
  int port_ = 0;
  std::thread thread_;
};

// The same library answering fixed bodies, with the socket settings and keep-alive bounds the
// workbench's server uses, so that only the work behind an answer differs.
class StaticServer {
 public:
  StaticServer(std::string view_body, std::string action_body)
      : view_(std::move(view_body)), action_(std::move(action_body)) {
    platefin::workbench::ConfigureConnections(http_);
    http_.set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
      platefin::workbench::AnswerUncompressed(req);
      return httplib::Server::HandlerResponse::Unhandled;
    });
    // The headers every answer of the web view carries: the static answer is then the same
    // size as the workbench's on the wire, not only in its body.
    http_.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
      platefin::workbench::AddAnswerHeaders(res);
    });
    http_.Get("/fixed", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(view_, "text/html; charset=utf-8");
    });
    http_.Post("/fixed", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(action_, "application/json");
    });
    port_ = http_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { http_.listen_after_bind(); });
    while (!http_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~StaticServer() {
    http_.stop();
    thread_.join();
  }
  StaticServer(const StaticServer&) = delete;
  StaticServer& operator=(const StaticServer&) = delete;
  int port() const { return port_; }

 private:
  std::string view_;
  std::string action_;
  httplib::Server http_;
  int port_ = 0;
  std::thread thread_;
};

// One kept-alive connection, as a browser tab keeps to its server, and accepting what a browser
// accepts.
std::unique_ptr<httplib::Client> Connect(int port) {
  auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
  client->set_default_headers({{"Accept-Encoding", "gzip, deflate, br"}});
  client->set_keep_alive(true);
  client->set_tcp_nodelay(true);
  client->set_connection_timeout(5);
  client->set_read_timeout(30);
  return client;
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "web_bench: %s\n", what.c_str());
  std::exit(1);
}

// A request that must succeed; gives the body's size.
size_t Expect(const httplib::Result& r, const char* what) {
  if (!r) Fail(std::string(what) + ": no answer (" + httplib::to_string(r.error()) + ")");
  if (r->status != 200) Fail(std::string(what) + ": status " + std::to_string(r->status));
  return r->body.size();
}

struct Options {
  std::string page = "frmPlaGeneral";
  std::string control = "QELEdit1(0)";
  std::vector<std::string> values = {"2", "1"};
};

// The requests of the benchmark, on their two connections.
class Requests {
 public:
  Requests(const Workbench& workbench, const Options& options)
      : workbench_(Connect(workbench.port())), options_(options) {
    for (const std::string& value : options.values) {
      actions_.push_back(json{{"page", options.page},
                              {"do", "user"},
                              {"control", options.control},
                              {"action", "enter"},
                              {"value", value},
                              {"token", workbench.token()}}
                             .dump());
    }
    // The page is opened as its script opens it; a GET then shows it as it stands.
    const json open = {{"page", options.page}, {"do", "open"}, {"token", workbench.token()}};
    Expect(workbench_->Post("/action", open.dump(), "application/json"), "opening the page");
  }

  size_t View() { return Expect(workbench_->Get("/page/" + options_.page), "the page view"); }
  size_t Action() {
    const std::string& body = actions_[next_action_++ % actions_.size()];
    return Expect(workbench_->Post("/action", body, "application/json"), "the action");
  }
  void ConnectStatic(int static_port) { static_ = Connect(static_port); }
  size_t StaticView() { return Expect(static_->Get("/fixed"), "the static view"); }
  size_t StaticAction() {
    const std::string& body = actions_[next_static_++ % actions_.size()];
    return Expect(static_->Post("/fixed", body, "application/json"), "the static action");
  }

 private:
  std::unique_ptr<httplib::Client> workbench_;
  std::unique_ptr<httplib::Client> static_;
  Options options_;
  std::vector<std::string> actions_;
  size_t next_action_ = 0;
  size_t next_static_ = 0;
};

// CPU time of the whole process (every thread: client, servers), in nanoseconds.
double ProcessCpuNanos() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

struct Timed {
  double wall_ns = 0;  // per request
  double cpu_ns = 0;   // per request, every thread of the process
};

// `count` requests one after another. Before them the process rests a little, so that no thread
// of the previous batch (a server thread that spins before it sleeps) runs into this one.
Timed PerRequest(const std::function<size_t()>& request, int count) {
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  const double cpu = ProcessCpuNanos();
  const auto start = Clock::now();
  for (int i = 0; i < count; ++i) request();
  const std::chrono::duration<double, std::nano> took = Clock::now() - start;
  return Timed{took.count() / count, (ProcessCpuNanos() - cpu) / count};
}

// A request of the workbench against the static answer of the same size, over the rounds.
struct Series {
  explicit Series(const char* series_name) : name(series_name) {}
  const char* name;
  size_t bytes = 0;
  std::vector<double> answer_ns, static_ns, ratio, answer_cpu_ns, static_cpu_ns, cpu_ratio;

  void Add(const Timed& answer, const Timed& fixed) {
    answer_ns.push_back(answer.wall_ns);
    static_ns.push_back(fixed.wall_ns);
    ratio.push_back(answer.wall_ns / fixed.wall_ns);
    answer_cpu_ns.push_back(answer.cpu_ns);
    static_cpu_ns.push_back(fixed.cpu_ns);
    cpu_ratio.push_back(answer.cpu_ns / fixed.cpu_ns);
  }
};

// One round of a pair: which goes first alternates, so a drift of the machine's load weighs on
// both.
void Round(Series& series, bool flip, const std::function<size_t()>& answer,
           const std::function<size_t()>& fixed, int count) {
  Timed a;
  Timed b;
  if (flip) b = PerRequest(fixed, count);
  a = PerRequest(answer, count);
  if (!flip) b = PerRequest(fixed, count);
  series.Add(a, b);
}

int Run(const Options& options) {
  Workbench workbench;
  Requests requests(workbench, options);
  // Warm up both kinds, then size the static answers by what the workbench answered.
  Series view("view");
  Series action("action");
  for (int i = 0; i < 8; ++i) {
    view.bytes = requests.View();
    action.bytes = requests.Action();
  }
  StaticServer fixed(std::string(view.bytes, 'x'), std::string(action.bytes, 'x'));
  requests.ConnectStatic(fixed.port());
  for (int i = 0; i < 8; ++i) {
    requests.StaticView();
    requests.StaticAction();
  }

  const int rounds = g_quick ? 5 : 21;
  // An even count, so each round's actions end where they began.
  const int per_round = g_quick ? 10 : 30;
  for (int r = 0; r < rounds; ++r) {
    const bool flip = (r % 2) != 0;
    Round(
        view, flip, [&] { return requests.View(); }, [&] { return requests.StaticView(); },
        per_round);
    Round(
        action, flip, [&] { return requests.Action(); }, [&] { return requests.StaticAction(); },
        per_round);
  }

  constexpr double kGoal = 2;
  Print(
      "\n== web: the web view at concurrency 1 on a kept-alive connection, %s, %d rounds of %d "
      "(goal on time; CPU of every thread beside)\n",
      options.page.c_str(), rounds, per_round);
  Print("%-8s %8s %10s %10s %7s %6s %10s %10s %7s\n", "request", "bytes", "answer us", "static us",
        "ratio", "goal", "answer cpu", "static cpu", "ratio");
  bool first = true;
  if (g_json) std::printf("{\"rows\": [");
  for (const Series* s : {&view, &action}) {
    const double ratio = Median(s->ratio);
    const char* verdict = ratio <= kGoal ? "ok" : "OVER";
    Print("%-8s %8zu %10.1f %10.1f %7.2f %6.0f %10.1f %10.1f %7.2f  %s\n", s->name, s->bytes,
          Median(s->answer_ns) / 1000, Median(s->static_ns) / 1000, ratio, kGoal,
          Median(s->answer_cpu_ns) / 1000, Median(s->static_cpu_ns) / 1000, Median(s->cpu_ratio),
          verdict);
    if (g_json) {
      std::printf(
          "%s\n  {\"section\": \"web\", \"page\": %s, \"request\": \"%s\", \"bytes\": %zu, "
          "\"answer_us\": %.6g, \"static_us\": %.6g, \"ratio\": %.6g, \"goal\": %.6g, "
          "\"ok\": %s, \"answer_cpu_us\": %.6g, \"static_cpu_us\": %.6g, \"cpu_ratio\": %.6g}",
          first ? "" : ",", json(options.page).dump().c_str(), s->name, s->bytes,
          Median(s->answer_ns) / 1000, Median(s->static_ns) / 1000, ratio, kGoal,
          ratio <= kGoal ? "true" : "false", Median(s->answer_cpu_ns) / 1000,
          Median(s->static_cpu_ns) / 1000, Median(s->cpu_ratio));
    }
    first = false;
  }
  if (g_json) std::printf("\n]}\n");
  return 0;
}

// Only `count` requests of one kind: a steady loop for perf or callgrind. The static kinds answer
// from the static server, its bodies sized by what the workbench answered, so that the counts
// of the two can be set side by side.
int Loop(const Options& options, int count, const std::string& kind) {
  Workbench workbench;
  Requests requests(workbench, options);
  std::unique_ptr<StaticServer> fixed;
  if (kind.starts_with("static-")) {
    const size_t view_bytes = requests.View();
    const size_t action_bytes = requests.Action();
    requests.Action();  // the case as it began
    fixed = std::make_unique<StaticServer>(std::string(view_bytes, 'x'),
                                           std::string(action_bytes, 'x'));
    requests.ConnectStatic(fixed->port());
  }
  for (int i = 0; i < count; ++i) {
    if (kind == "action") {
      requests.Action();
    } else if (kind == "static-view") {
      requests.StaticView();
    } else if (kind == "static-action") {
      requests.StaticAction();
    } else {
      requests.View();
    }
  }
  return 0;
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    out.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  int loop = 0;
  std::string loop_kind = "view";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--quick") {
      g_quick = true;
    } else if (arg == "--json") {
      g_json = true;
    } else if (arg == "--page" && i + 1 < argc) {
      options.page = argv[++i];
    } else if (arg == "--control" && i + 1 < argc) {
      options.control = argv[++i];
    } else if (arg == "--values" && i + 1 < argc) {
      options.values = Split(argv[++i]);
    } else if (arg == "--loop" && i + 1 < argc) {
      loop = std::atoi(argv[++i]);
      if (i + 1 < argc && argv[i + 1][0] != '-') loop_kind = argv[++i];
    } else {
      std::fprintf(
          stderr,
          "usage: web_bench [--quick] [--json] [--page NAME --control ID --values A,B]\n"
          "       web_bench [--page NAME] --loop N [view|action|static-view|static-action]\n");
      return 2;
    }
  }
  try {
    return loop > 0 ? Loop(options, loop, loop_kind) : Run(options);
  } catch (const std::exception& e) {
    Fail(e.what());
  }
}
