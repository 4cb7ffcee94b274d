//===- KELPrefsFrameStderrCapture.cpp - What the library reports on stderr -===//
#include "KELPrefsFrameStderrCapture.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

KELPrefsFrameStderrCapture::KELPrefsFrameStderrCapture() {
  std::fflush(stderr);
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    _text = std::string("The library's messages could not be collected: ") + std::strerror(errno) + "\n";
    return;
  }
  _savedDescriptor = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (_savedDescriptor < 0 || ::dup2(ends[1], STDERR_FILENO) < 0) {
    _text = std::string("The library's messages could not be collected: ") + std::strerror(errno) + "\n";
    ::close(ends[0]);
    ::close(ends[1]);
    if (_savedDescriptor >= 0)
      ::close(_savedDescriptor);
    _savedDescriptor = -1;
    return;
  }
  ::close(ends[1]);
  _readEnd = ends[0];
  _capturing = true;
  // Drained while the library writes, so that a pipe that fills never blocks it.
  _drain = std::thread([this] {
    char chunk[4096];
    for (;;) {
      ssize_t got = ::read(_readEnd, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR)
        continue;
      if (got <= 0)
        break;
      _text.append(chunk, static_cast<std::size_t>(got));
    }
  });
}

KELPrefsFrameStderrCapture::~KELPrefsFrameStderrCapture() { Finish(); }

std::string KELPrefsFrameStderrCapture::Finish() {
  if (!_capturing)
    return _text;
  _capturing = false;
  std::fflush(stderr);
  // Putting the real standard error back closes the pipe's last writing end:
  // the drain reads to its end and stops.
  ::dup2(_savedDescriptor, STDERR_FILENO);
  ::close(_savedDescriptor);
  _drain.join();
  ::close(_readEnd);
  for (std::size_t written = 0; written < _text.size();) {
    ssize_t count = ::write(STDERR_FILENO, _text.data() + written, _text.size() - written);
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0)
      break;
    written += static_cast<std::size_t>(count);
  }
  return _text;
}
