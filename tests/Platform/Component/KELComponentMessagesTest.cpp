//===- KELComponentMessagesTest.cpp - Component files in the user's language -===//
#include "KELCAfrComponentServices.h"
#include "KELCatalogPath.h"
#include "KELComponentTestModels.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

namespace {
using Services = KELCAfrComponentServices;

// A window-like form whose title, a section's title and display texts name
// messages; titled sections below a node with a resource file.
const char *kPageFile = R"(<?xml version="1.0"?>
<CAfrComponents>
  <Class Name="Shown">
    <Component Class="KELCAfrForm" Name="Frame">
      <Property Name="Title" Msg="Texts.Frame.Title" Value="Frame"/>
      <Component Class="KELCAfrComponent" Name="Named" Model="KELTestSection">
        <Property Name="Title" Msg="Texts.Named.Title" Value="Named in the file"/>
      </Component>
      <Component Class="KELCAfrComponent" Name="EnglishOnly" Model="KELTestSection">
        <Property Name="Title" Msg="Texts.EnglishOnly.Title" Value="File text"/>
      </Component>
      <Component Class="KELCAfrComponent" Name="Nowhere" Model="KELTestSection">
        <Property Name="Title" Msg="Texts.Nowhere.Title" Value="File text"/>
      </Component>
      <Component Class="KELCAfrComponent" Name="Bare" Model="KELTestSection">
        <Property Name="Title" Msg="Texts.Bare.Title"/>
      </Component>
      <Component Class="KELCAfrComponent" Name="Page" Model="KELTestTitledSection">
        <Property Name="Resource" Value="PageTexts"/>
        <Property Name="Title" Value="Page in the file"/>
        <Component Class="KELCAfrComponent" Name="Item" Model="KELTestTitledSection">
          <Property Name="Title" Value="Item in the file"/>
        </Component>
        <Component Class="KELCAfrComponent" Name="Untranslated" Model="KELTestTitledSection">
          <Property Name="Title" Value="Untranslated in the file"/>
        </Component>
        <Component Class="KELCAfrComponent" Name="Untitled" Model="KELTestTitledSection">
          <Property Name="Title" Value="Untitled in the file"/>
        </Component>
        <Component Class="KELCAfrComponent" Name="Plain" Model="KELTestSection">
          <Property Name="Title" Value="Plain in the file"/>
        </Component>
      </Component>
    </Component>
  </Class>
</CAfrComponents>
)";

// Each test writes its own component folder and message catalogs below one temporary directory,
// and Make then builds the same form under a chosen language. The catalogs differ in what they
// leave out, and those gaps are what drive the fallbacks the tests check.
class KELComponentMessages : public testing::Test {
protected:
  void SetUp() override {
    KELRegisterTestModels();
    // Component files and catalogs lie in sibling folders, so a component name is not looked up
    // among the catalogs.
    Services::SetComponentDirectories({KELString((_dir.Path() / "components").string())});
    _dir.Write("components/Page.xml", kPageFile);
    // Only English has all three keys. French lacks EnglishOnly, and there is no German file of
    // this name, so German falls back for every title taken from it. No language has keys for
    // Nowhere or Bare.
    _dir.Write("msgcatalog/English/Texts.KELNls",
               "Frame.Title = \"Preferences\";\nNamed.Title = \"Named\";\nEnglishOnly.Title = \"English only\";\n");
    // The literal is split after the escape because a hexadecimal escape takes in every hex digit
    // that follows: the letter f would otherwise become part of the byte.
    _dir.Write("msgcatalog/French/Texts.KELNls", "Frame.Title = \"Pr\xC3\xA9"
                                                 "f\xC3\xA9rences\";\nNamed.Title = \"Nomm\xC3\xA9\";\n");
    // The keys are the names of components, not chains of names. Untitled has no key in any
    // language, so it shows what happens when the catalogs know nothing of a node.
    _dir.Write("msgcatalog/English/PageTexts.KELNls",
               "Page.Title = \"Page\";\nItem.Title = \"Item\";\nUntranslated.Title = \"Untranslated\";\n");
    // German lacks Untranslated and French has no file of this name at all, which gives one
    // fallback for a single key and one for a whole catalog.
    _dir.Write("msgcatalog/German/PageTexts.KELNls", "Page.Title = \"Seite\";\nItem.Title = \"Eintrag\";\n");
  }
  // The services and the catalog settings are static and outlive the fixture. Without this the
  // next test would still see this directory, its parsed files, its language and the instance.
  void TearDown() override {
    Services::KELCAfrDeleteComponent("PageComID");
    Services::SetComponentDirectories({});
    Services::ForgetParsedFiles();
    KELCatalogPath::ForgetConfiguration();
  }

  // Builds the page in one language and returns it, or null on failure, with what was printed left
  // in _printed for the assertion messages. The earlier instance is deleted first because instance
  // names are unique, and the language is set before building so that the titles are looked up in
  // it.
  KELSmartPtr<KELICAfrComponent> Make(const char *language) {
    Services::KELCAfrDeleteComponent("PageComID");
    KELCatalogPath::Configure(KELString((_dir.Path() / "msgcatalog").string()), language);
    KELICAfrComponent *made = nullptr;
    testing::internal::CaptureStdout();
    Services::KELCAfrInstantiateComponent("Page.xml", "Shown", "PageComID", &made);
    _printed = testing::internal::GetCapturedStdout();
    // Takes over the reference handed out through the pointer, so it is released when the caller
    // lets go; a null stays null.
    return KELSmartPtr<KELICAfrComponent>::Adopt(made);
  }

  static std::string TitleAt(const KELSmartPtr<KELICAfrComponent> &root, std::initializer_list<const char *> chain) {
    KELSmartPtr<KELICAfrComponent> at = root;
    for (const char *name : chain)
      at = at ? at->FindChild(name) : at;
    return at && at->GetModel() ? at->GetModel()->GetTitle().ConvertToUTF8() : "<none>";
  }

  // Reads the title as a property of the component itself, where TitleAt reads it from the model.
  // The form in the page file has its title written without a model, so it can only be checked
  // this way.
  static std::string OwnTitle(const KELSmartPtr<KELICAfrComponent> &component) {
    KELSYPValue title;
    return component && SUCCEEDED(component->GetProperty("Title", title)) ? title.ToText().ConvertToUTF8() : "<none>";
  }

  KELTempDir _dir;
  std::string _printed;
};
} // namespace

// A property naming a message shows it in the language, else in English,
// else the file's value, else the component's name.
TEST_F(KELComponentMessages, APropertyNamingAMessageShowsItInTheLanguageThenEnglishThenTheValueThenTheName) {
  // One row per language. French finds two of the three keys and falls back to English for the
  // third; German has no such catalog and gives the English texts throughout.
  struct Case {
    const char *language, *frame, *named, *englishOnly;
  } cases[] = {
      {"French",
       "Pr\xC3\xA9"
       "f\xC3\xA9rences",
       "Nomm\xC3\xA9", "English only"},
      {"English", "Preferences", "Named", "English only"},
      {"German", "Preferences", "Named", "English only"},
  };
  for (const Case &c : cases) {
    // The parsed page is not forgotten between rounds, so a language change must show in a form
    // made from the same parsed file.
    KELSmartPtr<KELICAfrComponent> frame = Make(c.language);
    ASSERT_TRUE(frame) << _printed;
    EXPECT_EQ(OwnTitle(frame), c.frame) << c.language << ": a component's own property";
    EXPECT_EQ(TitleAt(frame, {"Named"}), c.named) << c.language << ": a model's property";
    EXPECT_EQ(TitleAt(frame, {"EnglishOnly"}), c.englishOnly) << c.language;
    // No catalog has this key, so the value written beside the message is shown whatever the
    // language.
    EXPECT_EQ(TitleAt(frame, {"Nowhere"}), "File text") << c.language;
    EXPECT_EQ(TitleAt(frame, {"Bare"}), "Bare") << c.language << ": without a value, the name";
  }
}

// Titled nodes take "<name>.Title" of the nearest resource file above; nodes
// that do not take titles from catalogs keep the file's.
TEST_F(KELComponentMessages, TitledNodesTakeTheirTitlesFromTheNearestResourceFile) {
  // German translates two of the three keys, so its last column is the English text. French has no
  // catalog of this name and shows the same as English.
  struct Case {
    const char *language, *page, *item, *untranslated;
  } cases[] = {
      {"German", "Seite", "Eintrag", "Untranslated"},
      {"French", "Page", "Item", "Untranslated"},
      {"English", "Page", "Item", "Untranslated"},
  };
  for (const Case &c : cases) {
    KELSmartPtr<KELICAfrComponent> frame = Make(c.language);
    ASSERT_TRUE(frame) << _printed;
    EXPECT_EQ(TitleAt(frame, {"Page"}), c.page) << c.language;
    EXPECT_EQ(TitleAt(frame, {"Page", "Item"}), c.item) << c.language << ": the page's resource file serves its items";
    EXPECT_EQ(TitleAt(frame, {"Page", "Untranslated"}), c.untranslated) << c.language;
    // The key is in no catalog, so the title set in the file remains even though the resource file
    // above applies to this node.
    EXPECT_EQ(TitleAt(frame, {"Page", "Untitled"}), "Untitled in the file") << c.language;
    // This node has the plain section model and not the titled one, so the resource file above it
    // does not touch its title.
    EXPECT_EQ(TitleAt(frame, {"Page", "Plain"}), "Plain in the file") << c.language;
  }
}

TEST_F(KELComponentMessages, AMessageNotWrittenCatalogDotKeyIsRefusedWithFileAndLine) {
  // Each row breaks the message name in another way: empty, without a key, with a path in the
  // catalog name, with a blank in the key, with an empty part in the key. The last row has neither
  // a value nor a message.
  struct Case {
    const char *property;
    const char *phrase;
  } cases[] = {
      {"<Property Name=\"Title\" Msg=\"\"/>", "the catalog name"},
      {"<Property Name=\"Title\" Msg=\"Texts\"/>", "the key after the catalog name is missing"},
      {"<Property Name=\"Title\" Msg=\"../Texts.Frame.Title\"/>", "not a plain name"},
      {"<Property Name=\"Title\" Msg=\"Texts.Frame Title\"/>", "can't be used in a key"},
      {"<Property Name=\"Title\" Msg=\"Texts.Frame..Title\"/>", "bad key format"},
      {"<Property Name=\"Title\"/>", "needs the attribute Value or Msg"},
  };
  for (const Case &c : cases) {
    // Every round writes to the same path, and a file already parsed would be used again, so the
    // round would test the previous text.
    Services::ForgetParsedFiles();
    // The property stands on the fourth line: the root, the class and the component take the three
    // before it. The position checked below depends on this layout.
    _dir.Write(
        "components/Page.xml",
        std::string(
            "<CAfrComponents>\n  <Class Name=\"Shown\">\n    <Component Class=\"KELCAfrForm\" Name=\"F\">\n      ") +
            c.property + "\n    </Component>\n  </Class>\n</CAfrComponents>\n");
    EXPECT_FALSE(Make("English")) << c.property;
    std::string message = Services::GetLastError().Str();
    EXPECT_NE(message.find("Page.xml:4"), std::string::npos) << c.property << ": " << message;
    EXPECT_NE(message.find(c.phrase), std::string::npos) << c.property << ": " << message;
  }
}
