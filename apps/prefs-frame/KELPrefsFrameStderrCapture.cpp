//===- KELPrefsFrameStderrCapture.cpp - What the library reports on stderr -===//
#include "KELPrefsFrameStderrCapture.h"

#include <unistd.h>

KELPrefsFrameStderrCapture::KELPrefsFrameStderrCapture() {
  std::fflush(stderr);
  _buffer = std::tmpfile();
  if (!_buffer)
    return;
  _savedDescriptor = ::dup(STDERR_FILENO);
  if (_savedDescriptor < 0 || ::dup2(::fileno(_buffer), STDERR_FILENO) < 0) {
    std::fclose(_buffer);
    _buffer = nullptr;
  }
}

KELPrefsFrameStderrCapture::~KELPrefsFrameStderrCapture() { Finish(); }

std::string KELPrefsFrameStderrCapture::Finish() {
  if (!_buffer)
    return _text;
  std::fflush(stderr);
  ::dup2(_savedDescriptor, STDERR_FILENO);
  ::close(_savedDescriptor);
  std::rewind(_buffer);
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, _buffer)) > 0;)
    _text.append(chunk, got);
  std::fclose(_buffer);
  _buffer = nullptr;
  if (!_text.empty())
    ::write(STDERR_FILENO, _text.data(), _text.size());
  return _text;
}
