//===- KELAfrSearchIndexReaderTest.cpp - Records and entries of the index -===//
#include "KELAfrSearchIndexReader.h"

#include "KELAfrSearchIndexWriter.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

namespace {
using Reader = KELAfrSearchIndexReader;
using Type = Reader::EntryType;

// Gives only the records and drops the result code. The name "index.txt" matters only for the
// messages of a refusal.
std::vector<std::string> Cut(std::string_view text, const Reader::Limits &limits = Reader::Limits()) {
  std::vector<std::string> records;
  Reader::CutIntoRecords(text, "index.txt", records, limits);
  return records;
}

/// The entries of `record` as "type|name|title" lines.
std::vector<std::string> Entries(std::string_view record) {
  std::vector<std::string> seen;
  Reader::ScanEntries(record, [&](const Reader::Entry &entry) {
    // Indexed by the number of the entry type, so the order has to match the enumerators of
    // EntryType. A new or moved enumerator needs its word here as well.
    const char *types[] = {"path", "page", "group", "item", "other"};
    seen.push_back(std::string(types[static_cast<int>(entry.type)]) + "|" + entry.name + "|" + entry.title);
  });
  return seen;
}

using Records = std::vector<std::string>;
} // namespace

// A mark at byte 0 makes no cut, otherwise a normal file would start with an empty record. In
// "junk SystemPath=a@#@" the mark stands at byte 5, so the cut leaves "junk " as a record of its
// own.
TEST(KELAfrSearchIndexReader, CutsBeforeEverySystemPathAfterTheFirstByte) {
  struct Case {
    const char *what;
    std::string text;
    Records records;
  };
  // Texts with a NUL are built with their length, 16 and 31 bytes, because a plain literal would
  // end at the NUL. In the last row \xC3 starts a two-byte character but "@" cannot continue it,
  // so that one byte becomes U+FFFD and the "@" stays.
  const Case cases[] = {
      {"two files",
       "SystemPath=a.xml@#@PageName=A#PageTitle=a@#@\nSystemPath=b.xml@#@\n",
       {"SystemPath=a.xml@#@PageName=A#PageTitle=a@#@\n", "SystemPath=b.xml@#@\n"}},
      {"text before the first path is a record", "junk SystemPath=a@#@", {"junk ", "SystemPath=a@#@"}},
      {"the mark alone cuts, without its =",
       "SystemPath=a@#@ItemName=SystemPathX#ItemTitle=x@#@",
       {"SystemPath=a@#@ItemName=", "SystemPathX#ItemTitle=x@#@"}},
      {"empty file", "", {}},
      {"a NUL first byte", std::string("\0SystemPath=a@#@", 16), {}},
      {"the text ends at the first NUL", std::string("SystemPath=a@#@\0SystemPath=b@#@", 31), {"SystemPath=a@#@"}},
      {"invalid UTF-8 is replaced", "SystemPath=\xC3@#@", {"SystemPath=\xEF\xBF\xBD@#@"}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Cut(c.text), c.records) << c.what;
}

// The record gives seven entries. "ItemName=NoTitle" has no title key and so counts as "other",
// and so does the newline left after the last "@#@". Code that scans a record has to expect such
// entries.
TEST(KELAfrSearchIndexReader, ScansEntriesAndTellsThemApartByTheirKeys) {
  const std::string record = "SystemPath=MainPreferences/General/Display.xml@#@"
                             "PageName=Display#PageTitle=display@#@"
                             "GroupName=Lines#GroupTitle=linetype@#@"
                             "GroupName=More#GroupTitle=line type@#@"
                             "ItemName=Colour#ItemTitle=;:red;:green@#@"
                             "ItemName=NoTitle@#@"
                             "\n";
  EXPECT_EQ(Entries(record),
            (Records{"path|MainPreferences/General/Display.xml|", "page|Display|display", "group|Lines|linetype",
                     "group|More|line type", "item|Colour|;:red;:green", "other||", "other||"}));
}

// The part before the first "#" loses the name key, and the rest, "#" included, loses the title
// key with its own "#". For "ItemName=A#B#ItemTitle=x" the rest is "#B#ItemTitle=x", and taking
// out "#ItemTitle=" leaves "#Bx".
TEST(KELAfrSearchIndexReader, EntriesCutAtTheirFirstHashAndRemoveTheirKeys) {
  struct Case {
    const char *entry;
    const char *expected;
  };
  // The title key decides the type of a page, group or item: "#GroupTitle=" alone is a group with
  // empty name and title, while "PageName=A#Title=a" is "other". A path is recognised before them
  // and gives no title, even with "#PageTitle=" in it.
  const Case cases[] = {
      // A name holding "#" shifts the title part: the written title key is no longer at its start.
      {"ItemName=A#B#ItemTitle=x", "item|A|#Bx"},
      // Page, group and item keys are tested in that order.
      {"ItemName=A#ItemTitle=#PageTitle=x", "page|ItemName=A|#ItemTitle=x"},
      {"SystemPath=p#PageTitle=x", "path|p|"},
      {"#GroupTitle=", "group||"},
      {"PageName=A#Title=a", "other||"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Entries(c.entry), Records{c.expected}) << c.entry;
  EXPECT_TRUE(Entries("").empty());
  // Each "@#@" closes an entry, even an empty one, but nothing after the last one adds a further
  // entry. An empty record gives none at all.
  EXPECT_EQ(Entries("@#@@#@"), (Records{"other||", "other||"}));
}

TEST(KELAfrSearchIndexReader, RefusesInputAboveItsLimitsNamingTheFileAndPlace) {
  // Small limits let short texts reach them. Each "SystemPath=a@#@" takes 15 bytes, so the third
  // record starts at byte 30. "SystemPath=a" has exactly 12 bytes and passes, its "@#@" not being
  // counted, while "ItemName=LongName" has 17 and is refused.
  Reader::Limits limits;
  limits.records = 2;
  limits.entryBytes = 12;
  struct Case {
    const char *what;
    std::string text;
    const char *message;
  };
  const Case cases[] = {
      {"records", "SystemPath=a@#@SystemPath=b@#@SystemPath=c@#@",
       "index.txt: search index refused: more than 2 records (byte 30)\n"},
      {"entry", "SystemPath=a@#@ItemName=LongName@#@",
       "index.txt: search index refused: record 1 (byte 0) has an entry of more than 12 bytes at its byte 15\n"},
  };
  for (const Case &c : cases) {
    testing::internal::CaptureStderr();
    // The list starts filled to show that a refusal empties it: neither old records nor those cut
    // before the limit was met remain.
    std::vector<std::string> records{"left over"};
    EXPECT_EQ(Reader::CutIntoRecords(c.text, "index.txt", records, limits), S_FALSE) << c.what;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.what;
    EXPECT_TRUE(records.empty()) << c.what;
  }
  // A limit is the highest count allowed: two records pass where a third is refused.
  EXPECT_EQ(Cut("SystemPath=a@#@SystemPath=b@#@", limits).size(), 2u);
}

TEST(KELAfrSearchIndexReader, ReadsAFileWholeAndTellsWhatItGot) {
  KELTempDir folder;
  const std::string content = "SystemPath=a.xml@#@PageName=A#PageTitle=a@#@\n";
  const std::string path = folder.Write("index.txt", content).string();
  folder.Write("empty.txt", "");
  folder.Write("nul.txt", std::string("\0SystemPath=a@#@", 16));
  std::vector<std::string> records;
  EXPECT_EQ(Reader::ReadFile(path, records), S_OK);
  EXPECT_EQ(records, Records{"SystemPath=a.xml@#@PageName=A#PageTitle=a@#@\n"});
  EXPECT_EQ(KELAfrSearchIndexWriter::GetFileHandle(), 0u) << "the handle is given back once the file is read";

  // The list still holds the record read above, so its being empty afterwards is the work of this
  // call. S_FALSE stands for a file that was read but gave no records, E_FAIL for one that could
  // not be opened.
  EXPECT_EQ(Reader::ReadFile((folder.Path() / "empty.txt").string(), records), S_FALSE);
  EXPECT_TRUE(records.empty());
  EXPECT_EQ(Reader::ReadFile((folder.Path() / "nul.txt").string(), records), S_FALSE);
  EXPECT_TRUE(records.empty());
  EXPECT_EQ(Reader::ReadFile((folder.Path() / "missing.txt").string(), records), E_FAIL);

  // The file has 45 bytes against the 10 allowed. Its size is refused with S_FALSE, as the other
  // limits are, and the message starts with the full path passed in.
  Reader::Limits small;
  small.fileBytes = 10;
  testing::internal::CaptureStderr();
  EXPECT_EQ(Reader::ReadFile(path, records, small), S_FALSE);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), path + ": search index refused: its " +
                                                        std::to_string(content.size()) +
                                                        " bytes are more than the 10 bytes allowed\n");
  EXPECT_TRUE(records.empty());
}
