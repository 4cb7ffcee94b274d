//===- KELPrefsFrameMachineRoutes.cpp - Routes that look at the local machine ===//
#include "KELPrefsFrameMachineRoutes.h"

#include "KELPrefsFrameFolderListing.h"
#include "KELVidFontList.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdlib>

namespace {
using Fault = KELPrefsFrameFolderListing::Fault;

// One row for each kind of refusal and its HTTP status; a fault without a row is answered with 500
// by StatusOf.
struct FaultStatus {
  Fault fault;
  int status;
};
const FaultStatus FaultStatuses[] = {
    {Fault::BadPath, 400}, {Fault::NotAFolder, 400}, {Fault::Missing, 404}, {Fault::Unreadable, 403}};

int StatusOf(Fault fault) {
  for (const FaultStatus &row : FaultStatuses)
    if (row.fault == fault)
      return row.status;
  return 500;
}

// File names need not be UTF-8: what is not is shown with replacement characters.
void SendJson(httplib::Response &response, const nlohmann::json &body, int status = 200) {
  response.status = status;
  // The default error handler of dump() throws on a string that is not UTF-8, so a single odd file
  // name would lose the whole answer.
  response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

std::string HomeFolder() {
  const char *home = std::getenv("HOME");
  // A HOME that is unset, empty or relative gives the root folder, so the default listing path is
  // always absolute.
  return home && *home == '/' ? home : "/";
}

void SendListing(const httplib::Request &request, httplib::Response &response) {
  std::string path = request.has_param("path") ? request.get_param_value("path") : HomeFolder();
  // A parameter that is absent reads as an empty string, so hidden entries are listed for
  // "hidden=1" alone.
  bool showHidden = request.get_param_value("hidden") == "1";
  nlohmann::json listing;
  std::string error;
  Fault fault = KELPrefsFrameFolderListing::List(path, showHidden, listing, error);
  if (fault == Fault::None)
    SendJson(response, listing);
  else
    SendJson(response, {{"error", error}}, StatusOf(fault));
}
} // namespace

void KELPrefsFrameMachineRoutes::Install(httplib::Server &server) const {
  server.Get("/api/files", SendListing);
  // The handler keeps `this` and reads `_images` at each request, so the routes object must
  // outlive the server's use of it.
  server.Get("/api/image", [this](const httplib::Request &request, httplib::Response &response) {
    std::string name = request.get_param_value("name");
    std::string bytes, error;
    if (!_images.Read(name, bytes, error)) {
      // ContentTypeOf gives null for a name it has no type for, and that is a bad request (400). A
      // name with a known type that could not be read is answered with 404.
      SendJson(response, {{"error", error}}, KELPrefsFrameImageFinder::ContentTypeOf(name) ? 404 : 400);
      return;
    }
    response.set_content(bytes, KELPrefsFrameImageFinder::ContentTypeOf(name));
    // An image opened on its own (an svg) runs no script and loads nothing.
    response.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; sandbox");
  });
  server.Get("/api/fonts", [](const httplib::Request &, httplib::Response &response) {
    // Started as an array so that a machine without fonts answers an empty list; a default json
    // value would be sent as null.
    nlohmann::json families = nlohmann::json::array();
    for (const KELUnicodeString &family : KELVidFontList::GetSystemFamilies())
      families.push_back(family.ConvertToUTF8());
    SendJson(response, {{"families", families}});
  });
}
