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
