//===- KELAfrCatalogTextsTest.cpp - The texts of one catalog, fetched once ===//
#include "KELAfrCatalogTexts.h"

#include "KELAfrMessageLookup.h"
#include "KELCatalogPath.h"
#include "KELMsgCatalog.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

namespace {
class KELAfrCatalogTextsTest : public ::testing::Test {
protected:
  void SetUp() override {
    _installation.Write("msgcatalog/English/MePreferences.KELNls",
                        "Grid.Min = \"2\";\nGrid.Max = \"9\";\nGrid0.Title = \"Fine\";\nEmpty.Title = \"\";\n"
                        "Grid.Note = \"Note /p1\";\n");
    _installation.Write("msgcatalog/MePreferences.KELRsc", "Grid.Min = \"1\";\nGrid.Max = \"\";\n");
    KELCatalogPath::Configure((_installation.Path() / "msgcatalog").string(), "English");
  }
  void TearDown() override { KELCatalogPath::ForgetConfiguration(); }

  KELTempDir _installation;
};
} // namespace

// Each look-up gives what the one-key look-ups of the catalog give.
TEST_F(KELAfrCatalogTextsTest, GivesWhatTheSingleLookUpsGive) {
  KELAfrCatalogTexts texts("MePreferences");
  const char *const keys[] = {"Grid.Min", "Grid.Max", "Grid0.Title", "Empty.Title", "Grid.Note", "Missing.Title"};
  for (const char *key : keys) {
    EXPECT_EQ(texts.Message(key, "fallback"), KELAfrMessageLookup::Get("MePreferences", key, "fallback")) << key;
    EXPECT_EQ(texts.FindMessage(key), KELAfrMessageLookup::Find("MePreferences", key)) << key;
    EXPECT_EQ(texts.Resource(key), KELAfrMessageLookup::GetResource("MePreferences", key)) << key;
  }
}

// A key given as a name and a suffix finds what the whole key finds, a key
// too long to join on the stack included.
TEST_F(KELAfrCatalogTextsTest, KeysInTwoPartsFindWhatWholeKeysFind) {
  const std::string longName(200, 'L');
  _installation.Write("msgcatalog/English/Long.KELNls", longName + ".Title = \"long message\";\n");
  _installation.Write("msgcatalog/Long.KELRsc", longName + ".Min = \"7\";\n");
  struct Case {
    const char *catalog;
    std::string name;
    const char *suffix;
  } cases[] = {
      {"MePreferences", "Grid", ".Min"},    {"MePreferences", "Grid", ".Max"},  {"MePreferences", "Grid0", ".Title"},
      {"MePreferences", "Empty", ".Title"}, {"MePreferences", "Grid", ".Note"}, {"MePreferences", "Missing", ".Title"},
      {"MePreferences", "Grid.Min", ""},    {"NoSuchCatalog", "Grid", ".Min"},  {"Long", longName, ".Title"},
      {"Long", longName, ".Min"},           {"Long", longName, ".Max"},
  };
  for (const Case &c : cases) {
    KELAfrCatalogTexts texts(c.catalog);
    KELString whole = KELString(c.name) + c.suffix;
    EXPECT_EQ(texts.FindMessageOf(c.name, c.suffix), texts.FindMessage(whole)) << whole;
    EXPECT_EQ(texts.MessageOf(c.name, c.suffix, "fallback"), texts.Message(whole, "fallback")) << whole;
    EXPECT_EQ(texts.ResourceOf(c.name, c.suffix), texts.Resource(whole)) << whole;
    EXPECT_EQ(texts.ResourceOrMessageOf(c.name, c.suffix), texts.ResourceOrMessage(whole)) << whole;
  }
  EXPECT_EQ(KELAfrCatalogTexts("Long").ResourceOrMessageOf(longName, ".Title"), KELString("long message"));
  EXPECT_EQ(KELAfrCatalogTexts("Long").ResourceOf(longName, ".Min"), KELString("7"));
}

// A resource wins over the message; an empty or missing resource gives the
// message, and a key in neither file the default.
TEST_F(KELAfrCatalogTextsTest, ResourceThenMessage) {
  KELAfrCatalogTexts texts("MePreferences");
  EXPECT_EQ(texts.ResourceOrMessage("Grid.Min"), KELString("1"));
  EXPECT_EQ(texts.ResourceOrMessage("Grid.Max"), KELString("9"));
  EXPECT_EQ(texts.ResourceOrMessage("Grid0.Title"), KELString("Fine"));
  EXPECT_EQ(texts.ResourceOrMessage("Grid.Step", KELUnicodeString("Grid")), KELString("Grid"));
  EXPECT_EQ(texts.ResourceOrMessage("Grid.Step"), KELString());
}

// An empty message is a message; a missing catalog has none.
TEST_F(KELAfrCatalogTextsTest, TellsAnEmptyMessageFromAMissingOne) {
  EXPECT_EQ(KELAfrCatalogTexts("MePreferences").FindMessage("Empty.Title"), KELUnicodeString(""));
  EXPECT_FALSE(KELAfrCatalogTexts("MePreferences").FindMessage("Missing.Title"));
  EXPECT_FALSE(KELAfrCatalogTexts("NoSuchCatalog").FindMessage("Grid0.Title"));
  EXPECT_EQ(KELAfrCatalogTexts("NoSuchCatalog").Resource("Grid.Min"), KELString());
}

// Its misses leave the last error of an earlier look-up in place.
TEST_F(KELAfrCatalogTextsTest, MissesLeaveTheLastErrorAsItWas) {
  KELAfrMessageLookup::Get("MePreferences", "Other.Title");
  KELString before = KELMsgCatalog().GetError();
  ASSERT_TRUE(KELAfrMessageLookup::LastLookupFailed("Other.Title"));
  KELAfrCatalogTexts texts("MePreferences");
  EXPECT_FALSE(texts.FindMessage("Missing.Title"));
  EXPECT_EQ(texts.Resource("Missing.Min"), KELString());
  EXPECT_EQ(KELMsgCatalog().GetError(), before);
}
