//===- KELAfrSearchIndexFilesTest.cpp - Where the search index file lies --===//
#include "KELAfrSearchIndexFiles.h"

#include "KELRecord.h"
#include "KELScopedVariables.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

namespace {
/// Puts the recorder in `mode` for the life of the object.
class ScopedRecordMode {
public:
  // The old mode is read in the initialiser list, before the body sets the new one, so the
  // destructor has the right value to put back.
  explicit ScopedRecordMode(KELRecordMode mode) : _old(KELRecord::GetMain().GetMode()) {
    KELRecord::GetMain().SetMode(mode);
  }
  ~ScopedRecordMode() { KELRecord::GetMain().SetMode(_old); }

private:
  // The mode found at construction. Objects that overlap have to end in reverse order of their
  // making, as block scopes do, or an older mode comes back too late.
  KELRecordMode _old;
};
} // namespace

TEST(KELAfrSearchIndexFiles, NamesTheFileAfterTheLanguage) {
  EXPECT_EQ(KELAfrSearchIndexFiles::IndexFileNameFor("German"), KELString("MePrefSearchIndexGerman.txt"));
  // An empty language adds nothing between the stem and ".txt".
  EXPECT_EQ(KELAfrSearchIndexFiles::IndexFileNameFor(""), KELString("MePrefSearchIndex.txt"));
  EXPECT_EQ(KELAfrSearchIndexFiles::TemporaryNameOf("MePrefSearchIndexGerman.txt"),
            KELString("MePrefSearchIndexGerman_temp.txt"));
  EXPECT_EQ(KELAfrSearchIndexFiles::TemporaryNameOf("MePrefSearchIndex.txt"), KELString("MePrefSearchIndex_temp.txt"));
  // Only the first ".txt" takes the mark.
  EXPECT_EQ(KELAfrSearchIndexFiles::TemporaryNameOf("MePrefSearchIndex.txt.txt"),
            KELString("MePrefSearchIndex_temp.txt.txt"));

  // Here the language is not passed in: the name follows the KELUILanguage variable.
  KELScopedVariables french({{"KELUILanguage", "French"}});
  EXPECT_EQ(KELAfrSearchIndexFiles::GetIndexFileName(), KELString("MePrefSearchIndexFrench.txt"));
}

TEST(KELAfrSearchIndexFiles, TheIndexDirectoryFollowsCaptureAndReplay) {
  KELScopedVariables variables({{"KELUserSettingPath", "/home/user/settings"},
                                {"Afr_NewPrefIndex", "1"},
                                {"ADL_ODT_IN", "/odt/in"},
                                {"ODT_LOG_NAME", "run7"},
                                {"KELMsgCatalogPath", "/inst/resources/msgcatalog"}});
  struct Case {
    KELRecordMode mode;
    const char *expected;
  };
  // Without recording, the user settings folder is taken. Capture and replay both use the record
  // folder, put together from ADL_ODT_IN, a backslash, ODT_LOG_NAME and ".rec": "/odt/in" and
  // "run7" give "/odt/in\run7.rec".
  const Case cases[] = {
      {KELRecordMode::None, "/home/user/settings"},
      {KELRecordMode::Capture, "/odt/in\\run7.rec"},
      {KELRecordMode::Replay, "/odt/in\\run7.rec"},
  };
  for (const Case &c : cases) {
    ScopedRecordMode mode(c.mode);
    EXPECT_EQ(KELAfrSearchIndexFiles::GetIndexFileDirectoryPath(), KELString(c.expected));
  }
  // The other variables still hold from the outer scope. Without Afr_NewPrefIndex, replay ignores
  // the record folder and gives the ApplicationFrame folder beside the message catalog.
  KELScopedVariables withoutNewIndex({{"Afr_NewPrefIndex", std::nullopt}});
  ScopedRecordMode replay(KELRecordMode::Replay);
  EXPECT_EQ(KELAfrSearchIndexFiles::GetIndexFileDirectoryPath(), KELString("/inst/resources/ApplicationFrame"));
}

TEST(KELAfrSearchIndexFiles, TheStaticDirectoryIsWhereThePrebuiltIndexIs) {
  KELTempDir folder;
  const std::string first = (folder.Path() / "first/msgcatalog").string();
  const std::string second = (folder.Path() / "second/msgcatalog").string();
  // The index is written below the second catalog folder only, so the lookup has to pass over the
  // first entry of the ";" list to find it.
  folder.Write("second/ApplicationFrame/MePrefSearchIndexGerman.txt", "SystemPath=a.xml@#@");
  KELScopedVariables variables({{"KELUILanguage", "German"}, {"KELMsgCatalogPath", first + ";" + second}});
  EXPECT_EQ(KELAfrSearchIndexFiles::GetStaticIndexFileDirectoryPath(),
            KELString((folder.Path() / "second/ApplicationFrame").string()));
}

TEST(KELAfrSearchIndexFiles, WithoutAPrebuiltIndexTheStaticDirectoryIsTheFirstCatalogFolderTurned) {
  struct Case {
    const char *catalogPath;
    const char *expected;
  };
  // The first entry containing "msgcatalog" counts, and that part with whatever follows it becomes
  // "ApplicationFrame": "/a/msgcatalog/English" turns into "/a/ApplicationFrame". Where no entry
  // contains it, the first entry comes back as written, and an empty list gives an empty path.
  const Case cases[] = {
      {"/a/msgcatalog/English;/b/msgcatalog", "/a/ApplicationFrame"},
      {"/a/resources;/b/msgcatalog/French", "/b/ApplicationFrame"},
      {"/a/resources;/b/other", "/a/resources"},
      {"", ""},
  };
  for (const Case &c : cases) {
    KELScopedVariables variables({{"KELMsgCatalogPath", c.catalogPath}});
    EXPECT_EQ(KELAfrSearchIndexFiles::GetStaticIndexFileDirectoryPath(), KELString(c.expected)) << c.catalogPath;
  }
}

TEST(KELAfrSearchIndexFiles, ASearchReadsTheIndexDirectoryBeforeTheStaticOne) {
  KELTempDir folder;
  const std::string user = (folder.Path() / "user").string();
  folder.Write("resources/ApplicationFrame/MePrefSearchIndex.txt", "static");
  KELScopedVariables variables({{"KELUILanguage", ""},
                                {"KELUserSettingPath", user},
                                {"KELMsgCatalogPath", (folder.Path() / "resources/msgcatalog").string()}});
  // Nothing lies in the user folder yet, so the static file answers. Folder and file name are
  // joined with a backslash even where the folder itself uses slashes.
  EXPECT_EQ(KELAfrSearchIndexFiles::LocateIndexFileForReading(),
            KELString((folder.Path() / "resources/ApplicationFrame").string() + "\\MePrefSearchIndex.txt"));
  // From here on both files exist. The second lookup gives the user's file, which shows that the
  // earlier answer was not remembered.
  folder.Write("user/MePrefSearchIndex.txt", "generated");
  EXPECT_EQ(KELAfrSearchIndexFiles::LocateIndexFileForReading(), KELString(user + "\\MePrefSearchIndex.txt"));
}
