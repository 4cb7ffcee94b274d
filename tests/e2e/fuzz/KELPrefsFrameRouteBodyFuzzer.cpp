//===- KELPrefsFrameRouteBodyFuzzer.cpp - Arbitrary bodies of the window's routes ===//
// The input is the body of a POST route (event, expand, open, answer). Every
// route reads it through the same bounded parse; a body it takes in must be
// within the bounds and must survive what the session does with it (copied,
// printed, its keys read), and a body within the bounds must never be refused
// as too deep or too large.
#include "../../../apps/prefs-frame/KELPrefsFrameBoundedJson.cpp"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
/// The deepest nesting of arrays and objects in `value`, without recursion.
int DepthOf(const nlohmann::json &value) {
  int deepest = 0;
  std::vector<std::pair<const nlohmann::json *, int>> open{{&value, 1}};
  while (!open.empty()) {
    auto [at, depth] = open.back();
    open.pop_back();
    if (!at->is_structured())
      continue;
    deepest = std::max(deepest, depth);
    for (const auto &child : *at)
      open.push_back({&child, depth + 1});
  }
  return deepest;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string_view text(reinterpret_cast<const char *>(data), size);
  nlohmann::json body;
  std::string error;
  KELPrefsFrameBoundedJson::Outcome outcome = KELPrefsFrameBoundedJson::Parse(text, body, error);
  if (outcome != KELPrefsFrameBoundedJson::Outcome::Read) {
    if (error.empty() || !body.is_discarded())
      std::abort();
    if (outcome == KELPrefsFrameBoundedJson::Outcome::TooLarge && size <= KELPrefsFrameBoundedJson::MaxBytes)
      std::abort();
    return 0;
  }
  if (size > KELPrefsFrameBoundedJson::MaxBytes || DepthOf(body) > KELPrefsFrameBoundedJson::MaxDepth)
    std::abort();
  nlohmann::json copy = body;
  std::string printed = copy.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (copy != body || printed.empty())
    std::abort();
  if (body.is_object()) {
    (void)body.value("component", nlohmann::json());
    (void)body.value("answer", nlohmann::json());
  }
  return 0;
}
