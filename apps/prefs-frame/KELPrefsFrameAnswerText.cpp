//===- KELPrefsFrameAnswerText.cpp - An answer as the host writes it ------===//
#include "KELPrefsFrameAnswerText.h"

namespace {
using nlohmann::json;

// A string of ASCII bytes as the writer escapes it: quotes and backslashes
// take two bytes, control bytes two (\b \t \n \f \r) or six (\u00XX). False
// when it holds a byte past ASCII, whose length the writer itself tells.
bool AsciiStringLength(const std::string &text, std::size_t &length) {
  length = 2;
  for (unsigned char c : text) {
    if (c >= 0x80)
      return false;
    if (c == '"' || c == '\\' || c == '\b' || c == '\t' || c == '\n' || c == '\f' || c == '\r')
      length += 2;
    else if (c < 0x20)
      length += 6;
    else
      length += 1;
  }
  return true;
}

std::size_t StringLength(const std::string &text) {
  std::size_t length = 0;
  return AsciiStringLength(text, length) ? length : KELPrefsFrameAnswerText::Write(json(text)).size();
}

// Adds the length of `value` to `length`, stopping once past `limit`.
void AddLength(const json &value, std::size_t limit, std::size_t &length) {
  if (value.is_object()) {
    length += value.empty() ? 2 : 1 + value.size();
    for (auto entry = value.begin(); entry != value.end() && length <= limit; ++entry) {
      length += StringLength(entry.key()) + 1;
      AddLength(entry.value(), limit, length);
    }
  } else if (value.is_array()) {
    length += value.empty() ? 2 : 1 + value.size();
    for (auto item = value.begin(); item != value.end() && length <= limit; ++item)
      AddLength(*item, limit, length);
  } else if (value.is_string()) {
    length += StringLength(value.get_ref<const std::string &>());
  } else {
    length += KELPrefsFrameAnswerText::Write(value).size();
  }
}
} // namespace

std::string KELPrefsFrameAnswerText::Write(const json &answer) {
  return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::size_t KELPrefsFrameAnswerText::LengthUpTo(const json &value, std::size_t limit) {
  std::size_t length = 0;
  AddLength(value, limit, length);
  return length;
}
