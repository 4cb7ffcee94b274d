//===- KELPrefsFrameRecordFileTest.cpp - The record file of a session ------===//
#include "KELPrefsFrameRecordFile.h"

#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <fstream>

// Checks that a session's actions, written one JSON object to a line, come back in order, and that
// a file which cannot be played is refused with a message naming the place. Writing goes through
// Create and then Append; the static Read fills a list of entries, each with its action and line
// number, or returns false with an error. The refusals cover broken lines, unknown kinds, a
// missing file and lines beyond the limits on depth and length.
TEST(KELPrefsFrameRecordFileTest, ActionsComeBackInOrderWithTheirLines) {
  KELTempDir folder;
  std::string path = (folder.Path() / "session.jsonl").string();
  {
    // The record lives only in this inner scope, so the writer is gone before the file is read
    // back, as it is after a finished session.
    KELPrefsFrameRecordFile record;
    std::string error;
    ASSERT_TRUE(record.Create(path, error)) << error;
    record.Append({{"kind", "open"}, {"path", ""}, {"status", 0}});
    record.Append(
        {{"kind", "event"}, {"component", "Toolbar"}, {"event", "Apply"}, {"items", {"Apply"}}, {"status", 0}});
    record.Append({{"kind", "expand"}, {"component", "A/B"}, {"expanded", true}, {"status", 0}});
  }
  std::vector<KELPrefsFrameRecordFile::Entry> entries;
  std::string error;
  ASSERT_TRUE(KELPrefsFrameRecordFile::Read(path, entries, error)) << error;
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].action["kind"], "open");
  EXPECT_EQ(entries[1].action["event"], "Apply");
  EXPECT_EQ(entries[2].action["component"], "A/B");
  EXPECT_EQ(entries[2].line, 3);
}

TEST(KELPrefsFrameRecordFileTest, ABrokenLineIsNamedWithTheFileAndItsNumber) {
  KELTempDir folder;
  struct Case {
    const char *text;
    const char *message;
  };
  // In the first case the empty second line is skipped but still counted, so the broken line is
  // reported as 3. "[1,2]" is valid JSON and is refused only because it is not an object.
  const Case cases[] = {
      {"{\"kind\":\"open\"}\n\n{\"kind\":\"event\"\n", ":3: the line is not a JSON object"},
      {"[1,2]\n", ":1: the line is not a JSON object"},
      {"{\"kind\":\"open\"}\n{\"kind\":\"delete\"}\n", ":2: the action has no known \"kind\""},
      {"{\"event\":\"Apply\"}\n", ":1: the action has no known \"kind\""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    std::string path = (folder.Path() / "broken.jsonl").string();
    // The stream is a temporary, so the text is flushed and the file closed at the end of this
    // statement, before Read opens it. Each case overwrites the file of the one before.
    std::ofstream(path) << c.text;
    std::vector<KELPrefsFrameRecordFile::Entry> entries;
    std::string error;
    EXPECT_FALSE(KELPrefsFrameRecordFile::Read(path, entries, error));
    EXPECT_NE(error.find(path + c.message), std::string::npos) << error;
  }
  std::vector<KELPrefsFrameRecordFile::Entry> entries;
  std::string error;
  // A file that cannot be opened has no line to name, so the message gives the path and the
  // system's reason.
  EXPECT_FALSE(KELPrefsFrameRecordFile::Read((folder.Path() / "missing.jsonl").string(), entries, error));
  EXPECT_NE(error.find("missing.jsonl\": No such file"), std::string::npos) << error;
}

// A line nested too deep or too long is refused by name before any value is
// built from it: copying or printing such a value would exhaust the stack.
TEST(KELPrefsFrameRecordFileTest, ALineBeyondTheJsonBoundsIsNamedNotPlayed) {
  KELTempDir folder;
  // The brackets balance and the 120000 characters stay well below the limit of 1048576 bytes, so
  // only the depth can be the reason for the refusal.
  const std::string deep = std::string(60000, '[') + std::string(60000, ']');
  // The kind is a known one, so the line would be an ordinary action but for the depth of its
  // value.
  const std::string deepValue = R"({"kind":"event","value":)" + deep + "}";
  // The text of 2097152 characters is twice the limit on length, while the nesting is a single
  // object.
  const std::string longLine = R"({"kind":"event","value":")" + std::string(2 * 1024 * 1024, 'x') + "\"}";
  struct Case {
    const char *what;
    std::string text;
    const char *message;
  };
  const Case cases[] = {
      {"deep array", "{\"kind\":\"open\"}\n" + deep + "\n",
       ":2: the JSON text nests arrays and objects deeper than 64"},
      {"deep value", deepValue + "\n", ":1: the JSON text nests arrays and objects deeper than 64"},
      {"long line", longLine + "\n", ":1: the JSON text is longer than 1048576 bytes"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = (folder.Path() / "hostile.jsonl").string();
    std::ofstream(path) << c.text;
    std::vector<KELPrefsFrameRecordFile::Entry> entries;
    std::string error;
    EXPECT_FALSE(KELPrefsFrameRecordFile::Read(path, entries, error));
    EXPECT_NE(error.find(path + c.message), std::string::npos) << error;
  }
  // Just inside the bounds is still read.
  std::string path = (folder.Path() / "nested.jsonl").string();
  // The 63 arrays and the object around them make 64 levels, the deepest nesting still allowed.
  std::ofstream(path) << R"({"kind":"event","value":)" << std::string(63, '[') << std::string(63, ']') << "}\n";
  std::vector<KELPrefsFrameRecordFile::Entry> entries;
  std::string error;
  EXPECT_TRUE(KELPrefsFrameRecordFile::Read(path, entries, error)) << error;
  EXPECT_EQ(entries.size(), 1u);
}
