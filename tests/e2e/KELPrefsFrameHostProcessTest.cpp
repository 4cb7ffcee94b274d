//===- KELPrefsFrameHostProcessTest.cpp - The host process at its start and stop -===//
#include "KELSampleHostProcess.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <fstream>
#include <regex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace {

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
    KELSampleHostProcess host(settings.Path());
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
      KELSampleHostProcess host(settings.Path());
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      EXPECT_NE(host.Stop(signal, std::chrono::seconds(10)), -1) << "the host went on after the signal";
    }
  }
}
