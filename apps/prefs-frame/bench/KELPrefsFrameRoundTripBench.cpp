//===- KELPrefsFrameRoundTripBench.cpp - A user's actions, round trip through the host -===//
// What a user waits for: a tree click, a page expanded and a value changed,
// each sent with the browser's own request headers (compressions offered,
// origin, cookie) to the running host on loopback, on the sample installation
// and on a synthetic one of 1,000 pages (20 of its nodes visited first), where
// also a node never visited is clicked;
// beside a bare loopback server that answers the same bytes at once. From
// its first snapshot on, the client names the revision it holds, as the
// browser does, and is answered with what changed: the host keeps the pages
// visited as the browser holds them. Also the host's resident memory after them,
// and a search typed into the window's search field on the synthetic
// installation (its median and 99th percentile).
#include "KELPrefBenchInstallation.h"
#include "KELPrefsFrameAnswerPatch.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

constexpr int Requests = 100;

/// A running `prefs-frame serve` and what it was started on.
struct Host {
  pid_t pid = -1;
  int port = 0;
  std::string token;
};

/// Runs `prefs-frame` with `args` to its end; true when it succeeded.
bool RunHost(const std::vector<std::string> &args) {
  std::vector<std::string> all = {KEL_PREFS_FRAME_EXE};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char *> argv;
  for (auto &arg : all)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int status = 0;
  return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 && ::waitpid(pid, &status, 0) == pid &&
         WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// Starts the host with `options` before `serve` and reads its URL.
Host StartHost(const std::vector<std::string> &options) {
  int out[2];
  if (::pipe(out) != 0)
    return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> args = {KEL_PREFS_FRAME_EXE};
  args.insert(args.end(), options.begin(), options.end());
  args.insert(args.end(), {"serve", "--port", "0"});
  std::vector<char *> argv;
  for (auto &arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  Host host;
  if (posix_spawn(&host.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
    host.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  char chunk[512];
  std::smatch found;
  std::regex url(R"(http://127\.0\.0\.1:(\d+)/\?token=([0-9a-f]+))");
  for (ssize_t got; (got = ::read(out[0], chunk, sizeof chunk)) > 0;) {
    text.append(chunk, static_cast<std::size_t>(got));
    if (std::regex_search(text, found, url)) {
      host.port = std::stoi(found[1]);
      host.token = found[2];
      break;
    }
  }
  ::close(out[0]);
  return host;
}

long ResidentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0)
      return std::stol(line.substr(6));
  return -1;
}

/// The headers Chromium sends with the window's fetch of an action; `cookie`
/// is the one the page's answer set.
httplib::Headers BrowserHeaders(int port, const std::string &token, const std::string &cookie) {
  const std::string own = "127.0.0.1:" + std::to_string(port);
  return {{"Host", own},
          {"Accept", "*/*"},
          {"Accept-Encoding", "gzip, deflate, br, zstd"},
          {"Accept-Language", "en-US,en;q=0.9"},
          {"Origin", "http://" + own},
          {"Referer", "http://" + own + "/"},
          {"Cookie", cookie},
          {"Sec-Fetch-Dest", "empty"},
          {"Sec-Fetch-Mode", "cors"},
          {"Sec-Fetch-Site", "same-origin"},
          {"User-Agent", "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
                         "HeadlessChrome/120.0.0.0 Safari/537.36"},
          {"X-KEL-Token", token}};
}

std::string ChainOf(const std::string &chain, const json &component) {
  return chain.empty() ? component.value("name", "") : chain + "/" + component.value("name", "");
}

/// The chain of the first tree below `component`, and the names of its nodes.
bool FindTree(const json &component, const std::string &chain, std::string &tree, std::vector<std::string> &nodes) {
  for (const json &child : component.value("children", json::array())) {
    std::string childChain = ChainOf(chain, child);
    if (child.value("implementation", "") == "KELCAfrTree") {
      tree = childChain;
      std::function<void(const json &)> collect = [&](const json &node) {
        nodes.push_back(node.value("name", ""));
        for (const json &below : node.value("children", json::array()))
          if (below.value("implementation", "") == "KELCAfrTree")
            collect(below);
      };
      collect(child);
      return true;
    }
    if (FindTree(child, childChain, tree, nodes))
      return true;
  }
  return false;
}

/// The number of pages shown below `component`.
void CountShownPages(const json &component, int &pages) {
  for (const json &child : component.value("children", json::array())) {
    if (!child.value("visible", false))
      continue;
    const json &model = child.contains("model") && child["model"].is_object() ? child["model"] : json::object();
    if (model.value("class", "") == "KELCAfrPreferencePage" && model.value("visibility", true)) {
      ++pages;
      continue;
    }
    CountShownPages(child, pages);
  }
}

/// The chain of the first shown page below `component`.
std::string FindShownPage(const json &component, const std::string &chain) {
  for (const json &child : component.value("children", json::array())) {
    if (!child.value("visible", false))
      continue;
    std::string childChain = ChainOf(chain, child);
    if (child.contains("model") && child["model"].is_object() &&
        child["model"].value("class", "") == "KELCAfrPreferencePage")
      return childChain;
    if (std::string found = FindShownPage(child, childChain); !found.empty())
      return found;
  }
  return {};
}

/// A field of the control of an item of `page` that takes a typed value: its
/// control instance, its form's chain and its name.
bool FindEditableField(const json &controls, const std::string &page, std::string &instance, std::string &form,
                       std::string &field) {
  std::function<bool(const json &, const std::string &)> search = [&](const json &component, const std::string &chain) {
    for (const json &child : component.value("children", json::array())) {
      std::string childChain = ChainOf(chain, child);
      if (child.contains("fields")) {
        for (const json &candidate : child["fields"])
          if (candidate.value("representation", "") != "Label" &&
              candidate.value("name", "").rfind("Spinner", 0) == 0) {
            form = childChain;
            field = candidate.value("name", "");
            return true;
          }
      } else if (search(child, childChain)) {
        return true;
      }
    }
    return false;
  };
  for (const auto &[chain, control] : controls.items())
    if (chain.rfind(page + "/", 0) == 0 && search(control["component"], "")) {
      instance = control.value("instance", "");
      return true;
    }
  return false;
}

/// One installation's host and the three actions found in its window.
struct Window {
  Host host;
  httplib::Headers headers;
  std::unique_ptr<httplib::Client> client;
  std::string tree, page, instance, form, field;
  std::vector<std::string> leaves;
  std::string error;
  std::string noField;
  /// The window's model as the browser holds it: the whole first answer,
  /// then each patch applied to it.
  json model;
  long revision = -1;

  Window() = default;
  Window(const Window &) = delete;
  Window &operator=(const Window &) = delete;

  /// Takes in an answer as the browser does; a patch of another revision
  /// than the one held leaves no model.
  void Take(const json &answer) {
    if (!answer.is_object())
      return;
    if (!answer.contains("patch")) {
      model = answer;
      for (const char *own : {"status", "messages", "revision"})
        model.erase(own);
    } else if (answer.value("base", -2L) != revision || !KELPrefsFrameAnswerPatch::Apply(model, answer["patch"])) {
      model = nullptr;
    }
    revision = answer.value("revision", -1L);
  }
  /// Each action names the revision it holds, as the browser does, and is
  /// answered with what changed.
  json Post(const std::string &route, json body, std::string *bytes = nullptr) {
    body["base"] = revision;
    auto answer = client->Post(("/api/" + route).c_str(), headers, body.dump(), "application/json");
    if (!answer || answer->status != 200)
      return nullptr;
    if (bytes)
      *bytes = answer->body;
    json parsed = json::parse(answer->body, nullptr, false);
    Take(parsed);
    return parsed;
  }
  json Click(const std::string &leaf, std::string *bytes = nullptr) {
    return Post("event", {{"component", tree}, {"event", "SelectionChanged"}, {"items", {leaf}}}, bytes);
  }

  /// Starts the host, finds its tree and the two nodes `clicked` of it, the
  /// first page the first node shows and a field of that page to change.
  /// The nodes `visited` are selected first, their pages left in the window.
  void Open(const std::vector<std::string> &options, const std::vector<std::string> &clicked,
            const std::vector<std::string> &visited = {}) {
    host = StartHost(options);
    if (host.port <= 0) {
      error = "the host did not start";
      return;
    }
    client = std::make_unique<httplib::Client>("127.0.0.1", host.port);
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);
    client->set_read_timeout(60);
    auto shown = client->Get(("/?token=" + host.token).c_str(),
                             httplib::Headers{{"Host", "127.0.0.1:" + std::to_string(host.port)}});
    const std::string cookie = shown ? shown->get_header_value("Set-Cookie") : std::string();
    headers = BrowserHeaders(host.port, host.token, cookie.substr(0, cookie.find(';')));
    auto first = client->Get("/api/snapshot", headers);
    json snapshot = first ? json::parse(first->body, nullptr, false) : json();
    Take(snapshot);
    std::vector<std::string> all;
    if (!snapshot.is_object() || !snapshot.contains("snapshot") ||
        !FindTree(snapshot["snapshot"]["component"], "", tree, all)) {
      error = "the window shows no tree";
      return;
    }
    for (const std::string &name : clicked)
      if (std::find(all.begin(), all.end(), name) == all.end()) {
        error = "the tree has no node " + name;
        return;
      }
    for (const std::string &name : visited)
      if (std::find(all.begin(), all.end(), name) != all.end())
        Click(name);
    leaves = clicked;
    Click(leaves[1]);
    Click(leaves[0]);
    if (model.is_object() && model["snapshot"].is_object())
      page = FindShownPage(model["snapshot"]["component"], "");
    json expanded = page.empty() ? json() : Post("expand", {{"component", page}, {"expanded", true}});
    if (page.empty() || !expanded.is_object() || !model.is_object() || !model["snapshot"].is_object())
      error = "the node " + leaves[0] + " shows no page";
    else if (!FindEditableField(model["snapshot"]["controls"], page, instance, form, field))
      noField = "the page " + page + " shows no field to change";
  }
  ~Window() {
    if (host.pid > 0) {
      ::kill(host.pid, SIGTERM);
      ::waitpid(host.pid, nullptr, 0);
    }
  }
};

/// The windows opened in this run, by installation, for the memory figures.
std::map<std::string, Window *> &Opened() {
  static std::map<std::string, Window *> opened;
  return opened;
}

fs::path &SyntheticRoot() {
  static fs::path root = fs::temp_directory_path() / ("kel-round-trip-bench-" + std::to_string(::getpid()));
  return root;
}

std::string SettingsFolder(const char *name) {
  return (fs::temp_directory_path() / ("kel-round-trip-settings-" + std::to_string(::getpid()) + "-" + name)).string();
}

Window &SampleWindow() {
  static Window window;
  static bool opened = [] {
    const std::string root = KEL_SAMPLE_ROOT;
    window.Open({"--root", root, "--catalogs",
                 root + "/application/resources/msgcatalog;" + root + "/resources/msgcatalog", "--settings",
                 SettingsFolder("sample")},
                {"General", "Display"});
    Opened()["sample"] = &window;
    return true;
  }();
  (void)opened;
  return window;
}

/// The nodes of the synthetic installation visited before its actions are timed.
std::vector<std::string> VisitedNodes() {
  std::vector<std::string> nodes;
  for (int node = 3; node < 23; ++node)
    nodes.push_back("Node" + std::to_string(node));
  return nodes;
}

Window &SyntheticWindow() {
  static Window window;
  static bool opened = [] {
    KELPrefBenchInstallation::Shape shape;
    std::string error;
    if (!KELPrefBenchInstallation::Write(SyntheticRoot(), shape, KEL_SAMPLE_COMPONENTS, error))
      window.error = error;
    else
      window.Open({"--catalogs", (SyntheticRoot() / "msgcatalog").string(), "--settings", SettingsFolder("synthetic"),
                   "--path", KELPrefBenchInstallation::NodePath(0)},
                  {"Node1", "Node2"}, VisitedNodes());
    Opened()["synthetic"] = &window;
    return true;
  }();
  (void)opened;
  return window;
}

/// The window's tree shows the nodes Node0 to Node9. A window of its own
/// visits Node0 to Node2 (60 pages) and then each of the others for the first
/// time, so that its growing page count leaves the other actions' figures alone.
constexpr int FirstUnvisitedNode = 3;
constexpr int FirstVisits = 7;

Window &FirstVisitWindow() {
  static Window window;
  static bool opened = [] {
    Window &synthetic = SyntheticWindow();
    if (!synthetic.error.empty()) {
      window.error = synthetic.error;
      return true;
    }
    window.Open({"--catalogs", (SyntheticRoot() / "msgcatalog").string(), "--settings", SettingsFolder("first"),
                 "--path", KELPrefBenchInstallation::NodePath(0)},
                {"Node1", "Node2"});
    Opened()["first visits"] = &window;
    return true;
  }();
  (void)opened;
  return window;
}

/// The synthetic installation with the search strip above its pages and its
/// search index written into the user's folder beforehand.
Window &SearchWindow() {
  static Window window;
  static bool opened = [] {
    Window &synthetic = SyntheticWindow();
    if (!synthetic.error.empty()) {
      window.error = synthetic.error;
      return true;
    }
    const std::vector<std::string> installation = {"--catalogs", (SyntheticRoot() / "msgcatalog").string(),
                                                   "--settings", SettingsFolder("search")};
    std::vector<std::string> indexing = installation;
    indexing.push_back("index");
    if (!RunHost(indexing)) {
      window.error = "the search index of the synthetic installation was not written";
      return true;
    }
    std::vector<std::string> serving = installation;
    serving.insert(serving.end(), {"--switch", "MEPREFERENCES_SEARCH=1", "--switch", "MePref_ExpanAll_CollapseAll=1",
                                   "--path", KELPrefBenchInstallation::NodePath(0)});
    window.Open(serving, {"Node1", "Node2"});
    Opened()["search"] = &window;
    return true;
  }();
  (void)opened;
  return window;
}

/// The answers each action gave, for the bare server to send the same bytes.
std::map<std::string, std::string> &AnswerBytes() {
  static std::map<std::string, std::string> bytes;
  return bytes;
}

Window &WindowOf(benchmark::State &state) { return state.range(0) == 0 ? SampleWindow() : SyntheticWindow(); }
std::string InstallationName(benchmark::State &state) { return state.range(0) == 0 ? "sample" : "synthetic"; }

/// The answer tells of an open window: whole, or as a patch that leaves it open.
bool IsOpenWindow(const json &answer) {
  if (!answer.is_object())
    return false;
  if (!answer.contains("patch"))
    return answer.value("open", false);
  const json closing = {{"set", false}};
  const json &keys = answer["patch"].value("keys", json::object());
  return !keys.contains("open") || keys["open"] != closing;
}

/// Times `act(i)` once per iteration; the action's answer must be an open window.
template <typename Act> void TimeActions(benchmark::State &state, const char *what, Act act) {
  Window &window = WindowOf(state);
  if (!window.error.empty())
    return state.SkipWithError(window.error.c_str());
  std::string bytes;
  int i = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    json answer = act(window, i++, bytes);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!IsOpenWindow(answer) || answer.value("status", -1) < 0)
      return state.SkipWithError("the action failed");
  }
  AnswerBytes()[InstallationName(state) + "/" + what] = bytes;
  state.counters["answerKiB"] = static_cast<double>(bytes.size()) / 1024;
  state.counters["rssKiB"] = static_cast<double>(ResidentKilobytes(window.host.pid));
}

// A click on the other of two tree nodes each time: each click changes the selection.
void BM_TreeClick(benchmark::State &state) {
  TimeActions(state, "click", [](Window &window, int i, std::string &bytes) {
    return window.Click(window.leaves[static_cast<std::size_t>((i + 1) % 2)], &bytes);
  });
}

// The first page of the selected node folded and unfolded in turn.
void BM_ExpandPage(benchmark::State &state) {
  TimeActions(state, "expand", [](Window &window, int i, std::string &bytes) {
    if (i == 0) {
      window.Click(window.leaves[1]);
      window.Click(window.leaves[0]);
    }
    return window.Post("expand", {{"component", window.page}, {"expanded", i % 2 == 1}}, &bytes);
  });
}

// A value typed into a field of the expanded page, two values in turn.
void BM_ValueChange(benchmark::State &state) {
  if (!WindowOf(state).noField.empty())
    return state.SkipWithError(WindowOf(state).noField.c_str());
  TimeActions(state, "value", [](Window &window, int i, std::string &bytes) {
    if (i == 0)
      window.Post("expand", {{"component", window.page}, {"expanded", true}});
    return window.Post("event",
                       {{"window", window.instance},
                        {"component", window.form},
                        {"event", "ValueChanged"},
                        {"items", {window.field}},
                        {"value", std::to_string(3 + i % 2)}},
                       &bytes);
  });
}

/// Each first visit's round trip, in seconds, and its answer's bytes.
std::vector<double> &FirstVisitTimes() {
  static std::vector<double> times;
  return times;
}
std::vector<std::size_t> &FirstVisitBytes() {
  static std::vector<std::size_t> bytes;
  return bytes;
}

// A click on a node never visited, after three nodes visited: each iteration a
// new node, its 20 pages built for the first time and shown collapsed.
void BM_FirstVisit(benchmark::State &state) {
  Window &window = FirstVisitWindow();
  if (!window.error.empty())
    return state.SkipWithError(window.error.c_str());
  std::string bytes;
  int node = FirstUnvisitedNode;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    json answer = window.Click("Node" + std::to_string(node++), &bytes);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    if (!IsOpenWindow(answer) || answer.value("status", -1) < 0 || !window.model.is_object())
      return state.SkipWithError("the first visit failed");
    FirstVisitTimes().push_back(seconds);
    FirstVisitBytes().push_back(bytes.size());
  }
  AnswerBytes()["synthetic/first visit"] = bytes;
  state.counters["answerKiB"] = static_cast<double>(bytes.size()) / 1024;
  state.counters["rssKiB"] = static_cast<double>(ResidentKilobytes(window.host.pid));
}

/// Each search's round trip, in seconds, by benchmark name, for its percentiles.
std::map<std::string, std::vector<double>> &SearchTimes() {
  static std::map<std::string, std::vector<double>> times;
  return times;
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty())
    return 0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

// A search as the browser sends it: the field's text given to the strip's
// editor, then its editing finished; the answer shows the result. Two texts
// in turn, so that each is a new search. The window's tree holds the nodes
// Node0 to Node9, so the pages of those nodes are the ones indexed and found:
// "page page456" finds one page, "page page10" ten (Page100 to Page109).
void BM_Search(benchmark::State &state, const char *first, const char *second, int expectedPages) {
  Window &window = SearchWindow();
  if (!window.error.empty())
    return state.SkipWithError(window.error.c_str());
  const std::string strip = "FormVertical/FormHorizontal1/Search/MyToggleButton";
  auto toEditor = [&](const char *event, const char *value, std::string *bytes = nullptr) {
    json body = {{"component", strip}, {"widget", "Preference_SearchEditor"}, {"event", event}};
    if (value)
      body["value"] = value;
    return window.Post("event", body, bytes);
  };
  std::vector<double> &times = SearchTimes()[std::string("\"") + first + "\" / \"" + second + "\""];
  std::string bytes;
  int i = 0;
  for (auto _ : state) {
    const char *text = i++ % 2 == 0 ? first : second;
    auto start = std::chrono::steady_clock::now();
    json changed = toEditor("TextChanged", text);
    json answer = toEditor("EditingFinished", nullptr, &bytes);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    times.push_back(seconds);
    if (!IsOpenWindow(changed) || !IsOpenWindow(answer) || answer.value("status", -1) < 0)
      return state.SkipWithError("the search failed");
    // The answer holds what changed; the whole window, outside the time, shows the result.
    if (i > 2)
      continue;
    auto whole = window.client->Get("/api/snapshot", window.headers);
    json shown = whole ? json::parse(whole->body, nullptr, false) : json();
    int pages = 0;
    if (shown.is_object() && shown["snapshot"].is_object())
      CountShownPages(shown["snapshot"]["component"], pages);
    if (pages != expectedPages)
      return state.SkipWithError(("the result shows " + std::to_string(pages) + " pages").c_str());
  }
  // The search ends before the next benchmark, as clearing the field does.
  toEditor("TextChanged", "");
  state.counters["answerKiB"] = static_cast<double>(bytes.size()) / 1024;
  state.counters["p50ms"] = Percentile(times, 0.5) * 1e3;
  state.counters["p99ms"] = Percentile(times, 0.99) * 1e3;
}

// A loopback server that answers each action's bytes at once, to the same headers.
void BM_BareAnswer(benchmark::State &state, const char *what) {
  const std::string body = AnswerBytes()[InstallationName(state) + "/" + what];
  if (body.empty())
    return state.SkipWithError("the host's action did not run");
  httplib::Server server;
  server.set_tcp_nodelay(true);
  server.Post("/api/event", [&](const httplib::Request &, httplib::Response &response) {
    response.set_content(body, "application/json; charset=utf-8");
  });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running())
    std::this_thread::yield();
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  const httplib::Headers headers = BrowserHeaders(port, "0", "kel_page_" + std::to_string(port) + "=0");
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto answer = client.Post("/api/event", headers, "{}", "application/json");
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!answer || answer->body.size() != body.size()) {
      state.SkipWithError("the bare answer failed");
      break;
    }
  }
  server.stop();
  serving.join();
}

#define KEL_ROUND_TRIP(function)                                                                                       \
  BENCHMARK(function)                                                                                                  \
      ->ArgName("synthetic")                                                                                           \
      ->Arg(0)                                                                                                         \
      ->Arg(1)                                                                                                         \
      ->Iterations(Requests)                                                                                           \
      ->Repetitions(3)                                                                                                 \
      ->UseManualTime()                                                                                                \
      ->Unit(benchmark::kMillisecond)
KEL_ROUND_TRIP(BM_TreeClick);
KEL_ROUND_TRIP(BM_ExpandPage);
KEL_ROUND_TRIP(BM_ValueChange);
#define KEL_BARE(what)                                                                                                 \
  BENCHMARK_CAPTURE(BM_BareAnswer, what, #what)                                                                        \
      ->ArgName("synthetic")                                                                                           \
      ->Arg(0)                                                                                                         \
      ->Arg(1)                                                                                                         \
      ->Iterations(Requests)                                                                                           \
      ->Repetitions(3)                                                                                                 \
      ->UseManualTime()                                                                                                \
      ->Unit(benchmark::kMillisecond)
KEL_BARE(click);
KEL_BARE(expand);
KEL_BARE(value);
BENCHMARK(BM_FirstVisit)->Iterations(FirstVisits)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, onePage, "page page456", "page page357", 1)
    ->Iterations(Requests)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, tenPages, "page page10", "page page20", 10)
    ->Iterations(Requests)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

/// A console reporter that keeps each benchmark's fastest and median repetition.
class FiguresReporter : public benchmark::ConsoleReporter {
public:
  struct Figures {
    double min = 0;
    double median = 0;
  };
  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
      if (run.error_occurred || run.iterations <= 0)
        continue;
      const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      Figures &figures = _figures[run.run_name.str()];
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        figures.median = seconds;
      else if (run.run_type == Run::RT_Iteration)
        figures.min = figures.min > 0 ? std::min(figures.min, seconds) : seconds;
    }
  }
  Figures Of(const std::string &name) const {
    auto found = _figures.find(name);
    return found == _figures.end() ? Figures{} : found->second;
  }

private:
  std::map<std::string, Figures> _figures;
};
} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  FiguresReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nRound trip of an action / bare loopback answer of the same bytes (min, median), ms:\n");
  const char *const actions[][2] = {
      {"BM_TreeClick", "click"}, {"BM_ExpandPage", "expand"}, {"BM_ValueChange", "value"}};
  for (const char *installation : {"sample", "synthetic"}) {
    const std::string arg = std::string("/synthetic:") + (installation == std::string("sample") ? "0" : "1") +
                            "/iterations:" + std::to_string(Requests) + "/repeats:3/manual_time";
    for (const auto &[ours, what] : actions) {
      auto host = reporter.Of(ours + arg);
      auto bare = reporter.Of(std::string("BM_BareAnswer/") + what + arg);
      if (host.median <= 0 || bare.median <= 0)
        continue;
      std::printf("  %-9s %-6s host %7.2f / %7.2f  bare %6.3f / %6.3f  ratio %6.1f x / %6.1f x  answer %7.1f KiB\n",
                  installation, what, host.min * 1e3, host.median * 1e3, bare.min * 1e3, bare.median * 1e3,
                  bare.min > 0 ? host.min / bare.min : 0.0, host.median / bare.median,
                  static_cast<double>(AnswerBytes()[std::string(installation) + "/" + what].size()) / 1024);
    }
  }
  if (!FirstVisitTimes().empty()) {
    std::vector<double> kib;
    for (std::size_t bytes : FirstVisitBytes())
      kib.push_back(static_cast<double>(bytes) / 1024);
    std::printf("\nFirst visit of a node after 3 visited (synthetic, %zu nodes): round trip p50 %7.2f  p99 %7.2f "
                "ms; answer p50 %7.1f  largest %7.1f KiB (goal p50 <= 30 ms, answers <= 64 KiB)\n",
                FirstVisitTimes().size(), Percentile(FirstVisitTimes(), 0.5) * 1e3,
                Percentile(FirstVisitTimes(), 0.99) * 1e3, Percentile(kib, 0.5), Percentile(kib, 1.0));
  }
  std::printf("\nSearch round trip on the synthetic installation (every repetition), ms:\n");
  for (const auto &[name, times] : SearchTimes())
    std::printf("  %-48s p50 %7.2f  p99 %7.2f  (%zu searches; goal p50 <= 30, p99 <= 60)\n", name.c_str(),
                Percentile(times, 0.5) * 1e3, Percentile(times, 0.99) * 1e3, times.size());
  for (const auto &[installation, window] : Opened())
    if (window->host.pid > 0)
      std::printf("Host resident memory after the actions (%s): %ld KiB\n", installation.c_str(),
                  ResidentKilobytes(window->host.pid));
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(SyntheticRoot(), ignored);
  for (const char *name : {"sample", "synthetic", "first", "search"})
    fs::remove_all(SettingsFolder(name), ignored);
  return 0;
}
