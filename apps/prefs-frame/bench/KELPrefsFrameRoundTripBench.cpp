//===- KELPrefsFrameRoundTripBench.cpp - Event round trips through the host -===//
// An event's round trip through the running host on loopback (request, the
// user-interface thread's queue, the window's event, the snapshot answered)
// beside a bare loopback server that answers the same bytes at once; and the
// host's resident memory with the window open.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {
constexpr int Requests = 400;
const char *const Event = R"({"component":"Toolbar","event":"BenchmarkNoop","items":[]})";

struct Host {
  pid_t pid = -1;
  int port = 0;
  std::string token;
};

/// Starts `prefs-frame serve` on the sample installation and reads its URL.
Host StartHost(const std::string &settings) {
  int out[2];
  if (::pipe(out) != 0)
    return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> args = {KEL_PREFS_FRAME_EXE, "--root", KEL_SAMPLE_ROOT, "--settings", settings,
                                   "serve", "--port", "0"};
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

std::map<std::string, std::vector<double>> &Latencies() {
  static std::map<std::string, std::vector<double>> latencies;
  return latencies;
}

Host &TheHost() {
  static Host host = StartHost(std::string("/tmp/kel-bench-settings-") + std::to_string(::getpid()));
  return host;
}

std::string &AnswerBytes() {
  static std::string bytes;
  return bytes;
}

void RoundTrips(benchmark::State &state, int port, const httplib::Headers &headers, const char *name) {
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  auto &latencies = Latencies()[name];
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto answer = client.Post("/api/event", headers, Event, "application/json");
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!answer || answer->status != 200) {
      state.SkipWithError("the request failed");
      return;
    }
    if (AnswerBytes().empty())
      AnswerBytes() = answer->body;
    latencies.push_back(seconds);
    state.SetIterationTime(seconds);
  }
}

void BM_HostEventRoundTrip(benchmark::State &state) {
  Host &host = TheHost();
  if (host.port <= 0) {
    state.SkipWithError("the host did not start");
    return;
  }
  std::string hostHeader = "127.0.0.1:" + std::to_string(host.port);
  RoundTrips(state, host.port, {{"Host", hostHeader}, {"X-KEL-Token", host.token}}, "host");
  state.counters["rssKiB"] = static_cast<double>(ResidentKilobytes(host.pid));
}

void BM_BareLoopbackRoundTrip(benchmark::State &state) {
  httplib::Server server;
  server.set_tcp_nodelay(true);
  std::string body = AnswerBytes().empty() ? std::string(20000, ' ') : AnswerBytes();
  server.Post("/api/event", [&](const httplib::Request &, httplib::Response &response) {
    response.set_content(body, "application/json");
  });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  RoundTrips(state, port, {}, "bare");
  server.stop();
  serving.join();
}

BENCHMARK(BM_HostEventRoundTrip)->Iterations(Requests)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareLoopbackRoundTrip)->Iterations(Requests)->UseManualTime()->Unit(benchmark::kMicrosecond);

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty())
    return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}
} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  auto &host = Latencies()["host"];
  auto &bare = Latencies()["bare"];
  double hostMedian = Percentile(host, 0.5), bareMedian = Percentile(bare, 0.5);
  double hostTail = Percentile(host, 0.99), bareTail = Percentile(bare, 0.99);
  std::printf("\nEvent round trip over %zu requests (answer %zu bytes):\n", host.size(), AnswerBytes().size());
  std::printf("  host : median %8.1f us, 99th percentile %8.1f us\n", hostMedian * 1e6, hostTail * 1e6);
  std::printf("  bare : median %8.1f us, 99th percentile %8.1f us\n", bareMedian * 1e6, bareTail * 1e6);
  if (bareMedian > 0 && bareTail > 0)
    std::printf("  ratio host/bare: median %.2f, 99th percentile %.2f\n", hostMedian / bareMedian, hostTail / bareTail);
  if (TheHost().pid > 0) {
    std::printf("Host resident memory with the window open: %ld KiB\n", ResidentKilobytes(TheHost().pid));
    ::kill(TheHost().pid, SIGTERM);
    ::waitpid(TheHost().pid, nullptr, 0);
  }
  benchmark::Shutdown();
  return 0;
}
