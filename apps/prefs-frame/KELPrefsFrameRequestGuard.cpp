//===- KELPrefsFrameRequestGuard.cpp - Who may talk to the local server ---===//
#include "KELPrefsFrameRequestGuard.h"

#include <random>

// The port may still be unknown here: the server passes 0 and calls SetPort once it has bound.
KELPrefsFrameRequestGuard::KELPrefsFrameRequestGuard(std::string token, int port)
    : _token(std::move(token)), _port(port) {}

std::string KELPrefsFrameRequestGuard::MakeToken() {
  std::random_device source("/dev/urandom");
  static constexpr char digits[] = "0123456789abcdef";
  std::string token;
  // Eight draws give four digits each, 32 in all. The lowest nibble goes first, so a draw ending
  // in 0x1A2F appends "f2a1".
  for (int i = 0; i < 8; ++i) {
    unsigned int bits = source();
    for (int nibble = 0; nibble < 4; ++nibble, bits >>= 4)
      token += digits[bits & 0xF];
  }
  return token;
}

bool KELPrefsFrameRequestGuard::IsOwnHost(const std::string &host) const {
  std::string port = ":" + std::to_string(_port);
  // The port must be spelled out: on port 8080 "localhost:8080" passes and plain "localhost" does
  // not.
  return host == "127.0.0.1" + port || host == "localhost" + port;
}

bool KELPrefsFrameRequestGuard::IsOwnOrigin(const std::string &origin) const {
  if (origin.empty())
    return true;
  std::string port = ":" + std::to_string(_port);
  return origin == "http://127.0.0.1" + port || origin == "http://localhost" + port;
}

bool KELPrefsFrameRequestGuard::IsToken(const std::string &candidate) const {
  // The early return depends on the length alone. An empty token matches nothing, otherwise a
  // request without a token would equal it.
  if (candidate.size() != _token.size() || _token.empty())
    return false;
  // Differing bits gather over the whole length and are never cleared, so the loop has no early
  // exit.
  unsigned char difference = 0;
  for (std::size_t i = 0; i < _token.size(); ++i)
    difference |= static_cast<unsigned char>(candidate[i] ^ _token[i]);
  return difference == 0;
}

bool KELPrefsFrameRequestGuard::Admits(const std::string &token, const std::string &host,
                                       const std::string &origin) const {
  return IsOwnHost(host) && IsOwnOrigin(origin) && IsToken(token);
}
