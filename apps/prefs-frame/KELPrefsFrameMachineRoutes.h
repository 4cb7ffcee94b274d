//===- KELPrefsFrameMachineRoutes.h - Routes that look at the local machine -*- C++ -*-===//
#pragma once

#include "KELPrefsFrameImageFinder.h"

namespace httplib {
class Server;
}

/// The window's routes that answer from the local machine rather than from
/// the Preferences window, so they run on the request thread:
///
///   GET /api/files[?path=<absolute folder>][&hidden=1]  the listing of a
///       folder (KELPrefsFrameFolderListing); without a path the user's home
///       folder. A refused listing answers {"error": message} with 400 (a bad
///       path or not a folder), 404 (missing) or 403 (unreadable).
///   GET /api/image?name=<plain file name>  the bytes of an image of the
///       installation's icon folders with its content type; 400 for a name
///       that is refused, 404 for one no folder holds.
///   GET /api/fonts  {"families": [the machine's font families]}.
///
/// They are installed on the window's server, whose guard admits only
/// requests from the loopback address carrying the session's token.
class KELPrefsFrameMachineRoutes {
public:
  explicit KELPrefsFrameMachineRoutes(KELPrefsFrameImageFinder images) : _images(std::move(images)) {}

  void Install(httplib::Server &server) const;

private:
  KELPrefsFrameImageFinder _images;
};
