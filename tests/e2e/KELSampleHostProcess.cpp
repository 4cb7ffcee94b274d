//===- KELSampleHostProcess.cpp - The host started on the sample, for tests -===//
#include "KELSampleHostProcess.h"

#include <csignal>
#include <poll.h>
#include <regex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;
} // namespace

KELSampleHostProcess::KELSampleHostProcess(const std::filesystem::path &settings) {
  int out[2];
  if (::pipe(out) != 0)
    return;
  // The child makes the pipe its standard output and becomes the host; the parent keeps only the
  // read end. Because the parent closes its write end, a read sees end of file once the host is
  // gone.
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

KELSampleHostProcess::~KELSampleHostProcess() {
  // A host that Stop() has already reaped is skipped, since its process id may belong to another
  // process by then.
  if (_pid > 0 && !_ended) {
    ::kill(_pid, SIGKILL);
    ::waitpid(_pid, nullptr, 0);
  }
  if (_out >= 0)
    ::close(_out);
}

std::string KELSampleHostProcess::Url(std::chrono::milliseconds wait) {
  auto until = Clock::now() + wait;
  std::smatch found;
  static const std::regex printed("the Preferences window is at (\\S+)");
  // Output gathers in _printed across calls, so asking again returns the URL at once.
  while (!std::regex_search(_printed, found, printed)) {
    // The time left is worked out anew for each chunk, so all of them share one deadline.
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

// The result is the raw status from waitpid: on Linux exit code 1 gives 256, and death by SIGTERM
// gives 15.
int KELSampleHostProcess::Stop(int signal, std::chrono::milliseconds wait) {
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
