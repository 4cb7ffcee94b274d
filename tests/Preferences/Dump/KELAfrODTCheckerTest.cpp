//===- KELAfrODTCheckerTest.cpp - Comparison of a replayed checkpoint ------===//
#include "KELAfrODTChecker.h"
#include "KELDumpTestSupport.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
KELUnicodeString Unicode(std::string_view text) { return KELUnicodeString(text); }

// Wraps the items in a complete dump with a single page, "Display", so that each test spells out
// only the part that differs.
std::string Dump(const std::string &content) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MePrefODTChecker Version=\"1.0\">\n"
         "  <Page Name=\"Display\">\n" +
         content + "  </Page>\n</MePrefODTChecker>\n";
}

const std::string kTwoItems = "      <Item Name=\"Grid\" Value=\"10\"/>\n"
                              "      <Item Name=\"Colour\" Value=\"255 0 0 255\"/>\n";

// Compare writes both texts to files, as the checker works on paths, and remembers the paths for
// Files, which builds the lines expected in the report. A second Compare in one test overwrites
// the files but adds to the same report, so tests that check the full text of several comparisons
// make their own checker. The sample catalogs supply the report's wording and are forgotten in
// TearDown.
class KELAfrODTCheckerTest : public ::testing::Test {
protected:
  void SetUp() override { UseSampleCatalogs(); }
  void TearDown() override { KELCatalogPath::ForgetConfiguration(); }

  /// Compares the two dump texts; the report goes to `report`.
  int Compare(const std::string &capture, const std::string &replay) {
    _capture = _folder.Write("ref/S_MePrefODTChecker_Ref_1.xml", capture).string();
    _replay = _folder.Write("out/S_MePrefODTChecker_Out_1.xml", replay).string();
    return _checker.CompareODTCheckpoint(Unicode(_capture), Unicode(_replay));
  }
  /// The lines every report starts with after its first one.
  std::string Files() const { return "Replay file  : " + _replay + "\nCapture file : " + _capture + "\n\n"; }

  KELTempDir _folder;
  // Must stay above `_checker`: members are initialised in the order of declaration, and the
  // checker is given this object's stream.
  KELCapturedOutput _report;
  KELAfrODTChecker _checker{_report.Stream()};
  std::string _capture, _replay;
};
} // namespace

// An equal pair writes nothing at all, and both parsed documents stay available from the checker
// afterwards.
TEST_F(KELAfrODTCheckerTest, IdenticalDumpsGiveNoOutputAndZero) {
  EXPECT_EQ(Compare(Dump(kTwoItems), Dump(kTwoItems)), 0);
  EXPECT_EQ(_report.Text(), "");
  EXPECT_FALSE(_checker.GetReferenceDocument().IsNull());
  EXPECT_FALSE(_checker.GetReplayDocument().IsNull());
}

TEST_F(KELAfrODTCheckerTest, PathsCompareEqualWhicheverSeparatorTheReplayUses) {
  struct Case {
    const char *capture, *replay;
    int result;
  };
  // A slash and a backslash count as the same character wherever they stand, even mixed within one
  // value. The last two rows make sure that a real difference in the path is still found.
  const Case cases[] = {
      {"C:\\data\\f.txt", "C:/data/f.txt", 0},
      {"a/b", "a\\b", 0},
      {"a/b/c", "a\\b/c", 0},
      // A value with both kinds of separator equals itself.
      {"a/b\\c", "a/b\\c", 0},
      {"C:\\dir/f", "C:/dir\\f", 0},
      {"a/b", "a\\c", 1},
      {"C:\\data\\f.txt", "C:/data/g.txt", 1},
  };
  for (const Case &c : cases) {
    std::string capture = std::string("      <Item Name=\"Path\" Value=\"") + c.capture + "\"/>\n";
    std::string replay = std::string("      <Item Name=\"Path\" Value=\"") + c.replay + "\"/>\n";
    // Only the result is checked, because the report keeps growing from row to row.
    EXPECT_EQ(Compare(Dump(capture), Dump(replay)), c.result) << c.capture << " / " << c.replay;
  }
}

TEST_F(KELAfrODTCheckerTest, OneMoreItemAtTheEndOfTheReplayIsReportedWithItsFirstAttribute) {
  EXPECT_EQ(Compare(Dump(kTwoItems), Dump(kTwoItems + "      <Item Name=\"Extra\" Value=\"1\"/>\n")), 1);
  // Only the first attribute of the extra item is shown, so Value="1" does not appear. This form
  // of the report has neither an explaining sentence nor the closing lines of the numbered
  // differences.
  EXPECT_EQ(_report.Text(), "\n***** ODT Checker Error\n"
                            "***** Replay file is different from capture file\n" +
                                Files() +
                                "Page : \"\"\n"
                                "Difference in attribute name or value at node : Item\n"
                                "Attributes : Name=\"Extra\"\n");
}

TEST_F(KELAfrODTCheckerTest, AnExtraPageIsNamedAndAnExtraElementWithoutAttributesShowsEmptyTexts) {
  std::string capture = "<MePrefODTChecker Version=\"1.0\">\n</MePrefODTChecker>\n";
  std::string replay = "<MePrefODTChecker Version=\"1.0\">\n  <Page Name=\"Display\">\n    <ItemGrp>\n"
                       "    </ItemGrp>\n  </Page>\n</MePrefODTChecker>\n";
  EXPECT_EQ(Compare(capture, replay), 1);
  std::string text = _report.Text();
  // Every extra element gets its own block, the page first and then the group inside it. The
  // "Page" line is filled for the page and empty for the group, and an element without attributes
  // is written as an empty name and value.
  EXPECT_NE(text.find("Page : \"Display\"\nDifference in attribute name or value at node : Page\n"
                      "Attributes : Name=\"Display\"\n"
                      "Page : \"\"\nDifference in attribute name or value at node : ItemGrp\nAttributes : =\"\"\n"),
            std::string::npos)
      << text;
}

// A replay without a display uses the class KELDlgBlackBox where the capture recorded a dialog of
// a real window system. That pair is reported but does not fail the comparison.
TEST_F(KELAfrODTCheckerTest, ADialogClassOfTheDisplaylessReplayIsAWarningOnly) {
  auto classItem = [](const char *dialogClass) {
    return std::string("      <Item Name=\"Dialog\" ClassName=\"") + dialogClass + "\"/>\n";
  };
  for (const char *captured : {"KELDlgWindows", "KELDlgMotif", "KELDlgCocoa"}) {
    // A new report for each class, so that the whole text can be compared.
    KELCapturedOutput report;
    KELAfrODTChecker checker(report.Stream());
    std::string capture = _folder.Write("c.xml", Dump(classItem(captured))).string();
    std::string replay = _folder.Write("r.xml", Dump(classItem("KELDlgBlackBox"))).string();
    // The result is 0 although the report is not empty, so callers cannot take an empty report as
    // the sign of success or the reverse.
    EXPECT_EQ(checker.CompareODTCheckpoint(Unicode(capture), Unicode(replay)), 0) << captured;
    EXPECT_EQ(report.Text(), "\n***** ODT Checker Warning\n"
                             "***** Replay file is different from capture file\n\n"
                             "Replay file  : " +
                                 replay + "\nCapture file : " + capture +
                                 "\n\n"
                                 "Page : \"Display\"\n"
                                 "Difference in attribute name or value at node : Item\n\n"
                                 "Capture : ClassName=\"" +
                                 captured + "\"\nReplay  : ClassName=\"KELDlgBlackBox\"\n");
  }
  // Any other pair of classes is a difference.
  EXPECT_EQ(Compare(Dump(classItem("KELDlgWindows")), Dump(classItem("KELDlgMotif"))), 1);
  // The exception works in one direction only: the black box class has to be on the replay side.
  EXPECT_EQ(Compare(Dump(classItem("KELDlgBlackBox")), Dump(classItem("KELDlgWindows"))), 1);
}

TEST_F(KELAfrODTCheckerTest, AMissingCaptureFileGivesTheReportOfCodeOne) {
  std::string replay = _folder.Write("r.xml", Dump(kTwoItems)).string();
  std::string capture = (_folder.Path() / "none.xml").string();
  EXPECT_EQ(_checker.CompareODTCheckpoint(Unicode(capture), Unicode(replay)), 1);
  std::string text = _report.Text();
  std::string report = "\n***** ODT Checker Error\n"
                       "***** Replay file is different from capture file\n\n"
                       "The capture file cannot be read.\n"
                       "Replay file  : " +
                       replay + "\nCapture file : " + capture + "\n\n***** End of ODT Checker Error\n\n";
  // Protects the subtraction in the next check, which is unsigned and would wrap round if the text
  // were shorter than the expected end.
  ASSERT_GE(text.size(), report.size()) << text;
  // Only the end is compared in full, because the parser's own message stands before it and its
  // wording is not fixed here.
  EXPECT_EQ(text.substr(text.size() - report.size()), report) << text;
  // Searching backwards from position 0 can match only at the very start, so this tests a prefix.
  EXPECT_EQ(text.rfind("Error in file :" + capture + "\nError during parsing: ", 0), 0u) << text;
  EXPECT_TRUE(_checker.GetReferenceDocument().IsNull());
}

TEST_F(KELAfrODTCheckerTest, AReplayFileThatDoesNotParseGivesTheReportOfCodeTwo) {
  // The text breaks off before its closing tags. The result is 1 as for a missing capture; only
  // the sentence in the report tells the two apart.
  EXPECT_EQ(Compare(Dump(kTwoItems), "<MePrefODTChecker>\n  <Page Name=\"Display\">\n"), 1);
  std::string text = _report.Text();
  // After the announcement the message starts with the path again, followed by a colon. The rest
  // is left open, as it comes from the parser.
  EXPECT_NE(text.find("Error in file :" + _replay + "\nError during parsing: " + _replay + ":"), std::string::npos)
      << text;
  EXPECT_NE(text.find("The replay file cannot be read.\n"), std::string::npos) << text;
}

TEST_F(KELAfrODTCheckerTest, AValueThatDiffersGivesTheReportOfCodeTenAndStopsThere) {
  // Both items differ from the capture, but the exact report below holds only 10 against 12. A
  // comparison that went on to the colour would add a second block and fail the test.
  std::string replay = "      <Item Name=\"Grid\" Value=\"12\"/>\n      <Item Name=\"Colour\" Value=\"0\"/>\n";
  EXPECT_EQ(Compare(Dump(kTwoItems), Dump(replay)), 1);
  EXPECT_EQ(_report.Text(), "\n***** ODT Checker Error\n"
                            "***** Replay file is different from capture file\n\n"
                            "An element name, attribute name or attribute value differs.\n" +
                                Files() +
                                "Page : \"Grid\"\n"
                                "Difference in node : Item\n\n"
                                "Capture : Item Value=\"10\"\n"
                                "Replay  : Item Value=\"12\"\n"
                                "\n***** Exiting ODT replay\n"
                                "***** End of ODT Checker Error\n\n");
}

// Each row changes one thing about the shape of the dump: an attribute gone, all attributes on one
// side only, or another element name. The whole report is compared, so spaces and blank lines
// count too.
TEST_F(KELAfrODTCheckerTest, DifferencesOfShapeHaveTheirCodes) {
  struct Case {
    const char *what;
    // `expected` holds only the middle of the report. The paths are known once the files are
    // written, so %FILES% marks their place; the opening and closing lines are added in the check.
    std::string capture, replay, expected;
  };
  const Case cases[] = {
      {"an attribute of the capture missing in the replay", "      <Item Name=\"Grid\" Value=\"10\"/>\n",
       "      <Item Name=\"Grid\"/>\n",
       "An attribute is in one of the two files only.\n" + std::string("%FILES%") +
           "Page : \"Grid\"\nNode missing in Replay file : Item Value=\"10\"\n"},
      {"attributes in the replay only", "    <ItemGrp>\n    </ItemGrp>\n", "    <ItemGrp Name=\"G\">\n    </ItemGrp>\n",
       "An element has attributes in one of the two files only.\n" + std::string("%FILES%") +
           "Page : \"\"\nNode missing in Replay file  : ItemGrp Name=\"G\"\n"},
      {"attributes in the capture only", "      <Item Name=\"Grid\"/>\n", "      <Item/>\n",
       "An element has attributes in one of the two files only.\n" + std::string("%FILES%") +
           "Page : \"Grid\"\nNode missing in Replay file : Item Name=\"Grid\"\n"},
      {"an element name", "      <Item Name=\"Grid\"/>\n", "      <Itm Name=\"Grid\"/>\n",
       "An element name, attribute name or attribute value differs.\n" + std::string("%FILES%") +
           "Page : \"Grid\"\nDifference in node : Item\n\nCapture : Item Name=\"Grid\"\nReplay  : Itm Name=\"Grid\"\n"
           "\n***** Exiting ODT replay\n"},
      {"a group in place of a section", "    <ItemGrp>\n    </ItemGrp>\n", "    <More>\n    </More>\n",
       "An element name, attribute name or attribute value differs.\n" + std::string("%FILES%") +
           "Page : \"\"\nDifference in node : ItemGrp\n\nCapture : ItemGrp =\"\"\nReplay  : More =\"\"\n"
           "\n***** Exiting ODT replay\n"},
  };
  for (const Case &c : cases) {
    KELCapturedOutput report;
    KELAfrODTChecker checker(report.Stream());
    std::string capture = _folder.Write("c.xml", Dump(c.capture)).string();
    std::string replay = _folder.Write("r.xml", Dump(c.replay)).string();
    EXPECT_EQ(checker.CompareODTCheckpoint(Unicode(capture), Unicode(replay)), 1) << c.what;
    std::string expected = c.expected;
    // 7 is the length of %FILES%. Every row must contain the mark, because replace throws
    // std::out_of_range when find returns npos.
    expected.replace(expected.find("%FILES%"), 7, "Replay file  : " + replay + "\nCapture file : " + capture + "\n\n");
    EXPECT_EQ(report.Text(), "\n***** ODT Checker Error\n***** Replay file is different from capture file\n\n" +
                                 expected + "***** End of ODT Checker Error\n\n")
        << c.what;
  }
}

// The comparison looks up the capture's attributes in the replay and not the other way round. It
// applies when the captured element has at least one attribute; with none, attributes in the
// replay are a difference, as the table above shows.
TEST_F(KELAfrODTCheckerTest, ExtraAttributesOfTheReplayAreNotLookedAt) {
  EXPECT_EQ(Compare(Dump("      <Item Name=\"Grid\"/>\n"), Dump("      <Item Name=\"Grid\" Value=\"3\"/>\n")), 0);
  EXPECT_EQ(_report.Text(), "");
}

TEST_F(KELAfrODTCheckerTest, TheReportIsInTheUserInterfaceLanguageOrSaysThatTheCatalogIsMissing) {
  UseSampleCatalogs("German");
  // Calls the report directly with a code and two names, so neither file has to exist.
  _checker.ReportODTDifference(KELAfrODTChecker::NoReplayDocument, "c.xml", "r.xml");
  EXPECT_EQ(_report.Text(), "\n***** Fehler der ODT-Prüfung\n"
                            "***** Replay file is different from capture file\n\n"
                            "Die Wiedergabedatei kann nicht gelesen werden.\n"
                            "Replay file  : r.xml\nCapture file : c.xml\n\n"
                            "***** Ende des Fehlers der ODT-Prüfung\n\n");

  // The temporary folder holds no message catalog, so the checker cannot find its texts. The
  // comparison must still finish and return 1 for the unreadable capture, with a line naming the
  // missing catalog.
  KELCatalogPath::Configure(_folder.Path().string(), "English");
  KELCapturedOutput missing;
  KELAfrODTChecker checker(missing.Stream());
  EXPECT_EQ(checker.CompareODTCheckpoint("none.xml", "r.xml"), 1);
  EXPECT_NE(missing.Text().find("Missing MePrefODTChecker.KELNls file\n"), std::string::npos) << missing.Text();
}

TEST_F(KELAfrODTCheckerTest, AnEmptyOrOversizedFileYieldsNoDocument) {
  // An empty path gives a null document without any message, whereas the oversized file below is
  // reported.
  EXPECT_TRUE(_checker.ParseODTFile(KELUnicodeString()).IsNull());
  EXPECT_EQ(_report.Text(), "");

  std::filesystem::path big = _folder.Write("big.xml", Dump(kTwoItems));
  // Grows the small valid file to one byte above the limit, so its size alone is the cause of the
  // refusal. Taking the limit from the checker keeps the test right when the constant changes.
  std::filesystem::resize_file(big, KELAfrODTChecker::kMaxFileSize + 1);
  EXPECT_TRUE(_checker.ParseODTFile(Unicode(big.string())).IsNull());
  EXPECT_NE(_report.Text().find("Error in file :" + big.string() + "\nError during parsing: " + big.string() +
                                ": larger than"),
            std::string::npos)
      << _report.Text();
}
