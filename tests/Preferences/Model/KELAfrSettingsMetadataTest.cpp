//===- KELAfrSettingsMetadataTest.cpp - Reading a page's settings metadata -===//
#include "KELAfrSettingsMetadata.h"
#include "KELCatalogPath.h"
#include "KELModelTestSupport.h"
#include "KELTempDir.h"

#include <regex>
#include <tuple>

namespace {
using KELAfrSettingsMetadataTest = KELModelTest;

// All the rows are looked up on one loaded page, so the single load above the loop serves them
// all. Each lookup gives two results that are checked apart: the text filled in is the data type,
// the returned node is the element it was read from. They can differ: OnlyRoles has no data type
// and still returns its attribute element.
TEST_F(KELAfrSettingsMetadataTest, FindsTheDataTypeOfEachSetting) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  page->LoadSettingsMetadata();
  struct Case {
    const char *setting;
    const char *dataType;
    const char *nodeName; // empty: no node
  };
  for (Case c : {Case{"GridSpacing", "int", "int"},     // "role" and "detailedRole" are skipped
                 Case{"gridspacing", "int", "int"},     // setting names compared ignoring case
                 Case{"Tolerance", "double", "double"}, // a comment is not the data type
                 Case{"Label", "urn", "urn"},           // the item reads "urn" as "string"
                 Case{"Shape", "polygon", "polygon"},   // any element name is a data type
                 Case{"scale", "float", "float"},       // the first of two attributes naming it
                 Case{"second", "double", "double"},    // any XML attribute's value names the setting
                 Case{"OnlyRoles", "", "attribute"},    // no data-type element: the attribute itself
                 Case{"OutsideNamespace", "", ""},      // not an attribute of the settings namespace
                 Case{"Missing", "", ""}}) {
    // Declared inside the loop, so a type found for one row cannot pass for the answer of the
    // next.
    KELString found;
    KELXMLDOMNode node = page->FindSettingNode(c.setting, found);
    EXPECT_EQ(found, KELString(c.dataType)) << c.setting;
    EXPECT_EQ(node.GetNodeName(), KELUnicodeString(c.nodeName)) << c.setting;
  }
  KELString dataType;
  KELXMLDOMNode grid = page->FindSettingNode("GridSpacing", dataType);
  // The search for "max" starts at the returned node, so 100 comes from inside the GridSpacing
  // entry and not from another setting's limits. The node must therefore still be tied to its
  // children.
  EXPECT_EQ(grid.GetElementsByTagName("max").Item(0).GetTextContent(), KELUnicodeString("100"))
      << "the controls read the content of the data-type node";
}

// Names beyond ASCII are compared as Unicode text ignoring case; ASCII names
// take a shorter way to the same answer.
TEST_F(KELAfrSettingsMetadataTest, SettingNamesBeyondAsciiAreComparedIgnoringCaseToo) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "AccentedRepo");
  page->LoadSettingsMetadata();
  struct Case {
    const char *setting;
    const char *dataType;
  };
  // Only case is ignored: "Ecart" must not find "Écart", as the accent is part of the name. The
  // whole name has to match too, so "MixedCase_" finds nothing although it is the beginning of
  // "MixedCase_9" in another case.
  for (Case c : {Case{"Écart", "short"}, Case{"ÉCART", "short"}, Case{"écart", "short"}, Case{"Ecart", ""},
                 Case{"длина", "uint"}, Case{"Длина", "uint"}, Case{"mixedcase_9", "boolean"},
                 Case{"MIXEDCASE_9", "boolean"}, Case{"MixedCase_", ""}}) {
    KELString found;
    page->FindSettingNode(c.setting, found);
    EXPECT_EQ(found, KELString(c.dataType)) << c.setting;
  }
}

// The page is asked without LoadSettingsMetadata having been called first, so the file name has to
// be available before any metadata is read.
TEST_F(KELAfrSettingsMetadataTest, RepositoryFileNameFollowsTheRepositoryFileElement) {
  struct Case {
    const char *repository;
    const char *asked;
    const char *fileName;
  };
  // A page answers only for its own repository: one on ModelRepo gives no name for OtherRepo. A
  // repository that cannot be found gives the text "Error", which callers must tell from a real
  // file name.
  for (Case c : {Case{"OldKindRepo", "OldKindRepo", "OldKindFile"}, Case{"EmptyFileRepo", "EmptyFileRepo", ""},
                 Case{"ModelRepo", "ModelRepo", "ModelRepo"}, Case{"ModelRepo", "OtherRepo", ""},
                 Case{"NoSuchRepo", "NoSuchRepo", "Error"}}) {
    KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", c.repository);
    EXPECT_EQ(page->GetRepositoryFileName(c.asked), KELString(c.fileName)) << c.repository << " asked for " << c.asked;
  }
}

TEST_F(KELAfrSettingsMetadataTest, FileNameAppendsXmlOnlyWhenMissing) {
  EXPECT_EQ(KELAfrSettingsMetadata::FileNameOf("ModelRepo"), "ModelRepo.xml");
  EXPECT_EQ(KELAfrSettingsMetadata::FileNameOf("ModelRepo.xml"), "ModelRepo.xml");
  // The test for ".xml" looks anywhere in the name, not only at its end, so "Odd.xml.v2" gets no
  // second suffix.
  EXPECT_EQ(KELAfrSettingsMetadata::FileNameOf("Odd.xml.v2"), "Odd.xml.v2");
  // Appending without the check would look for "ModelRepo.xml.xml", and the page would end up
  // without an attribute list.
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo.xml");
  page->LoadSettingsMetadata();
  EXPECT_TRUE(page->GetSettingsMetadata().HasAttributeList()) << "a name holding .xml is the file name itself";
}

TEST_F(KELAfrSettingsMetadataTest, EveryCatalogFolderIsSearchedWithSettingsMetadataInPlaceOfMsgcatalog) {
  KELCatalogPath::Configure(Fixtures() + "/msgcatalog;" + Fixtures() + "/second/msgcatalog", "English");
  EXPECT_EQ(KELAfrSettingsMetadata::SearchFolders(),
            KELString(Fixtures() + "/SettingsMetadata;" + Fixtures() + "/second/SettingsMetadata"));
  // Both repositories are looked up under the same two-folder list. A search that gave up after
  // the first folder would miss a file that lies only in the second.
  for (auto [repository, setting, type] :
       {std::tuple{"ModelRepo", "Scale", "float"}, std::tuple{"SecondRepo", "Elsewhere", "short"}}) {
    KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", repository);
    page->LoadSettingsMetadata();
    KELString dataType;
    page->FindSettingNode(setting, dataType);
    EXPECT_EQ(dataType, KELString(type)) << repository;
  }
}

TEST_F(KELAfrSettingsMetadataTest, MissingOrBrokenFilesLeaveThePageWithoutMetadata) {
  KELSmartPtr<KELCAfrPreferencePage> missing = MakePage("P", "NoSuchRepo");
  missing->LoadSettingsMetadata();
  EXPECT_FALSE(missing->GetSettingsMetadata().HasDocument());

  // The capture has to start before the load, which is what prints the message. googletest allows
  // one running capture per stream, so it is also ended before anything else is checked.
  testing::internal::CaptureStdout();
  KELSmartPtr<KELCAfrPreferencePage> broken = MakePage("P", "Broken");
  broken->LoadSettingsMetadata();
  std::string said = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(broken->GetSettingsMetadata().HasAttributeList());
  KELString dataType;
  // A lookup after a failed load must still be possible: it returns a node that tests false.
  EXPECT_FALSE(broken->FindSettingNode("GridSpacing", dataType));
  EXPECT_NE(said.find("Broken.xml:"), std::string::npos) << "the message names the file and the place: " << said;

  KELCatalogPath::Configure("", "English");
  // ModelRepo loads in the other tests, so here the missing document is due to the search path and
  // not to the name.
  KELSmartPtr<KELCAfrPreferencePage> noPath = MakePage("P", "ModelRepo");
  noPath->LoadSettingsMetadata();
  EXPECT_FALSE(noPath->GetSettingsMetadata().HasDocument()) << "without catalog folders no file is found";
}

TEST_F(KELAfrSettingsMetadataTest, ABrokenFileReachesTheWindowOncePerPage) {
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  // Two loads with a lookup between them give the page three chances to report the same broken
  // file; the message may appear just once on stderr. What goes to stdout is captured and dropped.
  KELSmartPtr<KELCAfrPreferencePage> broken = MakePage("P", "Broken");
  broken->LoadSettingsMetadata();
  KELString dataType;
  broken->FindSettingNode("GridSpacing", dataType);
  broken->LoadSettingsMetadata();
  testing::internal::GetCapturedStdout();
  const std::string shown = testing::internal::GetCapturedStderr();
  // regex_match must cover the whole text and "." does not match a line break, so a second message
  // line makes it fail. The path is matched by \S*, so the fixture folder must have no white space
  // in its path.
  const std::regex line(R"(^Settings metadata not read: \S*/Broken\.xml:\d+:\d+: .+\n$)");
  EXPECT_TRUE(std::regex_match(shown, line)) << "one line naming file, line and column: " << shown;
}

// A page switching to an item's repository and back reads each file once; a
// file it could not read is tried again; a new page reads the files anew.
TEST_F(KELAfrSettingsMetadataTest, APageReadsEachRepositorysFileOnce) {
  KELTempDir dir;
  // Builds a file with one setting. metadata("Spacing", "int") gives an attribute element named
  // Spacing in the settings namespace that holds an empty int element, whose name is the data
  // type.
  auto metadata = [](const char *setting, const char *type) {
    return std::string("<s:settings xmlns:s=\"urn:com:orvane:settings\"><s:attribute name=\"") + setting + "\"><" +
           type + "/></s:attribute></s:settings>";
  };
  dir.Write("SettingsMetadata/PageRepo.xml", metadata("Spacing", "int"));
  dir.Write("SettingsMetadata/ItemRepo.xml", metadata("Width", "double"));
  // An opening tag that is cut off, so the first attempt to read this file fails to parse.
  dir.Write("SettingsMetadata/LateRepo.xml", "<s:settings");
  // Nothing is written under msgcatalog: only its name is needed, since SettingsMetadata takes its
  // place in the search.
  KELCatalogPath::Configure((dir.Path() / "msgcatalog").string(), "English");
  auto typeOf = [](KELCAfrPreferencePage &page, const char *setting) {
    KELString dataType;
    page.FindSettingNode(setting, dataType);
    return dataType;
  };

  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "PageRepo");
  page->LoadSettingsMetadata();
  EXPECT_EQ(typeOf(*page, "Spacing"), KELString("int"));
  page->SetRepositoryName("ItemRepo");
  page->LoadSettingsMetadata();
  EXPECT_EQ(typeOf(*page, "Width"), KELString("double"));
  // The settings of the repository left behind must not show through after the switch.
  EXPECT_EQ(typeOf(*page, "Spacing"), KELString());

  // The file changes on disk while the page is on ItemRepo. If the page read it again on return,
  // Spacing would be float; int proves that the document held by the page is used.
  dir.Write("SettingsMetadata/PageRepo.xml", metadata("Spacing", "float"));
  page->SetRepositoryName("PageRepo");
  page->LoadSettingsMetadata();
  EXPECT_TRUE(page->GetSettingsMetadata().HasDocument());
  EXPECT_EQ(typeOf(*page, "Spacing"), KELString("int")) << "the file read before serves again";

  // The captures stay open across both loads to keep the expected complaint about LateRepo out of
  // the test's own output.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  page->SetRepositoryName("LateRepo");
  page->LoadSettingsMetadata();
  EXPECT_FALSE(page->GetSettingsMetadata().HasAttributeList());
  dir.Write("SettingsMetadata/LateRepo.xml", metadata("Late", "short"));
  // The name is set again before the retry, unlike in the test above, where a plain second load of
  // a broken file stays silent.
  page->SetRepositoryName("LateRepo");
  page->LoadSettingsMetadata();
  testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(typeOf(*page, "Late"), KELString("short")) << "a file not read is tried again";

  // The documents are kept per page and not per process, so the new page sees the float written
  // above.
  KELSmartPtr<KELCAfrPreferencePage> fresh = MakePage("Q", "PageRepo");
  fresh->LoadSettingsMetadata();
  EXPECT_EQ(typeOf(*fresh, "Spacing"), KELString("float")) << "a new page reads the file as it is";
}

TEST_F(KELAfrSettingsMetadataTest, ANewRepositoryNameIsReadAtTheNextLoad) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("P", "ModelRepo");
  page->LoadSettingsMetadata();
  // From this call until the next load the page is between two states: the old document is still
  // held but no attribute list is. HasDocument alone therefore does not tell whether the metadata
  // fits the current repository name; HasAttributeList does.
  page->SetRepositoryName("OtherRepo");
  EXPECT_FALSE(page->GetSettingsMetadata().HasAttributeList());
  EXPECT_TRUE(page->GetSettingsMetadata().HasDocument()) << "the document stays until the next load";
  page->LoadSettingsMetadata();
  KELString dataType;
  EXPECT_TRUE(page->FindSettingNode("Other", dataType));
  // The new document replaces the old one instead of adding to it.
  EXPECT_FALSE(page->FindSettingNode("GridSpacing", dataType));
}
} // namespace
