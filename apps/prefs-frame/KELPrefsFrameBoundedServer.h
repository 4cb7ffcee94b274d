//===- KELPrefsFrameBoundedServer.h - An HTTP server no client can hold -*- C++ -*-===//
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <list>
#include <mutex>

/// The HTTP server of the window with fixed bounds on what one connection may
/// take: each request has a total deadline from its first byte (the clock
/// does not restart with every byte), its head and body a byte budget, and
/// the server a limit of connections. At the limit, a new connection ends the
/// oldest one that has not yet shown the session's token, so that slow or idle
/// connections of others can never hold the window's own requests; a
/// connection that has shown the token is never ended this way.
class KELPrefsFrameBoundedServer : public httplib::Server {
public:
  struct Limits {
    /// Connections served at once.
    std::size_t connections = 64;
    /// Time from a request's first byte until its answer is sent.
    std::chrono::milliseconds requestDeadline{10000};
    /// Time a connection may wait idle for its next request.
    std::chrono::milliseconds idleTimeout{5000};
    /// Bytes of a request line and its headers together.
    std::size_t headBytes = 16 * 1024;
    /// Bytes of a request body as sent (chunk framing included).
    std::size_t bodyBytes = 1024 * 1024 + 64 * 1024;
    /// Requests on one connection.
    std::size_t requestsPerConnection = 100;
    /// Time a thread left without a connection waits for one before it ends.
    std::chrono::milliseconds threadLinger{2000};
  };

  explicit KELPrefsFrameBoundedServer(const Limits &limits);

  /// Called on the request's own thread (from a route or the pre-routing
  /// handler): its connection has shown the session's token and is kept at
  /// the limit.
  static void TrustCurrentConnection();
  /// Called on the request's own thread: its connection ends after this
  /// answer, without keeping the rest of what the client sends. With
  /// `letClientFinish`, the rest is read and dropped for a short while first
  /// (at most DrainBytes), so that a client still sending its body reads the
  /// answer rather than a reset connection; without it, nothing more is read.
  static void CloseCurrentConnection(bool letClientFinish = false);

  static constexpr std::size_t DrainBytes = 4 * 1024 * 1024;
  static constexpr std::chrono::milliseconds DrainTime{1000};

  const Limits &GetLimits() const { return _limits; }

  struct Connection;

private:
  bool process_and_close_socket(socket_t sock) override;
  /// Registers `connection`, first ending the oldest untrusted one when the
  /// server is at its limit; false when every connection is trusted.
  bool Admit(Connection &connection);
  void Forget(Connection &connection);
  bool WaitForRequest(socket_t sock) const;

  Limits _limits;
  std::mutex _mutex;
  std::list<Connection *> _connections; ///< oldest first
};
