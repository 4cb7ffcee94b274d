//===- KELPrefsFrameHostProcessTest.cpp - The host process at its start and stop -===//
#include "KELTempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <fstream>
#include <poll.h>
#include <regex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

/// `prefs-frame serve` on the sample installation with `settings` as its
/// user folder, its standard output read through a pipe.
class Host {
public:
  explicit Host(const std::filesystem::path &settings) {
    int out[2];
    if (::pipe(out) != 0)
      return;
    _pid = ::fork();
    if (_pid == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      std::string root = KEL_SAMPLE_ROOT;
      std::string catalogs = root + "/application/resources/msgcatalog;" + root + "/resources/msgcatalog";
      ::execl(KEL_PREFS_FRAME_EXE, KEL_PREFS_FRAME_EXE, "--root", root.c_str(), "--catalogs", catalogs.c_str(),
              "--settings", settings.c_str(), "serve", "--port", "0", static_cast<char *>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    _out = out[0];
  }
  ~Host() {
    if (_pid > 0 && !_ended) {
      ::kill(_pid, SIGKILL);
      ::waitpid(_pid, nullptr, 0);
    }
    if (_out >= 0)
      ::close(_out);
  }

  /// The URL the host prints, or "" when none comes within `wait`.
  std::string Url(std::chrono::seconds wait) {
    auto until = Clock::now() + wait;
    std::smatch found;
    static const std::regex printed("the Preferences window is at (\\S+)");
    while (!std::regex_search(_printed, found, printed)) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      pollfd entry{_out, POLLIN, 0};
      if (left <= 0 || ::poll(&entry, 1, static_cast<int>(left)) <= 0)
        return std::string();
      char chunk[512];
      ssize_t got = ::read(_out, chunk, sizeof chunk);
      if (got <= 0)
        return std::string();
      _printed.append(chunk, static_cast<std::size_t>(got));
    }
    return found[1];
  }

  /// Sends `signal` and waits up to `wait` for the host to end; its exit
  /// status, or -1 when it is still running.
  int Stop(int signal, std::chrono::seconds wait) {
    ::kill(_pid, signal);
    for (auto until = Clock::now() + wait; Clock::now() < until;) {
      int status = 0;
      if (::waitpid(_pid, &status, WNOHANG) == _pid) {
        _ended = true;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

private:
  pid_t _pid = -1;
  int _out = -1;
  bool _ended = false;
  std::string _printed;
};

/// The first snapshot's messages of the host at `url`.
nlohmann::json FirstMessages(const std::string &url) {
  std::smatch parts;
  static const std::regex address("http://127\\.0\\.0\\.1:(\\d+)/\\?token=(\\w+)");
  if (!std::regex_match(url, parts, address))
    return nullptr;
  int port = std::stoi(parts[1]);
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(30);
  auto answer = client.Get("/api/snapshot", {{"Host", "127.0.0.1:" + std::to_string(port)}, {"X-KEL-Token", parts[2]}});
  if (!answer || answer->status != 200)
    return nullptr;
  return nlohmann::json::parse(answer->body, nullptr, false).value("messages", nlohmann::json());
}

bool AnyLineHas(const nlohmann::json &lines, const std::string &words) {
  for (const auto &line : lines)
    if (line.is_string() && line.get<std::string>().find(words) != std::string::npos)
      return true;
  return false;
}
} // namespace

// What the start reports reaches the window's first snapshot: a corrupt
// settings file kept aside, or a FIFO in its place refused without waiting.
TEST(KELPrefsFrameHostProcessTest, TheStartsMessagesReachTheFirstSnapshot) {
  struct Case {
    const char *what;
    std::function<void(const std::filesystem::path &)> make;
    const char *words;
  };
  const Case cases[] = {
      {"corrupt file", [](const std::filesystem::path &file) { std::ofstream(file) << "{ not a settings file"; },
       "is damaged; it is kept as"},
      {"FIFO", [](const std::filesystem::path &file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
       "it is not a regular file"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    KELTempDir settings;
    c.make(settings.Path() / "FrameGeneral.json");
    Host host(settings.Path());
    std::string url = host.Url(std::chrono::seconds(60));
    ASSERT_FALSE(url.empty()) << "the host printed no URL";
    nlohmann::json messages = FirstMessages(url);
    EXPECT_TRUE(AnyLineHas(messages, "FrameGeneral.json")) << messages.dump();
    EXPECT_TRUE(AnyLineHas(messages, c.words)) << messages.dump();
    EXPECT_FALSE(AnyLineHas(messages, "KELSettings:")) << "the store's own line is for the log: " << messages.dump();
    EXPECT_TRUE(FirstMessages(url).empty()) << "the start's messages are told once";
    int status = host.Stop(SIGTERM, std::chrono::seconds(30));
    EXPECT_TRUE(WIFEXITED(status)) << status;
  }
}

// SIGTERM and SIGINT end the host at any moment of its start, before it has
// printed its URL too.
TEST(KELPrefsFrameHostProcessTest, AStopSignalDuringTheStartEndsTheHost) {
  for (int delayMs : {0, 20, 100, 300}) {
    for (int signal : {SIGTERM, SIGINT}) {
      SCOPED_TRACE(std::to_string(delayMs) + " ms, signal " + std::to_string(signal));
      KELTempDir settings;
      Host host(settings.Path());
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      EXPECT_NE(host.Stop(signal, std::chrono::seconds(10)), -1) << "the host went on after the signal";
    }
  }
}
