//===- KELCatalogFileTest.cpp - Reading catalog files ---------------------===//
#include "KELCatalogFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Checks the catalog parser on texts held in memory: which entries it keeps, how it reports and
// recovers from malformed ones, which keys are legal and how parameters are put into a text. Parse
// gives a catalog whose Find, Keys and Problems the tests compare with tables of cases. This
// helper turns Find's null pointer into a visible "<missing>", so an absent key can't be taken for
// an empty text, and it returns a copy that outlives a temporary catalog.
std::string TextOf(const KELCatalogFile &catalog, const std::string &key) {
  const std::string *text = catalog.Find(key);
  return text ? *text : "<missing>";
}
} // namespace

TEST(KELCatalogFile, ReadsEntriesCommentsAndEscapes) {
  // Starts with a UTF-8 byte order mark, which must not become part of the first key. The literals
  // are broken after A9 because the following "f" would be read as another hex digit. Entries may
  // share a line, and a text may start on the line after its equal sign.
  KELCatalogFile catalog = KELCatalogFile::Parse("\xEF\xBB\xBF// Texts of the window\n"
                                                 "Window.Title = \"Pr\xC3\xA9"
                                                 "f\xC3\xA9rences\";\n"
                                                 "/* a block\n   comment */ Quote.Text=\"say \\\"hi\\\"\";\n"
                                                 "Path.Text =\n   \"C:\\\\temp\\\\file\" ;\n"
                                                 "Lines.Text = \"one\\ntwo\"; Same.Line = \"x // not a comment\";\n"
                                                 "Other.Escape = \"a\\tb\\\\\";\n"
                                                 "Empty.Text = \"\";\n",
                                                 "MePreferences.KELNls");
  // Problems()[1] is evaluated only when the check fails, and then the list has a first element.
  EXPECT_TRUE(catalog.Problems().IsEmpty()) << catalog.Problems()[1];
  // Keys come back in the order of the file.
  EXPECT_EQ(catalog.Keys(), (std::vector<std::string>{"Window.Title", "Quote.Text", "Path.Text", "Lines.Text",
                                                      "Same.Line", "Other.Escape", "Empty.Text"}));
  EXPECT_EQ(TextOf(catalog, "Window.Title"), "Pr\xC3\xA9"
                                             "f\xC3\xA9rences");
  EXPECT_EQ(TextOf(catalog, "Quote.Text"), "say \"hi\"");
  EXPECT_EQ(TextOf(catalog, "Path.Text"), "C:\\temp\\file");
  EXPECT_EQ(TextOf(catalog, "Lines.Text"), "one\ntwo");
  EXPECT_EQ(TextOf(catalog, "Same.Line"), "x // not a comment");
  // In the file the text is a\tb\\: the unknown \t keeps its backslash, while the double backslash
  // becomes a single one.
  EXPECT_EQ(TextOf(catalog, "Other.Escape"), "a\\tb\\") << "an unknown escape stays as written";
  EXPECT_EQ(TextOf(catalog, "Empty.Text"), "");
  EXPECT_EQ(catalog.Find("window.title"), nullptr) << "keys are compared exactly";
}

TEST(KELCatalogFile, MalformedEntriesAreReportedAndTheOthersKept) {
  struct Case {
    const char *name;
    const char *text;
    std::vector<std::string> keys;
    const char *problem; // "file:line: ..." prefix and a part of the wording
    const char *wording;
  } cases[] = {
      {"missing semicolon", "A = \"a\";\nB = \"b\"\nC = \"c\";\n", {"A", "C"}, "F.KELNls:3:", "\";\" is expected"},
      {"missing equal sign", "A = \"a\";\nB \"b\";\nC = \"c\";\n", {"A", "C"}, "F.KELNls:2:", "\"=\" is expected"},
      {"missing text", "A = \"a\";\nB = ;\nC = \"c\";\n", {"A", "C"}, "F.KELNls:2:", "double quotes"},
      {"text not closed on its line",
       "A = \"a\";\nB = \"b;\nC = \"c\";\n",
       {"A", "C"},
       "F.KELNls:2:",
       "not closed on its line"},
      {"entry cut short before the next line",
       "A = \"a\";\nB =\nC = \"c\";\n",
       {"A", "C"},
       "F.KELNls:3:",
       "double quotes"},
      {"bad character in a key",
       "A = \"a\";\nB/C = \"b\";\nD = \"d\";\n",
       {"A", "D"},
       "F.KELNls:2:",
       "can't be used in a key"},
      {"bad key format", "A = \"a\";\n.B = \"b\";\nD = \"d\";\n", {"A", "D"}, "F.KELNls:2:", "bad key format"},
      {"text without key", "A = \"a\";\n= \"b\";\nD = \"d\";\n", {"A", "D"}, "F.KELNls:2:", "a key is expected"},
      {"duplicate key keeps the first",
       "A = \"first\";\nB = \"b\";\nA = \"second\";\n",
       {"A", "B"},
       "F.KELNls:3:",
       "already defined at line 1"},
      {"text open at the end", "A = \"a\";\nB = \"b", {"A"}, "F.KELNls:2:", "end of the file"},
      {"comment never closed", "A = \"a\";\n/* B = \"b\";\n", {"A"}, "F.KELNls:2:", "never closed"},
  };
  for (const Case &c : cases) {
    KELCatalogFile catalog = KELCatalogFile::Parse(c.text, "F.KELNls");
    EXPECT_EQ(catalog.Keys(), c.keys) << c.name;
    // Stops the test when no problem was reported, since the next line reads the first one.
    ASSERT_GE(catalog.Problems().Size(), 1) << c.name;
    const KELString &problem = catalog.Problems()[1];
    EXPECT_TRUE(problem.StartsWith(c.problem)) << c.name << ": " << problem;
    EXPECT_TRUE(problem.Contains(c.wording)) << c.name << ": " << problem;
  }
  // The repeated key is reported, and its second text must not replace the first.
  EXPECT_EQ(TextOf(KELCatalogFile::Parse("A = \"first\";\nA = \"second\";\n", "F"), "A"), "first");
}

TEST(KELCatalogFile, KeyProblemsNameTheirKind) {
  // An empty part gives the format problem: an empty key, a dot at either end or two dots in a
  // row. A forbidden character gives the other wording. Bytes above 127, as in "Café", are
  // allowed.
  struct Case {
    const char *key;
    const char *phrase; // nullptr: a good key
  } cases[] = {
      {"Page.Title", nullptr},
      {"Option_3-x.Title", nullptr},
      {"Caf\xC3\xA9.Title", nullptr},
      {"", "GetCatalogMsg() called with a bad key format"},
      {".Title", "GetCatalogMsg() called with a bad key format"},
      {"Page.", "GetCatalogMsg() called with a bad key format"},
      {"Page..Title", "GetCatalogMsg() called with a bad key format"},
      {"Page Title", "can't be used in a key"},
      {"Page=Title", "can't be used in a key"},
      {"Page\"Title", "can't be used in a key"},
      {"Page;Title", "can't be used in a key"},
      {"Page/Title", "can't be used in a key"},
      {"Page\nTitle", "can't be used in a key"},
  };
  for (const Case &c : cases) {
    std::string problem = KELCatalogFile::KeyProblem(c.key);
    // A good key is answered with an empty text.
    if (!c.phrase)
      EXPECT_EQ(problem, "") << c.key;
    else
      EXPECT_NE(problem.find(c.phrase), std::string::npos) << c.key << ": " << problem;
  }
}

// The parser checks keys in its own pass; it keeps exactly the keys that
// KeyProblem accepts, for every byte anywhere in a key (bytes that end a key
// cut it before they are looked at, so they are left out).
TEST(KELCatalogFile, ParsingKeepsExactlyTheKeysKeyProblemAccepts) {
  // Dots are tried by hand, as their place decides whether a key is good. The loop then puts each
  // byte at the start, in the middle and at the end: 255 bytes less the 9 skipped make 246, times
  // 3 is 738 keys, plus these 8.
  std::vector<std::string> keys = {"A", "A.B", "A..B", ".A", "A.", "A.B.C", "..", "."};
  for (int byte = 1; byte < 256; ++byte) {
    char c = static_cast<char>(byte);
    if (std::string(" \t\r\n\f\v=\";").find(c) != std::string::npos)
      continue;
    for (std::string key : {std::string(1, c) + "Key", "Ke" + std::string(1, c) + "y", "Key" + std::string(1, c)})
      keys.push_back(key);
  }
  for (const std::string &key : keys) {
    KELCatalogFile catalog = KELCatalogFile::Parse(key + " = \"text\";\n", "F.KELNls");
    bool accepted = KELCatalogFile::KeyProblem(key).empty();
    // Found and reported must exclude each other: an accepted key leaves no problem, and a refused
    // one is not dropped silently.
    EXPECT_EQ(catalog.Find(key) != nullptr, accepted) << "key \"" << key << "\"";
    EXPECT_EQ(catalog.Problems().IsEmpty(), accepted) << "key \"" << key << "\"";
  }
}

TEST(KELCatalogFile, ParametersAreSubstitutedOnceAndOnlyWhenGiven) {
  // A parameter is /p and one digit from 1 to 9, so "/p10" is /p1 followed by a 0 and gives "x0".
  // A number with no value given stays as written. Inserted text isn't scanned again: when the
  // first value is "/p2", it stays "/p2" although a second value exists.
  struct Case {
    const char *text;
    std::vector<std::string_view> params;
    const char *expected;
  } cases[] = {
      {"Open /p1 in /p2", {"a.xml", "Main"}, "Open a.xml in Main"},
      {"/p2 before /p1, /p1 again", {"one", "two"}, "two before one, one again"},
      {"Open /p1 in /p2", {"/p2", "B"}, "Open /p2 in B"},
      {"Only /p1 and /p3", {"x"}, "Only x and /p3"},
      {"No /p0, /p10 and /p", {"x"}, "No /p0, x0 and /p"},
      {"/p9", {"1", "2", "3", "4", "5", "6", "7", "8", "nine"}, "nine"},
      {"Nothing /p1", {}, "Nothing /p1"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(KELCatalogFile::SubstituteParameters(c.text, c.params), c.expected) << c.text;
}
