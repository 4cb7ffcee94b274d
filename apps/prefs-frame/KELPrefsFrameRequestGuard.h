//===- KELPrefsFrameRequestGuard.h - Who may talk to the local server -*- C++ -*-===//
#pragma once

#include <string>

/// Decides whether a request reaches the window: it must carry this run's
/// token, and its Host and Origin headers (when present) must name the
/// loopback address and port the server listens on, so that neither another
/// web page in the browser nor a rebinding host name can drive the window.
class KELPrefsFrameRequestGuard {
public:
  KELPrefsFrameRequestGuard(std::string token, int port);

  /// A fresh token of 32 hexadecimal digits from the system's random source.
  static std::string MakeToken();

  const std::string &GetToken() const { return _token; }
  void SetPort(int port) { _port = port; }

  /// True when `host` (the Host header) is the loopback name and our port.
  bool IsOwnHost(const std::string &host) const;
  /// True when `origin` is empty (not sent) or the loopback origin of our port.
  bool IsOwnOrigin(const std::string &origin) const;
  /// Compares in a time that does not depend on where the texts differ.
  bool IsToken(const std::string &candidate) const;

  /// The verdict on one request: the token given (header, query or cookie,
  /// as the route allows) and the two headers.
  bool Admits(const std::string &token, const std::string &host, const std::string &origin) const;

private:
  std::string _token;
  int _port;
};
