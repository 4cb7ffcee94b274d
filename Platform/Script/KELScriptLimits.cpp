//===- KELScriptLimits.cpp - Time and memory allowed to scripts -----------===//
#include "KELScriptLimits.h"

#include "KELEnvironment.h"

#include <charconv>

namespace {
constexpr std::size_t kMinimumMemoryKB = 1024;

// Gives 0, on which the caller keeps its default, for an unset variable, trailing characters
// ("500ms"), a number too large for long long, zero or a negative number.
long long PositiveNumber(const char *variable) {
  auto text = KELEnvironment::Get(variable);
  if (!text)
    return 0;
  KELString stripped = text->Stripped();
  long long number = 0;
  auto [end, error] =
      std::from_chars(stripped.ConvertToChar(), stripped.ConvertToChar() + stripped.GetLengthInChar(), number);
  bool whole = error == std::errc() && end == stripped.ConvertToChar() + stripped.GetLengthInChar();
  return whole && number > 0 ? number : 0;
}
} // namespace

KELScriptLimits KELScriptLimits::FromEnvironment() {
  KELScriptLimits limits;
  // Capped before the cast to int, so a huge number becomes 3600000 and is not truncated.
  if (long long ms = PositiveNumber("KELScriptTimeLimitMs"))
    limits.timeLimitMs = ms > 3600000 ? 3600000 : static_cast<int>(ms);
  if (long long kb = PositiveNumber("KELScriptMemoryLimitKB")) {
    std::size_t bounded = kb > (1ll << 30) ? (std::size_t{1} << 30) : static_cast<std::size_t>(kb);
    // The floor applies in KB, before the multiplication: 500 is raised to 1024 and gives 1048576
    // bytes.
    limits.memoryLimitBytes = (bounded < kMinimumMemoryKB ? kMinimumMemoryKB : bounded) * 1024u;
  }
  return limits;
}
