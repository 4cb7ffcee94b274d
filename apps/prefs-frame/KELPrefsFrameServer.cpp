//===- KELPrefsFrameServer.cpp - The window's local web server -------------===//
#include "KELPrefsFrameServer.h"

#include "KELPrefsFrameAnswerText.h"
#include "KELPrefsFrameBoundedJson.h"
#include "KELPrefsFrameBoundedServer.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <fstream>
#include <sstream>

namespace {
constexpr const char *TokenHeader = "X-KEL-Token";
// The page's files are fetched with a key of their own, kept in a cookie
// named after the port: a browser sends a host's cookies to all its ports, so
// the cookie never holds the token, and its key opens the page's files only.
constexpr const char *PageKeyCookie = "kel_page_";
constexpr const char *Loopback = "127.0.0.1";
// The fonts the toolkit measures with; served by fixed names only.
const char *const FontFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};

std::string CookieValue(const httplib::Request &request, const std::string &name) {
  std::string cookies = request.get_header_value("Cookie");
  std::string key = name + "=";
  for (std::size_t at = 0; at < cookies.size();) {
    std::size_t end = cookies.find(';', at);
    std::string part = cookies.substr(at, end == std::string::npos ? std::string::npos : end - at);
    part.erase(0, part.find_first_not_of(' '));
    if (part.rfind(key, 0) == 0)
      return part.substr(key.size());
    if (end == std::string::npos)
      break;
    at = end + 1;
  }
  return std::string();
}

bool IsWindowRoute(const std::string &path) { return path.rfind("/api/", 0) == 0; }

bool IsPage(const std::string &path) { return path == "/" || path == "/index.html"; }

/// The token a request offers: the window's routes only by header, the page
/// and its files also by query (the first visit).
std::string OfferedToken(const httplib::Request &request) {
  std::string header = request.get_header_value(TokenHeader);
  if (!header.empty() || IsWindowRoute(request.path))
    return header;
  return request.has_param("token") ? request.get_param_value("token") : std::string();
}

KELPrefsFrameBoundedServer::Limits ServerLimits() {
  KELPrefsFrameBoundedServer::Limits limits;
  limits.bodyBytes = KELPrefsFrameBoundedJson::MaxBytes + 64 * 1024;
  return limits;
}

/// A body announced longer than any route reads is refused before a byte of
/// it is read.
bool IsTooLarge(const httplib::Request &request) {
  std::string length = request.get_header_value("Content-Length");
  if (length.empty())
    return false;
  errno = 0;
  char *end = nullptr;
  unsigned long long bytes = std::strtoull(length.c_str(), &end, 10);
  return errno != 0 || *end != '\0' || bytes > KELPrefsFrameBoundedJson::MaxBytes;
}

/// The type of the window's answers. The server compresses an answer whose
/// type is exactly "application/json" when the browser offers an encoding;
/// on loopback that costs far more than the bytes it saves (a large answer
/// takes tens of milliseconds to compress), so the answers name their
/// character set and go out as they are. The page's own files may still be
/// compressed.
constexpr const char *AnswerType = "application/json; charset=utf-8";

void Answer(httplib::Response &response, int status, const std::string &error) {
  response.status = status;
  response.set_content(nlohmann::json{{"error", error}}.dump(), AnswerType);
}

/// Answers with the file's bytes, or 404 when it cannot be read.
void SendFile(httplib::Response &response, const std::string &path, const char *type) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    response.status = 404;
    return;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  response.set_content(bytes.str(), type);
}

// The connection ends with the refusal: whatever a client without the token
// still sends, a body included, is never read; the window's own client may
// finish sending a body too large, so that it reads why it was refused.
void Refuse(httplib::Response &response, int status, const std::string &why) {
  KELPrefsFrameBoundedServer::CloseCurrentConnection(status == 413);
  response.status = status;
  response.set_header("Connection", "close");
  response.set_content(why + "\n", "text/plain");
}
} // namespace

KELPrefsFrameServer::KELPrefsFrameServer(std::string webFolder, std::string fontFolder, Handler handler)
    : _guard(KELPrefsFrameRequestGuard::MakeToken(), 0), _pageKey(KELPrefsFrameRequestGuard::MakeToken(), 0),
      _webFolder(std::move(webFolder)), _fontFolder(std::move(fontFolder)), _handler(std::move(handler)),
      _server(std::make_unique<KELPrefsFrameBoundedServer>(ServerLimits())) {
  // The port is this host's alone: a second host on it must fail to bind,
  // never share it (no SO_REUSEPORT); a port left waiting by a run that has
  // ended may be taken again.
  _server->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
  InstallRoutes();
}

KELPrefsFrameServer::~KELPrefsFrameServer() { Stop(); }

void KELPrefsFrameServer::AddRoutes(const std::function<void(httplib::Server &)> &install) { install(*_server); }

int KELPrefsFrameServer::Bind(int port) {
  _port = port == 0 ? _server->bind_to_any_port(Loopback) : (_server->bind_to_port(Loopback, port) ? port : -1);
  _guard.SetPort(_port);
  return _port;
}

void KELPrefsFrameServer::Listen() {
  _listening = true;
  if (_port > 0 && !_stopRequested)
    _server->listen_after_bind();
  _listening = false;
}

// The server's own stop does nothing until its loop runs, so a stop that comes
// while Listen is still starting is repeated until the loop has ended.
void KELPrefsFrameServer::Stop() {
  _stopRequested = true;
  while (_listening) {
    _server->stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The page is answered before the static files, which would serve it too,
// so that it always brings the cookie its files are fetched with.
void KELPrefsFrameServer::SendPage(const httplib::Request &request, httplib::Response &response) {
  SendFile(response, _webFolder + "/index.html", "text/html; charset=utf-8");
  _compressedFiles.Send(request, response);
  response.set_header("Set-Cookie",
                      PageKeyCookieName() + "=" + _pageKey.GetToken() + "; Path=/; HttpOnly; SameSite=Strict");
}

std::string KELPrefsFrameServer::PageKeyCookieName() const { return PageKeyCookie + std::to_string(_port); }

bool KELPrefsFrameServer::HasPageKey(const httplib::Request &request) const {
  return !IsWindowRoute(request.path) && !IsPage(request.path) &&
         _pageKey.IsToken(CookieValue(request, PageKeyCookieName()));
}

std::string KELPrefsFrameServer::GetUrl() const {
  return "http://127.0.0.1:" + std::to_string(_port) + "/?token=" + _guard.GetToken();
}

void KELPrefsFrameServer::InstallRoutes() {
  // An answer goes out at once rather than waiting for the browser's next packet.
  _server->set_tcp_nodelay(true);
  _server->set_payload_max_length(KELPrefsFrameBoundedJson::MaxBytes);
  _server->set_pre_routing_handler([this](const httplib::Request &request, httplib::Response &response) {
    std::string host = request.get_header_value("Host");
    std::string origin = request.get_header_value("Origin");
    if (!_guard.IsOwnHost(host))
      Refuse(response, 403, "Forbidden: foreign host");
    else if (!_guard.IsOwnOrigin(origin))
      Refuse(response, 403, "Forbidden: foreign origin");
    else if (bool token = _guard.IsToken(OfferedToken(request)); !token && !HasPageKey(request))
      Refuse(response, 403, "Forbidden: missing or wrong token");
    else if (IsTooLarge(request))
      Refuse(response, 413,
             "Payload Too Large: a body holds at most " + std::to_string(KELPrefsFrameBoundedJson::MaxBytes) +
                 " bytes");
    else {
      if (token)
        KELPrefsFrameBoundedServer::TrustCurrentConnection();
      if (!IsPage(request.path))
        return httplib::Server::HandlerResponse::Unhandled;
      SendPage(request, response);
    }
    return httplib::Server::HandlerResponse::Handled;
  });
  _server->set_post_routing_handler([](const httplib::Request &, httplib::Response &response) {
    response.set_header("Cache-Control", "no-store");
    response.set_header("X-Content-Type-Options", "nosniff");
  });
  for (const char *font : FontFiles)
    _server->Get(std::string("/fonts/") + font, [this, font](const httplib::Request &, httplib::Response &response) {
      SendFile(response, _fontFolder + "/" + font, "font/ttf");
    });
  for (const char *route : {"snapshot", "question"})
    _server->Get(std::string("/api/") + route, [this, route](const httplib::Request &, httplib::Response &response) {
      response.set_content(KELPrefsFrameAnswerText::Write(_handler(route, nlohmann::json::object())), AnswerType);
    });
  for (const char *route : {"event", "expand", "open", "answer", "dialog", "checkpoint"})
    _server->Post(
        std::string("/api/") + route, [this, route](const httplib::Request &request, httplib::Response &response) {
          nlohmann::json body;
          std::string error;
          switch (KELPrefsFrameBoundedJson::Parse(request.body, body, error)) {
          case KELPrefsFrameBoundedJson::Outcome::TooLarge:
            return Answer(response, 413, error);
          case KELPrefsFrameBoundedJson::Outcome::TooDeep:
          case KELPrefsFrameBoundedJson::Outcome::NotJson:
            return Answer(response, 400, error);
          case KELPrefsFrameBoundedJson::Outcome::Read:
            break;
          }
          if (!body.is_object())
            return Answer(response, 400, "the body is not a JSON object");
          response.set_content(KELPrefsFrameAnswerText::Write(_handler(route, body)), AnswerType);
        });
  _server->set_mount_point("/", _webFolder);
  _server->set_file_request_handler([this](const httplib::Request &request, httplib::Response &response) {
    _compressedFiles.Send(request, response);
  });
}
