//===- KELAfrSearchIndexWriterTest.cpp - Records and entries written ------===//
#include "KELAfrSearchIndexWriter.h"

#include "KELAfrSearchIndexReader.h"
#include "KELFile.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

namespace {
using Kind = KELAfrSearchIndexEntryKind;
using Reader = KELAfrSearchIndexReader;

/// An index file open for writing under the announced handle, as index generation holds it.
class OpenIndex {
public:
  // The handle is announced after the file is open, so a writer has to be fetched after this
  // object is made. The check is an EXPECT because ASSERT macros return from the function and
  // cannot stand in a constructor.
  explicit OpenIndex(const KELTempDir &folder) : _path((folder.Path() / "MePrefSearchIndex.txt").string()) {
    EXPECT_EQ(KELFile::Open(_path, "w", _handle), S_OK);
    KELAfrSearchIndexWriter::SetFileHandle(_handle);
  }
  ~OpenIndex() { Close(); }
  /// Closes the file and gives its content.
  std::string Close() {
    // A test may call Close itself before the destructor does. The handle set to 0 keeps the
    // second call from closing the file twice; it merely reads the content again.
    if (_handle) {
      KELFile::Close(_handle);
      // Withdrawn along with the closing, so that no later writer picks up a handle that is no
      // longer open.
      KELAfrSearchIndexWriter::SetFileHandle(0);
      _handle = 0;
    }
    // The cuts drop no bytes, so joining the records gives the text as written, as long as it is
    // valid UTF-8 without a NUL.
    std::vector<std::string> records;
    Reader::ReadFile(_path, records);
    std::string text;
    for (const std::string &record : records)
      text += record;
    return text;
  }

private:
  std::string _path;
  // 0 means no open file, here as well as in SetFileHandle.
  unsigned int _handle = 0;
};
} // namespace

TEST(KELAfrSearchIndexWriter, FormsEachKindOfEntry) {
  struct Case {
    Kind kind;
    const char *name;
    const char *title;
    const char *entry;
  };
  // Titles are put in lower case and lose their blanks, tabs and no-break spaces included, but a
  // section keeps its blanks. It shares the group keys, so "line type" against "linetype" is what
  // tells the two apart in the file. Names stay as given, and accents remain in both: folding is
  // not done at this stage.
  const Case cases[] = {
      {Kind::Page, "Display", "Display Options", "PageName=Display#PageTitle=displayoptions@#@"},
      {Kind::Group, "LineGroup", "Line Type", "GroupName=LineGroup#GroupTitle=linetype@#@"},
      {Kind::Section, "LineMore", "Line Type", "GroupName=LineMore#GroupTitle=line type@#@"},
      {Kind::Item, "ShowGrid", " Show\tGRID\u00A0Lines ", "ItemName=ShowGrid#ItemTitle=showgridlines@#@"},
      {Kind::Item, "Größe", "GRÖSSE", "ItemName=Größe#ItemTitle=grösse@#@"},
      {Kind::Item, "Radio", ";:A;:B;:C", "ItemName=Radio#ItemTitle=;:a;:b;:c@#@"},
      {Kind::Item, "Empty", "", "ItemName=Empty#ItemTitle=@#@"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(KELAfrSearchIndexWriter::EntryText(c.kind, c.name, KELUnicodeString(c.title)), c.entry) << c.name;
}

TEST(KELAfrSearchIndexWriter, TwoPagesOfOneFileWriteTwoRecordsThatReadBack) {
  KELTempDir folder;
  OpenIndex index(folder);
  KELAfrSearchIndexWriter writer = KELAfrSearchIndexWriter::Current();
  ASSERT_EQ(writer.BeginRecord("MainPreferences\\General\\Two.xml"), S_OK);
  ASSERT_EQ(writer.WriteEntry(Kind::Page, "First", KELUnicodeString("First Page")), S_OK);
  ASSERT_EQ(writer.WriteEntry(Kind::Item, "Size", KELUnicodeString("Size")), S_OK);
  // Ends the open record with a newline and starts another under the same path, so each page of
  // the file has its own "SystemPath". Backslashes in the path are written as slashes.
  ASSERT_EQ(writer.BeginFurtherRecord("MainPreferences\\General\\Two.xml"), S_OK);
  ASSERT_EQ(writer.WriteEntry(Kind::Page, "Second", KELUnicodeString("Second")), S_OK);
  ASSERT_EQ(writer.EndDescriptionFile(), S_OK);
  // No EndDescriptionFile follows, so this last record has no newline in the expected text.
  ASSERT_EQ(writer.BeginRecord("Empty.xml"), S_OK);
  const std::string written = index.Close();
  EXPECT_EQ(written, "SystemPath=MainPreferences/General/Two.xml@#@PageName=First#PageTitle=firstpage@#@"
                     "ItemName=Size#ItemTitle=size@#@\n"
                     "SystemPath=MainPreferences/General/Two.xml@#@PageName=Second#PageTitle=second@#@\n"
                     "SystemPath=Empty.xml@#@");

  // The newline at the end of a record is scanned as an entry too, which is why the loop below
  // picks out the path entries.
  std::vector<std::string> records;
  Reader::CutIntoRecords(written, "written", records);
  ASSERT_EQ(records.size(), 3u);
  std::vector<std::string> paths;
  for (const std::string &record : records)
    Reader::ScanEntries(record, [&](const Reader::Entry &entry) {
      if (entry.type == Reader::EntryType::Path)
        paths.push_back(entry.name);
    });
  EXPECT_EQ(paths, (std::vector<std::string>{"MainPreferences/General/Two.xml", "MainPreferences/General/Two.xml",
                                             "Empty.xml"}));
}

// A NUL inside a text would end the file for every reader: it is left out.
TEST(KELAfrSearchIndexWriter, LeavesNulCharactersOut) {
  // The lengths 6 and 3 are given because the NUL would otherwise end the strings before they
  // reach the writer.
  const std::string title("Ti\0tle", 6);
  EXPECT_EQ(KELAfrSearchIndexWriter::EntryText(Kind::Item, KELString(std::string("N\0m", 3)),
                                               KELUnicodeString(std::string_view(title))),
            "ItemName=Nm#ItemTitle=title@#@");
}

TEST(KELAfrSearchIndexWriter, WithoutAnOpenFileEveryWriteFails) {
  // Set here so that the result does not depend on what an earlier test announced. The writer is
  // still handed out, and the failure shows only at each write.
  KELAfrSearchIndexWriter::SetFileHandle(0);
  KELAfrSearchIndexWriter writer = KELAfrSearchIndexWriter::Current();
  EXPECT_TRUE(FAILED(writer.BeginRecord("a.xml")));
  EXPECT_TRUE(FAILED(writer.WriteEntry(Kind::Page, "A", KELUnicodeString("A"))));
}
