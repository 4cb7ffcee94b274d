//===- KELPrefsFrameAnswerTextTest.cpp - An answer as the host writes it --===//
#include "KELPrefsFrameAnswerText.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {
using nlohmann::json;
} // namespace

// The length told without writing is the length written, for every kind of
// value and text the writer treats in its own way.
TEST(KELPrefsFrameAnswerText, TheLengthToldIsTheLengthWritten) {
  const json values[] = {
      json(),
      true,
      -12,
      json::parse("18446744073709551615"),
      0.1,
      -2.5e-300,
      "",
      "plain",
      "quote \" backslash \\ slash /",
      "\b\f\n\r\t and \x01\x1f\x7f",
      "Größe ✓ 😀",
      "bad \xff\xfe byte, cut \xe2\x82",
      json::array(),
      json::object(),
      {{"status", 0}, {"messages", json::array()}, {"revision", 3}},
      {{"a", {1, 2, {{"b", json::object()}}}}, {"k\"ey", "\xc3"}, {"Größe", json::array({json(), "x"})}},
  };
  for (const json &value : values) {
    const std::size_t written = KELPrefsFrameAnswerText::Write(value).size();
    EXPECT_EQ(KELPrefsFrameAnswerText::LengthUpTo(value, SIZE_MAX), written) << KELPrefsFrameAnswerText::Write(value);
    EXPECT_EQ(KELPrefsFrameAnswerText::LengthUpTo(value, written), written);
    if (written > 2) {
      EXPECT_GT(KELPrefsFrameAnswerText::LengthUpTo(value, written - 1), written - 1);
    }
  }
}

// A text that is no valid UTF-8 is written with U+FFFD, not refused.
TEST(KELPrefsFrameAnswerText, BadBytesAreReplacedNotRefused) {
  EXPECT_EQ(KELPrefsFrameAnswerText::Write({{"title", "caf\xe9"}}), "{\"title\":\"caf\xef\xbf\xbd\"}");
}

// Past the limit the count stops: a long model is not walked to its end.
TEST(KELPrefsFrameAnswerText, ALengthPastTheLimitStopsEarly) {
  json pages = json::array();
  for (int i = 0; i < 2000; ++i)
    pages.push_back({{"name", "Page" + std::to_string(i)}, {"children", json::array({"x", "y"})}});
  const std::size_t whole = KELPrefsFrameAnswerText::Write(pages).size();
  const std::size_t told = KELPrefsFrameAnswerText::LengthUpTo(pages, 100);
  EXPECT_GT(told, 100u);
  EXPECT_LT(told, whole / 10) << "the count went on past the limit";
}
