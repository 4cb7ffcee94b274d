//===- KELAfrPrefDumpWriterTest.cpp - The XML dump of a page's values ------===//
#include "KELAfrPrefDumpWriter.h"
#include "KELDumpTestSupport.h"
#include "KELGoldenFile.h"
#include "KELScopedFeatureSwitches.h"
#include "KELTempDir.h"
#include "KELXMLDOMDocumentBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
// Checks the XML that KELAfrPrefDumpWriter makes from a page tree: the layout of items and
// containers, the escaping of attribute texts, the folders cut from chooser values and the writing
// of the file. These two writers get a fixed answer to the question of short or detailed items,
// which keeps most tests independent of the feature switch; the last test leaves the question to
// the switch. ItemsText serves for small pieces, DumpText for whole dumps, and WriteFile is
// compared with DumpText or with a literal text.
const KELAfrPrefDumpWriter kShortForm([] { return false; });
const KELAfrPrefDumpWriter kDetailedForm([] { return true; });

/// A page with every kind of node: a spinner, a combo and a text in a group
/// inside a group, a node of another kind, and a section with a folder and a
/// hidden check box.
KELAfrPrefDumpPage FixturePage() {
  // The local nodes are completed before they are listed in the page's children, because a later
  // change to them would not reach the page.
  KELAfrPrefDumpNode combo = Item("LineStyle", "2", "Combo", "Line style");
  combo.choices = {KELUnicodeString("Solid"), KELUnicodeString("Dashed"), KELUnicodeString("Dotted \"fine\"")};
  KELAfrPrefDumpNode label = Item("Label", "a\"b", "Editor", "Label \"text\"");
  // This zero and the visibility of the check box below put both values of the two flags into the
  // detailed dump, where the helper's items otherwise show 1.
  label.sensitivity = 0;
  KELAfrPrefDumpNode other = Container(KELAfrPrefDumpNodeKind::Other, {Item("Hidden", "9")});
  KELAfrPrefDumpNode enabled = Item("ShowGrid", "1", "CheckButton", "Show the grid");
  enabled.visibility = 0;

  KELAfrPrefDumpPage page;
  page.name = "SketcherPage";
  // The bytes are UTF-8 for an accented e. A hex escape takes in every hex digit that follows, so
  // the next letter must not be one of a to f.
  page.title = KELUnicodeString("Sketch \xC3\xA9l\xC3\xA9ments");
  page.path = "MechanicalDesign/Sketcher/SketcherPage.xml";
  page.children = {
      Item("GridSpacing", "10.5", "Spinner", "Grid spacing"),
      Container(KELAfrPrefDumpNodeKind::ItemGroup, {combo, Container(KELAfrPrefDumpNodeKind::ItemGroup, {label})}),
      other,
      Container(KELAfrPrefDumpNodeKind::MoreOptions,
                {Item("ExportFolder", "/data/exports", "FolderChooser", "Export folder"), enabled}),
  };
  return page;
}

// Counts the entries of /proc/self/fd, so it works on Linux only. The descriptor that the listing
// itself opens is counted too, so only the difference between two calls means something.
int OpenFileCount() {
  int count = 0;
  for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("/proc/self/fd"))
    ++count;
  return count;
}

class KELAfrPrefDumpWriterTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Folders named by these variables are cut out of chooser values, so one inherited from the
    // environment could change an expected text. TearDown runs the same loop to keep a test's
    // folders from the next one.
    for (const char *variable : {"KELTemp", "ADL_ODT_IN", "ADL_ODT_TMP"})
      SetVariable(variable, nullptr);
  }
  void TearDown() override { SetUp(); }
};
} // namespace

TEST_F(KELAfrPrefDumpWriterTest, APageIsDumpedAsTheCheckedInFilesInBothForms) {
  std::vector<KELAfrPrefDumpPage> pages{FixturePage()};
  // The item form and the dump form are separate choices; the two checked-in files cover short
  // items in a checkpoint and detailed items in a command dump.
  EXPECT_TRUE(KELGoldenFile::Matches(kShortForm.DumpText(pages, KELAfrPrefDumpForm::Checkpoint).Str(),
                                     DumpTestData() / "fixtures/checkpoint_short.xml"));
  EXPECT_TRUE(KELGoldenFile::Matches(kDetailedForm.DumpText(pages, KELAfrPrefDumpForm::Command).Str(),
                                     DumpTestData() / "fixtures/command_detailed.xml"));
}

TEST_F(KELAfrPrefDumpWriterTest, AttributeTextsLoseTheirQuotesAndEverythingThatWouldBreakTheFile) {
  struct Case {
    const char *text, *written;
  };
  // Tab, line feed and carriage return become character references because an XML parser turns raw
  // ones in an attribute into spaces. XML 1.0 does not allow the character 0x07 even as a
  // reference, so it is spelled out as "%x07". The byte 0xFF is not valid UTF-8 and becomes
  // U+FFFD, the bytes EF BF BD.
  const Case cases[] = {
      {"a\"b", "a%quoteb"},
      {"\"\"", "%quote%quote"},
      {"R&D <x> y", "R&amp;D &lt;x&gt; y"},
      {"a\tb\nc\rd", "a&#9;b&#10;c&#13;d"},
      {"bell\x07", "bell%x07"},
      {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
      {"C:\\data/f.txt 100% \xC3\xA9", "C:\\data/f.txt 100% \xC3\xA9"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(KELAfrPrefDumpWriter::AttributeText(c.text), KELString(c.written)) << c.text;
}

TEST_F(KELAfrPrefDumpWriterTest, ADumpOfTrickyTextsParsesBackToTheSameTexts) {
  KELAfrPrefDumpPage page;
  page.name = "P";
  page.title = KELUnicodeString("Title & \"quoted\" <b>");
  // Line feed, tab, "&" and "<" come back from the parser unchanged. The control character comes
  // back as "%x01" and the title's quotes as "%quote", since these are replaced in the text itself
  // and not escaped for XML.
  page.children = {Item("Text", "line one\nline\ttwo & <three> \x01", "Editor", "T\xC3\xA9tle")};
  KELString text = kDetailedForm.DumpText({page}, KELAfrPrefDumpForm::Command);

  KELSmartPtr<KELXMLDOMDocumentBuilder> builder;
  ASSERT_TRUE(SUCCEEDED(CreateKELIXMLDOMDocumentBuilder(CLSID_XML4C5_DOM, builder)));
  KELXMLDOMDocument document;
  // Parsing must succeed before the attributes are read; on failure the message shows the parser's
  // error together with the dump.
  ASSERT_TRUE(SUCCEEDED(builder->ParseText(text.View(), document))) << builder->GetLastError() << "\n" << text;
  KELXMLDOMNode item = document.GetElementsByTagName("Item").Item(0);
  EXPECT_EQ(item.GetAttribute("Value"), KELUnicodeString("line one\nline\ttwo & <three> %x01"));
  EXPECT_EQ(document.GetElementsByTagName("Page").Item(0).GetAttribute("Title"),
            KELUnicodeString("Title & %quotequoted%quote <b>"));
}

TEST_F(KELAfrPrefDumpWriterTest, ACombosChoicesAreListedInTheDetailedFormOnly) {
  KELAfrPrefDumpNode combo = Item("Mode", "1", "Combo", "Mode");
  combo.choices = {KELUnicodeString("Off"), KELUnicodeString("Fast"), KELUnicodeString("Fine")};

  EXPECT_EQ(kShortForm.ItemsText({combo}), KELString("      <Item Name=\"Mode\" Value=\"1\"/>\n"));
  EXPECT_EQ(kDetailedForm.ItemsText({combo}),
            KELString("      <Item Name=\"Mode\" Value=\"1\" Title=\"Mode\" Sensitivity=\"1\" Visibility=\"1\">\n"
                      "        <Properties>\n"
                      "          <Property LineCount=\"3\"/>\n"
                      "          <Property Line=\"0\" Text=\"Off\"/>\n"
                      "          <Property Line=\"1\" Text=\"Fast\"/>\n"
                      "          <Property Line=\"2\" Text=\"Fine\"/>\n"
                      "        </Properties>\n"
                      "      </Item>\n"));
  // Another control type gets no properties, even with choices.
  combo.controlType = "RadioButton";
  EXPECT_EQ(kDetailedForm.ItemsText({combo}),
            KELString("      <Item Name=\"Mode\" Value=\"1\" Title=\"Mode\" Sensitivity=\"1\" Visibility=\"1\"/>\n"));
}

TEST_F(KELAfrPrefDumpWriterTest, TheFormIsAskedAtEachItem) {
  int asked = 0;
  // Answers false, then true, so A is short and B detailed. The pattern also depends on one
  // question per item; a second one for A would shift the answer for B.
  KELAfrPrefDumpWriter alternating([&asked] { return asked++ % 2 == 1; });
  KELString text = alternating.ItemsText({Item("A", "1"), Item("B", "2")});
  EXPECT_EQ(text, KELString("      <Item Name=\"A\" Value=\"1\"/>\n"
                            "      <Item Name=\"B\" Value=\"2\" Title=\"\" Sensitivity=\"1\" Visibility=\"1\"/>\n"));
}

TEST_F(KELAfrPrefDumpWriterTest, NestedContainersKeepTheirIndentationAndOtherNodesAreSkippedWithTheirChildren) {
  auto inner = Container(KELAfrPrefDumpNodeKind::ItemGroup, {Item("X", "1")});
  auto outer =
      Container(KELAfrPrefDumpNodeKind::ItemGroup, {inner, Container(KELAfrPrefDumpNodeKind::MoreOptions, {})});
  auto other = Container(KELAfrPrefDumpNodeKind::Other, {Item("Y", "2")});
  // Container tags are indented by four spaces and items by six at whatever depth, so the inner
  // group stands in the same column as the outer one. An empty container still writes both of its
  // tags, and the other node leaves no trace of Y.
  EXPECT_EQ(kShortForm.ItemsText({outer, other}), KELString("    <ItemGrp>\n"
                                                            "    <ItemGrp>\n"
                                                            "      <Item Name=\"X\" Value=\"1\"/>\n"
                                                            "    </ItemGrp>\n"
                                                            "    <More>\n"
                                                            "    </More>\n"
                                                            "    </ItemGrp>\n"));
}

TEST_F(KELAfrPrefDumpWriterTest, ChooserValuesLoseTheFirstOccurrenceOfTheMachinesFolders) {
  SetVariable("ADL_ODT_TMP", "/tmp/odt");
  SetVariable("KELTemp", "/scratch");
  struct Case {
    const char *controlType, *value, *dumped;
  };
  // One occurrence of each folder goes: "/tmp/odt/a/tmp/odt" keeps its second "/tmp/odt", while
  // "/scratch/tmp/odt/x" loses "/scratch" and then "/tmp/odt", which leaves "/x".
  const Case cases[] = {
      {"FileChooser", "/tmp/odt/in/f.txt", "/in/f.txt"},
      {"FolderChooser", "/tmp/odt/a/tmp/odt", "/a/tmp/odt"},
      // The folders go in order: "KELTemp" first, then "ADL_ODT_TMP".
      {"FileChooser", "/scratch/tmp/odt/x", "/x"},
      {"FileChooser", "/home/f.txt", "/home/f.txt"},
      // Other control types keep their values as they are.
      {"Editor", "/tmp/odt/in/f.txt", "/tmp/odt/in/f.txt"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(kShortForm.ItemsText({Item("F", c.value, c.controlType)}),
              KELString::Format("      <Item Name=\"F\" Value=\"%s\"/>\n", c.dumped))
        << c.controlType << " " << c.value;
}

TEST_F(KELAfrPrefDumpWriterTest, EmptyFolderVariablesRemoveNothing) {
  SetVariable("ADL_ODT_TMP", "");
  // Covers both ways of having no folder, as "ADL_ODT_TMP" is set but empty and the other
  // variables are cleared by SetUp. The direct call leaves the control type out of it.
  EXPECT_EQ(KELAfrPrefDumpWriter::WithoutMachineFolders("/in/f.txt"), KELString("/in/f.txt"));
}

TEST_F(KELAfrPrefDumpWriterTest, TheFileIsWrittenWholeAndClosedWithOrWithoutAPage) {
  KELTempDir folder;
  KELString path((folder.Path() / "dump.xml").string());
  // Taken once the folder exists, so that a later difference can only come from a descriptor
  // WriteFile left open.
  int before = OpenFileCount();

  ASSERT_EQ(kShortForm.WriteFile(
                path, [] { return std::vector<KELAfrPrefDumpPage>{FixturePage()}; }, KELAfrPrefDumpForm::Checkpoint),
            S_OK);
  EXPECT_EQ(OpenFileCount(), before);
  EXPECT_EQ(folder.Read("dump.xml"), kShortForm.DumpText({FixturePage()}, KELAfrPrefDumpForm::Checkpoint).Str());

  // No page found: a dump without a page, still a complete file.
  ASSERT_EQ(kShortForm.WriteFile(
                path, [] { return std::vector<KELAfrPrefDumpPage>{}; }, KELAfrPrefDumpForm::Checkpoint),
            S_OK);
  EXPECT_EQ(OpenFileCount(), before);
  // The same path is written twice and this dump is much shorter than the first, so the exact
  // comparison also shows that nothing of the old content remains behind it.
  EXPECT_EQ(folder.Read("dump.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<MePrefODTChecker Version=\"1.0\">\n"
                                     "</MePrefODTChecker>\n");
}

TEST_F(KELAfrPrefDumpWriterTest, AFileThatCannotBeOpenedFailsBeforeThePageIsLookedFor) {
  KELTempDir folder;
  bool asked = false;
  KELString path((folder.Path() / "missing/folder/dump.xml").string());
  // The parent folders do not exist and WriteFile does not create them, so opening fails. The flag
  // shows that the page source is not called for a file that could not be written.
  EXPECT_EQ(kShortForm.WriteFile(
                path,
                [&asked] {
                  asked = true;
                  return std::vector<KELAfrPrefDumpPage>{};
                },
                KELAfrPrefDumpForm::Command),
            E_FAIL);
  EXPECT_FALSE(asked);
  EXPECT_FALSE(std::filesystem::exists(path.Str()));
}

TEST_F(KELAfrPrefDumpWriterTest, WithoutAReadingTheFormFollowsTheFeatureSwitchAtEachItem) {
  // Built before either switch value is set, so a form fixed at construction could not pass both
  // halves.
  KELAfrPrefDumpWriter writer;
  KELAfrPrefDumpNode combo = Item("A", "1", "Combo", "Title");
  {
    // The block ends this override before the next one begins; the same writer then changes from
    // the short to the detailed form.
    KELScopedFeatureSwitches off{{"MEPref_ODT_Checker", 0}};
    EXPECT_EQ(writer.ItemsText({combo}), KELString("      <Item Name=\"A\" Value=\"1\"/>\n"));
  }
  KELScopedFeatureSwitches on{{"MEPref_ODT_Checker", 1}};
  EXPECT_EQ(writer.ItemsText({Item("A", "1", "Spinner", "Title")}),
            KELString("      <Item Name=\"A\" Value=\"1\" Title=\"Title\" Sensitivity=\"1\" Visibility=\"1\"/>\n"));
}
