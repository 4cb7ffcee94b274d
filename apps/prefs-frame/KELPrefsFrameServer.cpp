//===- KELPrefsFrameServer.cpp - The window's local web server -------------===//
#include "KELPrefsFrameServer.h"

#include <httplib.h>

#include <chrono>
#include <thread>

#include <fstream>
#include <sstream>

namespace {
constexpr const char *TokenHeader = "X-KEL-Token";
constexpr const char *TokenCookie = "kel_token";
constexpr const char *Loopback = "127.0.0.1";
// The fonts the toolkit measures with; served by fixed names only.
const char *const FontFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};

std::string CookieToken(const httplib::Request &request) {
  std::string cookies = request.get_header_value("Cookie");
  std::string key = std::string(TokenCookie) + "=";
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

/// The token a request offers: the window's routes only by header, the page
/// and its files also by query (the first visit) or cookie.
std::string OfferedToken(const httplib::Request &request) {
  std::string header = request.get_header_value(TokenHeader);
  if (!header.empty() || IsWindowRoute(request.path))
    return header;
  if (request.has_param("token"))
    return request.get_param_value("token");
  return CookieToken(request);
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

void Refuse(httplib::Response &response, const char *why) {
  response.status = 403;
  response.set_content(std::string("Forbidden: ") + why + "\n", "text/plain");
}
} // namespace

KELPrefsFrameServer::KELPrefsFrameServer(std::string webFolder, std::string fontFolder, Handler handler)
    : _guard(KELPrefsFrameRequestGuard::MakeToken(), 0), _webFolder(std::move(webFolder)),
      _fontFolder(std::move(fontFolder)), _handler(std::move(handler)), _server(std::make_unique<httplib::Server>()) {
  InstallRoutes();
}

KELPrefsFrameServer::~KELPrefsFrameServer() { Stop(); }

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
void KELPrefsFrameServer::SendPage(httplib::Response &response) const {
  SendFile(response, _webFolder + "/index.html", "text/html; charset=utf-8");
  response.set_header("Set-Cookie",
                      std::string(TokenCookie) + "=" + _guard.GetToken() + "; Path=/; HttpOnly; SameSite=Strict");
}

std::string KELPrefsFrameServer::GetUrl() const {
  return "http://127.0.0.1:" + std::to_string(_port) + "/?token=" + _guard.GetToken();
}

void KELPrefsFrameServer::InstallRoutes() {
  // An answer goes out at once rather than waiting for the browser's next packet.
  _server->set_tcp_nodelay(true);
  _server->set_pre_routing_handler([this](const httplib::Request &request, httplib::Response &response) {
    std::string host = request.get_header_value("Host");
    std::string origin = request.get_header_value("Origin");
    if (!_guard.IsOwnHost(host))
      Refuse(response, "foreign host");
    else if (!_guard.IsOwnOrigin(origin))
      Refuse(response, "foreign origin");
    else if (!_guard.IsToken(OfferedToken(request)))
      Refuse(response, "missing or wrong token");
    else if (request.path == "/" || request.path == "/index.html")
      SendPage(response);
    else
      return httplib::Server::HandlerResponse::Unhandled;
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
      response.set_content(_handler(route, nlohmann::json::object()).dump(), "application/json");
    });
  for (const char *route : {"event", "expand", "open", "answer", "dialog"})
    _server->Post(std::string("/api/") + route, [this, route](const httplib::Request &request, httplib::Response &response) {
      nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
      if (body.is_discarded() || !body.is_object()) {
        response.status = 400;
        response.set_content(R"({"error":"the body is not a JSON object"})", "application/json");
        return;
      }
      response.set_content(_handler(route, body).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                           "application/json");
    });
  _server->set_mount_point("/", _webFolder);
}
