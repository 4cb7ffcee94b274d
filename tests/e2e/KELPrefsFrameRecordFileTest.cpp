//===- KELPrefsFrameRecordFileTest.cpp - The record file of a session ------===//
#include "KELPrefsFrameRecordFile.h"

#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <fstream>

TEST(KELPrefsFrameRecordFileTest, ActionsComeBackInOrderWithTheirLines) {
  KELTempDir folder;
  std::string path = (folder.Path() / "session.jsonl").string();
  {
    KELPrefsFrameRecordFile record;
    std::string error;
    ASSERT_TRUE(record.Create(path, error)) << error;
    record.Append({{"kind", "open"}, {"path", ""}, {"status", 0}});
    record.Append({{"kind", "event"}, {"component", "Toolbar"}, {"event", "Apply"}, {"items", {"Apply"}}, {"status", 0}});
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
  const Case cases[] = {
      {"{\"kind\":\"open\"}\n\n{\"kind\":\"event\"\n", ":3: the line is not a JSON object"},
      {"[1,2]\n", ":1: the line is not a JSON object"},
      {"{\"kind\":\"open\"}\n{\"kind\":\"delete\"}\n", ":2: the action has no known \"kind\""},
      {"{\"event\":\"Apply\"}\n", ":1: the action has no known \"kind\""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    std::string path = (folder.Path() / "broken.jsonl").string();
    std::ofstream(path) << c.text;
    std::vector<KELPrefsFrameRecordFile::Entry> entries;
    std::string error;
    EXPECT_FALSE(KELPrefsFrameRecordFile::Read(path, entries, error));
    EXPECT_NE(error.find(path + c.message), std::string::npos) << error;
  }
  std::vector<KELPrefsFrameRecordFile::Entry> entries;
  std::string error;
  EXPECT_FALSE(KELPrefsFrameRecordFile::Read((folder.Path() / "missing.jsonl").string(), entries, error));
  EXPECT_NE(error.find("missing.jsonl\": No such file"), std::string::npos) << error;
}
