//===- KELSearchIndexEntriesTest.cpp - What pages, groups, sections and items write into the index -===//
#include "KELAfrSearchIndexWriter.h"
#include "KELCAfrPreferenceControl.h"
#include "KELFile.h"
#include "KELModelTestSupport.h"
#include "KELVidWidget.h"

#include <fstream>
#include <sstream>

namespace {
// Index entries go to whichever file handle is announced to KELAfrSearchIndexWriter, not to a
// parameter. Written announces a handle around one call and returns the text that call produced.
class KELSearchIndexEntriesTest : public KELModelTest {
protected:
  /// What `write` puts into an index file open under the announced handle.
  template <typename Write> std::string Written(Write write) {
    // The same path serves every call; opening with "w" starts the file afresh, so a result never
    // contains entries of an earlier call.
    const std::string path = (userFolder.Path() / "Index.txt").string();
    unsigned int handle = 0;
    EXPECT_EQ(KELFile::Open(path, "w", handle), S_OK);
    KELAfrSearchIndexWriter::SetFileHandle(handle);
    write();
    // The handle is withdrawn before it is closed, so the writer is not left with a closed one.
    // The file is closed before it is read back so that its whole text is there.
    KELAfrSearchIndexWriter::SetFileHandle(0);
    KELFile::Close(handle);
    // Binary mode keeps the bytes as written, without line-end translation.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string EntryOf(KELAfrPrefItem &item) {
    return Written([&] { item.WriteSearchIndexEntries(); });
  }
};

TEST_F(KELSearchIndexEntriesTest, APageWritesItsEntryThenItsChildrenDepthFirst) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("Display", "IndexRepo", "IndexTest");
  page->SetTitle("Display Options");
  KELSmartPtr<KELAfrPrefItem> plain = AddItem(*page, "Plain");
  KELSmartPtr<KELAfrPrefItemGroup> group = AddGroup(*page, "IndexRepo");
  group->SetName("LineGroup");
  // This title must not appear in the result: the group has a resource file, and the catalog title
  // "linetype" is written in its place.
  group->SetTitle("Displayed, not indexed");
  KELSmartPtr<KELAfrMorePreferences> section = AddSection(*group, "LineMore");
  KELSmartPtr<KELAfrMorePreferences> nested = AddSection(*section, "Inner");
  // Without a resource file the section falls back on its own title, which keeps its blank as
  // "inner options". The item below it also uses its own title but loses the blank, giving
  // "deepdown".
  nested->SetResourceFile("");
  nested->SetTitle("Inner Options");
  KELSmartPtr<KELAfrPrefItem> deep = AddItem(*nested, "Deep");
  deep->SetResourceFile("");
  deep->SetTitle("Deep Down");
  KELSmartPtr<KELAfrPrefItemGroup> bare = AddGroup(*page, "IndexRepo");
  bare->SetName("NoCatalogTitle");
  bare->SetTitle("Shown Title");

  EXPECT_EQ(Written([&] { page->WriteSearchIndexEntries(); }), "PageName=Display#PageTitle=displayoptions@#@"
                                                               "ItemName=Plain#ItemTitle=showgrid@#@"
                                                               "GroupName=LineGroup#GroupTitle=linetype@#@"
                                                               "GroupName=LineMore#GroupTitle=line type@#@"
                                                               "GroupName=Inner#GroupTitle=inner options@#@"
                                                               "ItemName=Deep#ItemTitle=deepdown@#@"
                                                               "GroupName=NoCatalogTitle#GroupTitle=showntitle@#@")
      << "a group or section with a resource file takes its catalog title (its shown title when the catalog "
         "lacks it); a section keeps its blanks and writes the sections nested in it";
}

TEST_F(KELSearchIndexEntriesTest, AnItemsTitleFollowsItsControlsRepresentation) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("Rules", "IndexRepo", "IndexTest");
  struct Case {
    const char *setting, *type, *title, *entry;
  };
  // A catalog title wins over the shown one, so "Shown Label" still gives "gridspacing". Without
  // one the shown title is used, but a title equal to the setting name, as for "Bare", leaves the
  // entry empty. Radio options are joined with ";:" and missing ones keep their place, so "Gapped"
  // has four options, the second and fourth empty. A radio title that differs from the setting
  // name adds an entry of its own before the options.
  const Case cases[] = {
      {"Spacing", "Spinner", "Spacing", "ItemName=Spacing#ItemTitle=gridspacing@#@"},
      {"Spacing", "Spinner", "Shown Label", "ItemName=Spacing#ItemTitle=gridspacing@#@"},
      {"Bare", "Spinner", "Shown Label", "ItemName=Bare#ItemTitle=shownlabel@#@"},
      {"Bare", "Spinner", "Bare", "ItemName=Bare#ItemTitle=@#@"},
      {"Bounded", "Radio", "Bounded", "ItemName=Bounded#ItemTitle=;:a;:b;:c@#@"},
      {"Open", "Radio", "Open", "ItemName=Open#ItemTitle=;:first;:second@#@"},
      {"Gapped", "Radio", "Gapped", "ItemName=Gapped#ItemTitle=;:zero;:;:two;:@#@"},
      {"Bounded", "Radio", "Choose One",
       "ItemName=Bounded#ItemTitle=chooseone@#@ItemName=Bounded#ItemTitle=;:a;:b;:c@#@"},
      {"Missing", "Spinner", "Missing Setting", "ItemName=Missing#ItemTitle=missingsetting@#@"},
  };
  // Items are kept in the order of the cases, so one index serves both below.
  std::vector<KELSmartPtr<KELAfrPrefItem>> items;
  for (const Case &c : cases) {
    items.push_back(AddItem(*page, c.setting, c.type));
    items.back()->SetTitle(c.title);
  }
  // Expanding comes after all items are added and titled, because the entry depends on the control
  // that expanding builds.
  page->SetExpandFlag(true);
  for (std::size_t i = 0; i < items.size(); ++i)
    EXPECT_EQ(EntryOf(*items[i]), cases[i].entry) << cases[i].setting << " titled " << cases[i].title;
}

TEST_F(KELSearchIndexEntriesTest, ARadioItemWithoutCatalogWritesNothingAndOneWithALostCatalogItsTitle) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("Radios", "IndexRepo", "IndexTest");
  KELSmartPtr<KELAfrPrefItem> uncatalogued = AddItem(*page, "Bounded", "Radio");
  KELSmartPtr<KELAfrPrefItem> lost = AddItem(*page, "Lost", "Radio");
  page->SetExpandFlag(true);
  ASSERT_NE(uncatalogued->GetControl(), nullptr);
  ASSERT_EQ(uncatalogued->GetControl()->GetRepresentationType(), "Radio");
  // The resource file is taken away after expansion, so the control already exists as a radio and
  // only the source of the texts changes.
  uncatalogued->SetResourceFile("");
  EXPECT_EQ(EntryOf(*uncatalogued), "ItemName=Bounded#ItemTitle=bounded@#@ItemName=Bounded#ItemTitle=;:a;:b;:c@#@")
      << "an item without a catalog of its own takes its options from its page's, as its control does";
  // With the page's catalog gone too, there is nowhere to take options from, and even the title
  // entry is dropped.
  page->SetResourceFile("");
  EXPECT_EQ(EntryOf(*uncatalogued), "");
  // A catalog that is named but cannot be found is a different case from none at all: the title is
  // still written, without options.
  lost->SetResourceFile("NoSuchCatalog");
  lost->SetTitle("Lost Choices");
  ASSERT_NE(lost->GetControl(), nullptr);
  EXPECT_EQ(EntryOf(*lost), "ItemName=Lost#ItemTitle=lostchoices@#@");
}

TEST_F(KELSearchIndexEntriesTest, ACustomControlIsIndexedByTheTextsItsViewShows) {
  KELSmartPtr<KELCAfrPreferencePage> page = MakePage("Custom", "IndexRepo", "IndexTest");
  KELSmartPtr<KELAfrPrefItem> custom = AddItem(*page, "Spacing");
  page->SetExpandFlag(true);
  ASSERT_NE(custom->GetModelView(), nullptr);
  // The item is first expanded as a spinner to obtain a view, then turned into a custom control
  // and its view emptied, so that the widgets added below supply all the texts.
  custom->SetControlType("CustomControl");
  custom->GetModelView()->RemoveAllChildren();
  // The frame has no text and adds nothing to the list, not even an empty part, but its child is
  // still visited, ahead of the frame's sibling.
  auto frame = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget(custom->GetModelView(), "Frame"));
  auto first = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget(frame.Get(), "First"));
  first->SetText("Tweak Me");
  auto second = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget(custom->GetModelView(), "Second"));
  second->SetText("Twice");
  EXPECT_EQ(custom->CollectViewTexts(), KELUnicodeString(";:Tweak Me;:Twice"));
  // The collected texts keep their case and blanks; these are removed when the entry is written,
  // so "Tweak Me" becomes "tweakme" behind the "custom_control:" prefix.
  EXPECT_EQ(EntryOf(*custom),
            "ItemName=Spacing#ItemTitle=gridspacing@#@ItemName=Spacing#ItemTitle=custom_control:;:tweakme;:twice@#@")
      << "the label shown beside the custom view comes first";
}
} // namespace
