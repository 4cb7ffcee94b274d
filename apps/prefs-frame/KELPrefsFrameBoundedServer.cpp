//===- KELPrefsFrameBoundedServer.cpp - An HTTP server no client can hold -===//
#include "KELPrefsFrameBoundedServer.h"

#include "KELPrefsFrameConnectionThreads.h"

#include <algorithm>
#include <atomic>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

// Lives on the stack of process_and_close_socket, while the server's list holds only a pointer to
// it. `trusted` and `ended` are atomic because another connection's thread reads the one and sets
// the other in Admit.
struct KELPrefsFrameBoundedServer::Connection {
  socket_t sock;
  std::atomic<bool> trusted{false};
  std::atomic<bool> closeAfterAnswer{false};
  std::atomic<bool> letClientFinish{false};
  std::atomic<bool> ended{false}; ///< ended by a newer connection at the limit
};

namespace {
// Set only while this thread serves an admitted connection; null otherwise, which makes the static
// calls below do nothing.
thread_local KELPrefsFrameBoundedServer::Connection *CurrentConnection = nullptr;

/// One request's view of its socket: reads and writes wait no longer than the
/// request's deadline, and reads stop at the byte budget of the head (until
/// its blank line) and then of the body.
class BoundedStream : public httplib::Stream {
public:
  BoundedStream(socket_t sock, const KELPrefsFrameBoundedServer::Limits &limits)
      : _sock(sock), _limits(limits), _deadline(Clock::now() + limits.requestDeadline) {}

  bool IsSpent() const { return _spent; }

  // Bytes already taken from the socket into the buffer are invisible to poll, so they are checked
  // first.
  bool is_readable() const override { return _buffered > _taken || Wait(POLLIN); }
  bool is_writable() const override { return Wait(POLLOUT); }

  ssize_t read(char *ptr, size_t size) override {
    if (_taken == _buffered && !Fill())
      return -1;
    // An exhausted budget fails the read and marks the stream spent, which ends the connection
    // after this request.
    std::size_t allowed = Allowance();
    if (allowed == 0) {
      _spent = true;
      return -1;
    }
    std::size_t count = std::min({size, _buffered - _taken, allowed});
    for (std::size_t i = 0; i < count; ++i)
      Count(_buffer[_taken + i]);
    std::copy_n(_buffer + _taken, count, ptr);
    _taken += count;
    return static_cast<ssize_t>(count);
  }

  ssize_t write(const char *ptr, size_t size) override {
    if (!Wait(POLLOUT))
      return -1;
    // Without MSG_NOSIGNAL, writing to a socket the client has closed would raise SIGPIPE, which
    // by default ends the process. The count returned may be less than `size`.
    return ::send(_sock, ptr, size, MSG_NOSIGNAL);
  }

  void get_remote_ip_and_port(std::string &ip, int &port) const override { Address(::getpeername, ip, port); }
  void get_local_ip_and_port(std::string &ip, int &port) const override { Address(::getsockname, ip, port); }
  socket_t socket() const override { return _sock; }

private:
  bool Wait(short events) const {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(_deadline - Clock::now()).count();
    // A negative timeout would make poll wait without end, so a passed deadline has to return
    // here. Less than a full millisecond left also counts as passed.
    if (left <= 0)
      return false;
    pollfd entry{_sock, events, 0};
    int ready;
    while ((ready = ::poll(&entry, 1, static_cast<int>(left))) < 0 && errno == EINTR) {
    }
    return ready > 0 && (entry.revents & (events | POLLHUP)) != 0;
  }

  // Overwrites the buffer from its start, so it may be called only once every buffered byte is
  // taken. An end of stream, an error and a passed deadline all give false.
  bool Fill() {
    if (!Wait(POLLIN))
      return false;
    ssize_t got = ::recv(_sock, _buffer, sizeof _buffer, 0);
    if (got <= 0)
      return false;
    _buffered = static_cast<std::size_t>(got);
    _taken = 0;
    return true;
  }

  // The inner min keeps the unsigned subtraction from wrapping: a count at or past its budget
  // leaves 0.
  std::size_t Allowance() const {
    return _inBody ? _limits.bodyBytes - std::min(_limits.bodyBytes, _bodyRead)
                   : _limits.headBytes - std::min(_limits.headBytes, _headRead);
  }

  // The head ends at its first empty line ("\r\n\r\n" or "\n\n").
  void Count(char byte) {
    // For "GET / HTTP/1.1\r\n\r\n" the first newline ends a line of 14 bytes and the second one of
    // 0, as '\r' is not counted. The head is then 18 bytes, and the next byte is charged to the
    // body.
    if (_inBody) {
      ++_bodyRead;
      return;
    }
    ++_headRead;
    if (byte == '\n') {
      _inBody = _lineLength == 0;
      _lineLength = 0;
    } else if (byte != '\r') {
      ++_lineLength;
    }
  }

  // `query` is getpeername or getsockname. On failure `ip` stays empty and `port` 0. The numeric
  // flags keep getnameinfo from doing a name lookup.
  template <class Query> void Address(Query query, std::string &ip, int &port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ip.clear();
    port = 0;
    if (query(_sock, reinterpret_cast<sockaddr *>(&address), &length) != 0)
      return;
    char host[NI_MAXHOST];
    char service[NI_MAXSERV];
    if (::getnameinfo(reinterpret_cast<sockaddr *>(&address), length, host, sizeof host, service, sizeof service,
                      NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
      ip = host;
      port = std::atoi(service);
    }
  }

  socket_t _sock;
  // Held by reference: the limits must outlive the stream, as the server's own do.
  const KELPrefsFrameBoundedServer::Limits &_limits;
  Clock::time_point _deadline;
  char _buffer[4096];
  std::size_t _buffered = 0;
  std::size_t _taken = 0;
  std::size_t _headRead = 0;
  std::size_t _bodyRead = 0;
  std::size_t _lineLength = 0;
  bool _inBody = false;
  bool _spent = false;
};
} // namespace

KELPrefsFrameBoundedServer::KELPrefsFrameBoundedServer(const Limits &limits) : _limits(limits) {
  // One thread per admitted connection, and a few for those that come while
  // older ones are being ended; each started only when a connection needs it.
  std::size_t threads = limits.connections + 4;
  std::chrono::milliseconds linger = limits.threadLinger;
  // Captures copies, so the factory depends on neither the constructor's argument nor its locals
  // when the server calls it later. With the default limits it asks for 68 threads.
  new_task_queue = [threads, linger] { return new KELPrefsFrameConnectionThreads(threads, linger); };
}

void KELPrefsFrameBoundedServer::TrustCurrentConnection() {
  if (CurrentConnection)
    CurrentConnection->trusted = true;
}

void KELPrefsFrameBoundedServer::CloseCurrentConnection(bool letClientFinish) {
  if (CurrentConnection) {
    CurrentConnection->closeAfterAnswer = true;
    CurrentConnection->letClientFinish = letClientFinish;
  }
}

namespace {
/// Reads and drops what the client still sends, within fixed bounds.
void Drain(socket_t sock) {
  ::shutdown(sock, SHUT_WR);
  // One end time for the whole drain, so a client sending slowly cannot extend it with each chunk.
  auto until = Clock::now() + KELPrefsFrameBoundedServer::DrainTime;
  char chunk[16384];
  for (std::size_t dropped = 0; dropped < KELPrefsFrameBoundedServer::DrainBytes;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    pollfd entry{sock, POLLIN, 0};
    if (left <= 0 || ::poll(&entry, 1, static_cast<int>(left)) <= 0)
      return;
    ssize_t got = ::recv(sock, chunk, sizeof chunk, 0);
    if (got <= 0)
      return;
    dropped += static_cast<std::size_t>(got);
  }
}
} // namespace

bool KELPrefsFrameBoundedServer::Admit(Connection &connection) {
  std::lock_guard<std::mutex> lock(_mutex);
  if (_connections.size() >= _limits.connections) {
    // The list runs from oldest to newest, so the first match is the oldest untrusted connection.
    auto victim = std::find_if(_connections.begin(), _connections.end(),
                               [](const Connection *older) { return !older->trusted && !older->ended; });
    if (victim == _connections.end())
      return false;
    // The older connection's thread wakes from its wait, finds nothing to
    // read and ends; it closes its socket only after leaving this list.
    (*victim)->ended = true;
    ::shutdown((*victim)->sock, SHUT_RDWR);
    // Erased here rather than by the ended thread, so the new connection takes the place at once
    // and the list stays within the limit.
    _connections.erase(victim);
  }
  _connections.push_back(&connection);
  return true;
}

// Takes the same mutex as Admit, so once it returns no other thread can reach this connection or
// shut down its socket number, which the system may reuse after the close. Removing one that Admit
// already erased does nothing.
void KELPrefsFrameBoundedServer::Forget(Connection &connection) {
  std::lock_guard<std::mutex> lock(_mutex);
  _connections.remove(&connection);
}

bool KELPrefsFrameBoundedServer::WaitForRequest(socket_t sock) const {
  auto until = Clock::now() + _limits.idleTimeout;
  pollfd entry{sock, POLLIN, 0};
  // Short waits, so that a stopped server is noticed.
  while (svr_sock_ != INVALID_SOCKET && Clock::now() < until) {
    entry.revents = 0;
    // Waits at most 100 ms at a time, and the loop then looks again at the server's socket and the
    // idle limit.
    int ready = ::poll(&entry, 1, 100);
    if (ready > 0)
      return (entry.revents & POLLIN) != 0;
    if (ready < 0 && errno != EINTR)
      return false;
  }
  return false;
}

bool KELPrefsFrameBoundedServer::process_and_close_socket(socket_t sock) {
  Connection connection{sock};
  bool served = false;
  if (Admit(connection)) {
    CurrentConnection = &connection;
    // The last permitted request passes true for `left == 1`, telling the library to close after
    // it. `ended` is read again before each request, since another thread may set it at any time.
    for (std::size_t left = _limits.requestsPerConnection; left > 0 && !connection.ended; --left) {
      if (!WaitForRequest(sock))
        break;
      // A new stream for each request gives it a fresh deadline and fresh byte budgets.
      BoundedStream stream(sock, _limits);
      bool closed = false;
      served = process_request(stream, left == 1, closed, nullptr);
      if (!served || closed || stream.IsSpent() || connection.closeAfterAnswer)
        break;
    }
    CurrentConnection = nullptr;
    // Comes before the drain, so a connection that is only being drained no longer counts toward
    // the limit. It must also precede the close and the end of `connection`'s life.
    Forget(connection);
    if (connection.letClientFinish && !connection.ended)
      Drain(sock);
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  // Holds the result of the last request processed; false when the connection was not admitted or
  // no request came.
  return served;
}
