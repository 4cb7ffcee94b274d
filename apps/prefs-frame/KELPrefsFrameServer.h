//===- KELPrefsFrameServer.h - The window's local web server -*- C++ -*-===//
#pragma once

#include "KELPrefsFrameCompressedFiles.h"
#include "KELPrefsFrameRequestGuard.h"

#include <nlohmann/json.hpp>

class KELPrefsFrameBoundedServer;

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

/// The local web server of the window: it serves the web front end and the
/// window's JSON routes on the loopback address only. Every request must pass
/// the request guard; one that does not is answered 403 and reaches nothing.
///
/// Routes: GET / (the page; the token comes in the query), static files of the
/// web folder (the token in the query, or the page's key, which the page's
/// answer leaves in a cookie named after the port: never the token), GET
/// /fonts/DejaVuSans.ttf and /fonts/DejaVuSans-Bold.ttf, and the window's
/// routes GET /api/snapshot, /api/question, POST /api/event, /api/expand,
/// /api/open, /api/answer, and the routes added through AddRoutes (those
/// of the local machine: /api/files, /api/image, /api/fonts). The window's
/// routes take the token only from the header "X-KEL-Token". A body longer
/// than KELPrefsFrameBoundedJson::MaxBytes is answered 413 unread, a refused
/// request ends its connection unread, and a body that is not a JSON object
/// within the JSON bounds is answered 400 with {"error"}.
class KELPrefsFrameServer {
public:
  /// Answers one window route ("snapshot", "question", "event", "expand",
  /// "open", "answer") with its JSON body; runs on a request thread, so it
  /// must hand the work on.
  using Handler = std::function<nlohmann::json(const std::string &route, const nlohmann::json &body)>;

  KELPrefsFrameServer(std::string webFolder, std::string fontFolder, Handler handler);
  ~KELPrefsFrameServer();

  /// Lets `install` add routes of its own before the server listens; the
  /// guard admits their requests as those of every other route.
  void AddRoutes(const std::function<void(httplib::Server &)> &install);

  /// Binds 127.0.0.1:`port` (0: a free port); the port bound, or -1.
  int Bind(int port);
  /// Serves until Stop(); returns when stopped.
  void Listen();
  void Stop();

  const std::string &GetToken() const { return _guard.GetToken(); }
  /// "http://127.0.0.1:PORT/?token=TOKEN".
  std::string GetUrl() const;

private:
  void InstallRoutes();
  void SendPage(const httplib::Request &request, httplib::Response &response);
  std::string PageKeyCookieName() const;
  bool HasPageKey(const httplib::Request &request) const;

  KELPrefsFrameRequestGuard _guard;
  KELPrefsFrameRequestGuard _pageKey;
  std::string _webFolder;
  std::string _fontFolder;
  Handler _handler;
  int _port = -1;
  std::unique_ptr<KELPrefsFrameBoundedServer> _server;
  KELPrefsFrameCompressedFiles _compressedFiles;
  // Stop may come before Listen has started: each tells the other it is there.
  std::atomic<bool> _stopRequested{false};
  std::atomic<bool> _listening{false};
};
