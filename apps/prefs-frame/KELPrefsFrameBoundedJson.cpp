//===- KELPrefsFrameBoundedJson.cpp - JSON read within fixed bounds -------===//
#include "KELPrefsFrameBoundedJson.h"

namespace {
/// Walks the text without building anything and stops at the first value
/// nested too deep; the parser itself keeps its own stack on the heap.
class DepthCheck : public nlohmann::json_sax<nlohmann::json> {
public:
  // Tells a stop for depth from a syntax error, since both make the parse return false.
  bool tooDeep = false;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t &) override { return true; }
  bool string(string_t &) override { return true; }
  bool binary(binary_t &) override { return true; }
  bool start_object(std::size_t) override { return Enter(); }
  bool key(string_t &) override { return true; }
  bool end_object() override { return Leave(); }
  bool start_array(std::size_t) override { return Enter(); }
  bool end_array() override { return Leave(); }
  bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override { return false; }

private:
  bool Enter() {
    // Plain assignment is enough, because returning false ends the walk and no later call can
    // reset the flag. The 64th nested opener still passes; the 65th sets it.
    tooDeep = ++_depth > KELPrefsFrameBoundedJson::MaxDepth;
    return !tooDeep;
  }
  bool Leave() {
    --_depth;
    return true;
  }
  int _depth = 0;
};
} // namespace

KELPrefsFrameBoundedJson::Outcome KELPrefsFrameBoundedJson::Parse(std::string_view text, nlohmann::json &value,
                                                                  std::string &error) {
  // Set first, so that each early return below leaves the caller a discarded value.
  value = nlohmann::json(nlohmann::json::value_t::discarded);
  if (text.size() > MaxBytes) {
    error = "the JSON text is longer than " + std::to_string(MaxBytes) + " bytes";
    return Outcome::TooLarge;
  }
  DepthCheck depth;
  bool wellFormed = nlohmann::json::sax_parse(text, &depth);
  // Must come before the test of wellFormed, which is false for a text nested too deep as well and
  // would report it as not JSON.
  if (depth.tooDeep) {
    error = "the JSON text nests arrays and objects deeper than " + std::to_string(MaxDepth) + " levels";
    return Outcome::TooDeep;
  }
  if (!wellFormed) {
    error = "the text is not JSON";
    return Outcome::NotJson;
  }
  // The second pass builds the value, and only for a text that the first pass found well formed
  // and shallow enough. Exceptions are off here.
  value = nlohmann::json::parse(text, nullptr, false);
  return Outcome::Read;
}
