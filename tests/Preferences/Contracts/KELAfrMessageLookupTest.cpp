//===- KELAfrMessageLookupTest.cpp - Catalog look-ups that tell failure ---===//
#include "KELAfrMessageLookup.h"

#include "KELCatalogPath.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

// Checks how a failed catalog look-up is told from a good one. IsFailureText judges an error text
// for one given key, and Find answers no value on failure but an empty text for an empty message.
// The second test points the catalog path at a temporary folder before its first look-up and
// forgets it at the end, so later tests do not inherit it.
TEST(KELAfrMessageLookup, FailurePhrasesInTheirOrder) {
  struct Case {
    const char *error;
    bool failed;
  };
  // Phrases about the catalog or the key's form count as failures without naming the key.
  const Case cases[] = {
      {"Display.Title not defined in catalog MePreferences", true},
      {"GetCatalogMsg() called with a bad key format", true},
      {"\"/\" can't be used in a key", true},
      {"catalog MePreferences not found", true},
      {"Other.Title not defined", false}, // another key's failure says nothing of this one
      {"", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(KELAfrMessageLookup::IsFailureText(c.error, "Display.Title"), c.failed) << c.error;
}

TEST(KELAfrMessageLookup, FindTellsAMissingKeyFromAnEmptyMessage) {
  KELTempDir installation;
  installation.Write("msgcatalog/English/MePreferences.KELNls", "Display.Title = \"Display\";\nEmpty.Title = \"\";\n");
  KELCatalogPath::Configure((installation.Path() / "msgcatalog").string(), "English");
  EXPECT_EQ(KELAfrMessageLookup::Find("MePreferences", "Display.Title"), KELUnicodeString("Display"));
  EXPECT_EQ(KELAfrMessageLookup::Find("MePreferences", "Empty.Title"), KELUnicodeString(""));
  EXPECT_FALSE(KELAfrMessageLookup::Find("MePreferences", "Missing.Title"));
  EXPECT_FALSE(KELAfrMessageLookup::Find("NoSuchCatalog", "Display.Title"));
  EXPECT_EQ(KELAfrMessageLookup::Get("MePreferences", "Missing.Title", "fallback"), KELUnicodeString("fallback"));
  KELCatalogPath::ForgetConfiguration();
}
