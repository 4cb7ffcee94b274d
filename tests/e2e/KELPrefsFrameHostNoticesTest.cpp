//===- KELPrefsFrameHostNoticesTest.cpp - The host's languages, tree paths and log -===//
#include "KELPrefsFrameFolderListing.h"
#include "KELPrefsFrameLanguages.h"
#include "KELPrefsFrameLog.h"
#include "KELPrefsFrameNotices.h"
#include "KELPrefsFrameStderrCapture.h"
#include "KELPrefsFrameTreePath.h"
#include "KELPrefsFrameWindowTexts.h"

#include "KELCAfrComponent.h"
#include "KELCatalogFile.h"
#include "KELCatalogPath.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {
// A file that cannot be opened reads as an empty text, so a check of its content fails with a
// message instead of the helper stopping the test.
std::string Read(const std::filesystem::path &file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Joined(const std::vector<std::string> &names) {
  std::string joined;
  for (const std::string &name : names)
    joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}
} // namespace

TEST(KELPrefsFrameLanguages, TheLanguagesAreTheFoldersHoldingMessageCatalogsOfEveryCatalogFolder) {
  KELTempDir dir;
  dir.Write("a/French/X.KELNls", "X.Title = \"x\";\n");
  dir.Write("a/Resources/X.KELRsc", "X.Icon = \"i\";\n");
  dir.Write("a/Empty/notes.txt", "");
  dir.Write("b/German/Y.KELNls", "");
  dir.Write("b/French/Y.KELNls", "");
  // The folders are separated by semicolons; the one in the middle does not exist and must be
  // passed over without hiding the one after it.
  std::string folders =
      (dir.Path() / "a").string() + ";" + (dir.Path() / "missing").string() + ";" + (dir.Path() / "b").string();
  EXPECT_EQ(Joined(KELPrefsFrameLanguages::Held(folders)), "French, German");
  // An empty answer means there is nothing to tell the user; that holds for a language found and,
  // next, for no language asked for.
  EXPECT_EQ(KELPrefsFrameLanguages::Check("German", folders), "");
  EXPECT_EQ(KELPrefsFrameLanguages::Check("", folders), "");
  EXPECT_EQ(
      KELPrefsFrameLanguages::Check("Resources", folders),
      "no catalog is in the language \"Resources\" (the catalogs hold French, German); its texts are shown in English");
  EXPECT_EQ(KELPrefsFrameLanguages::Check("French", (dir.Path() / "missing").string()),
            "no catalog is in the language \"French\" (the catalogs hold no language folder); its texts are shown in "
            "English");
}

TEST(KELPrefsFrameTreePath, APathNamesANodeFromATreesRootDownCaseIgnored) {
  KELString error;
  KELSmartPtr<KELCAfrComponent> window = KELCAfrComponent::CreateOfClass("KELCAfrForm", error);
  ASSERT_TRUE(window) << error.Str();
  // CreateChild hands out a reference through each of these pointers, and the test releases them
  // at the end.
  KELICAfrComponent *form = nullptr, *root = nullptr, *general = nullptr, *display = nullptr, *other = nullptr;
  ASSERT_EQ(window->CreateChild("KELCAfrForm", "TreeFrom", nullptr, &form), S_OK);
  ASSERT_EQ(form->CreateChild("KELCAfrTree", "MainPreferences", nullptr, &root), S_OK);
  ASSERT_EQ(root->CreateChild("KELCAfrTree", "General", nullptr, &general), S_OK);
  ASSERT_EQ(general->CreateChild("KELCAfrTree", "Display", nullptr, &display), S_OK);
  // A child that exists below a tree node but is a form, so a search by name alone would wrongly
  // find it.
  ASSERT_EQ(root->CreateChild("KELCAfrForm", "NotANode", nullptr, &other), S_OK);
  // A path has to start at a tree's root and name each level: "General" lacks the root and
  // "MainPreferences\Display" leaves out General. Both kinds of slash separate levels. TreeFrom is
  // refused because it is the form that holds the tree, not a node.
  struct Case {
    const char *path;
    bool found;
  } cases[] = {
      {"MainPreferences", true},
      {"MainPreferences\\General", true},
      {"mainpreferences/general/DISPLAY", true},
      {"MainPreferences\\Display", false},
      {"General", false},
      {"MainPreferences\\NotANode", false},
      {"MainPreferences\\General\\Nowhere", false},
      {"", false},
      {"TreeFrom", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(KELPrefsFrameTreePath::IsInTrees(*window, c.path), c.found) << c.path;
  for (KELICAfrComponent *made : {form, root, general, display, other})
    made->Release();
}

TEST(KELPrefsFrameLog, LinesGoToTheLogAndVerboseAlsoToTheHostsStandardErrorNotToTheWindowsMessages) {
  KELTempDir dir;
  std::string error;
  // The order of the captures matters. This one stands for the host's standard error and is in
  // place when the log opens; the window's capture starts only afterwards. A verbose line must
  // reach this outer one and leave the inner one empty.
  testing::internal::CaptureStderr();
  ASSERT_TRUE(KELPrefsFrameLog::Open((dir.Path() / "state").string(), true, error)) << error;
  std::string captured;
  {
    // The inner capture ends with this block, before the outer one is read.
    KELPrefsFrameStderrCapture windowMessages;
    KELPrefsFrameLog::Write("the component \"L\" is disabled and takes no event");
    captured = windowMessages.Finish();
  }
  std::string printed = testing::internal::GetCapturedStderr();
  KELPrefsFrameLog::Close();
  EXPECT_EQ(captured, "") << "the window's message bar gets nothing of the log";
  EXPECT_NE(printed.find("prefs-frame: the component \"L\" is disabled and takes no event\n"), std::string::npos)
      << printed;
  std::string logged = Read(dir.Path() / "state" / "prefs-frame.log");
  // The file's line has another beginning than the printed one: the text follows a "Z" and a
  // space, not "prefs-frame: ".
  EXPECT_NE(logged.find("Z the component \"L\" is disabled and takes no event\n"), std::string::npos) << logged;

  testing::internal::CaptureStderr();
  // The same log is opened a second time, now not verbose, so the only place left for the line is
  // the file.
  ASSERT_TRUE(KELPrefsFrameLog::Open((dir.Path() / "state").string(), false, error)) << error;
  KELPrefsFrameLog::Write("quiet line");
  KELPrefsFrameLog::Close();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "without --verbose the log only goes to its file";
  EXPECT_NE(Read(dir.Path() / "state" / "prefs-frame.log").find("quiet line"), std::string::npos)
      << "the log is appended to";
}

TEST(KELPrefsFrameLog, AnOversizedLogIsSetAsideWhenOpenedAndAFolderThatCannotBeMadeIsTold) {
  KELTempDir dir;
  // 5 * 1024 * 1024 is 5,242,880 bytes, a size at which opening already sets the log aside.
  dir.Write("state/prefs-frame.log", std::string(5 * 1024 * 1024, 'x'));
  std::string error;
  ASSERT_TRUE(KELPrefsFrameLog::Open((dir.Path() / "state").string(), false, error)) << error;
  KELPrefsFrameLog::Write("fresh");
  KELPrefsFrameLog::Close();
  // The old log is kept whole under the name ending in .1, and the new one holds just the short
  // line written since.
  EXPECT_EQ(std::filesystem::file_size(dir.Path() / "state" / "prefs-frame.log.1"), 5u * 1024 * 1024);
  EXPECT_LT(std::filesystem::file_size(dir.Path() / "state" / "prefs-frame.log"), 100u);

  // A plain file of that name keeps the folder from being made whatever rights the test runs with,
  // so this fails for the superuser too.
  dir.Write("blocked", "a file where the folder should be");
  EXPECT_FALSE(KELPrefsFrameLog::Open((dir.Path() / "blocked").string(), false, error));
  EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
  // Writing after a failed Open() must simply return; the check is that the test gets past this
  // line.
  KELPrefsFrameLog::Write("no log: nothing breaks");
}

// A folder the chooser cannot list is told in the user's language; a text
// the language's catalog lacks is the English one.
TEST(KELPrefsFrameWindowTexts, TheChoosersRefusalsAreToldInTheUserInterfaceLanguage) {
  KELTempDir dir;
  // The catalog holds two texts only, so that others have to fall back to English. In a text, /p1
  // marks the place where the folder's path is put.
  dir.Write(
      "msgcatalog/French/MePreferences.KELNls",
      "Chooser.Missing = \"Le dossier \xC2\xAB /p1 \xC2\xBB n'existe pas.\";\nWindow.Button.Apply = \"Appliquer\";\n");
  // This setting outlives the call and steers the texts of later listings, so it is taken back at
  // the end of the test; other tests expect the English messages.
  KELCatalogPath::Configure(KELString((dir.Path() / "msgcatalog").string()), "French");
  nlohmann::json out;
  std::string error;
  std::string missing = (dir.Path() / "nowhere").string();
  EXPECT_EQ(KELPrefsFrameFolderListing::List(missing, false, out, error), KELPrefsFrameFolderListing::Fault::Missing);
  EXPECT_EQ(error, "Le dossier \xC2\xAB " + missing + " \xC2\xBB n'existe pas.");
  EXPECT_EQ(KELPrefsFrameFolderListing::List("relative", false, out, error),
            KELPrefsFrameFolderListing::Fault::BadPath);
  // The French catalog has no text for this refusal, so the English one is told although French is
  // set.
  EXPECT_EQ(error, "The folder \"relative\" is not an absolute path.");
  nlohmann::json texts = KELPrefsFrameWindowTexts::All();
  EXPECT_EQ(texts["Window.Button.Apply"], "Appliquer");
  EXPECT_EQ(texts["Window.Button.Close"], "Close");
  KELCatalogPath::ForgetConfiguration();
}

// The host's own catalogs hold every notice in each of its languages, and the
// English file says what the host says when no file is there.
TEST(KELPrefsFrameNotices, TheHostsCatalogsHoldEveryNoticeAndTheEnglishOneIsTheHostsOwnText) {
  const std::filesystem::path folder = KELPrefsFrameNotices::BuiltInFolder();
  for (const char *language : {"English", "French", "German"}) {
    std::string file = (folder / language / "KELPrefsFrame.KELNls").string();
    KELCatalogFile catalog = KELCatalogFile::Parse(Read(file), file);
    EXPECT_TRUE(catalog.Problems().IsEmpty()) << file;
    // Equal counts, together with each key of the table being found below, mean that the file
    // holds the table's keys and no others.
    EXPECT_EQ(catalog.Keys().size(), KELPrefsFrameNotices::Table().size())
        << file << " holds keys the host never tells";
    for (const auto &[key, english] : KELPrefsFrameNotices::Table()) {
      const std::string *text = catalog.Find(key);
      // Ends the test at the first missing key, as the pointer is read right after.
      ASSERT_NE(text, nullptr) << key << " is missing in " << file;
      // Compared as a string_view, since == between two character pointers would compare
      // addresses. A translation has to differ from the English text, so a notice that reads the
      // same in both languages would fail here.
      if (std::string_view(language) == "English")
        EXPECT_EQ(*text, english) << key;
      else
        EXPECT_NE(*text, english) << key << " is not translated in " << file;
    }
  }
}

TEST(KELPrefsFrameNotices, ANoticeIsInTheLanguageAskedForWhenTheHostKnowsItElseInEnglish) {
  // Each file holds a single notice, which makes the fallbacks visible: a text missing in French
  // comes from the host's table, an unknown language gets the English file's text, and a key known
  // nowhere is returned as it is.
  KELTempDir dir;
  dir.Write("French/KELPrefsFrame.KELNls", "Notice.UnknownPath = \"pas de n\xC5\x93ud \xC2\xAB /p1 \xC2\xBB\";\n");
  dir.Write("English/KELPrefsFrame.KELNls", "Notice.UnknownPath = \"no node /p1\";\n");
  struct Case {
    const char *language, *key, *text;
  } cases[] = {
      {"French", "Notice.UnknownPath", "pas de n\xC5\x93ud \xC2\xAB A\\B \xC2\xBB"},
      {"French", "Notice.PortBusy", "cannot listen on 127.0.0.1:A\\B: the port is in use"}, // the table's English
      {"Klingon", "Notice.UnknownPath", "no node A\\B"},
      {"../English", "Notice.UnknownPath", "no node A\\B"}, // never a file outside the folder
      {"English", "Notice.NoSuchKey", "Notice.NoSuchKey"},
  };
  for (const Case &c : cases) {
    KELPrefsFrameNotices::Use(dir.Path().string(), c.language);
    // rfind from position 0 tests how the text begins, so a notice may go on after the part given
    // in the case. The argument A\B takes the place of /p1.
    EXPECT_EQ(KELPrefsFrameNotices::Text(c.key, {"A\\B"}).rfind(c.text, 0), 0u)
        << c.language << " " << c.key << ": " << KELPrefsFrameNotices::Text(c.key, {"A\\B"});
  }
  // The language check words its complaint through the notices, so from here on its message comes
  // in German.
  KELPrefsFrameNotices::Use(KELPrefsFrameNotices::BuiltInFolder(), "German");
  EXPECT_EQ(KELPrefsFrameLanguages::Check("Klingon", (dir.Path() / "none").string()),
            "kein Katalog ist in der Sprache \xE2\x80\x9EKlingon\xE2\x80\x9C (die Kataloge haben keinen Sprachordner); "
            "ihre Texte werden auf Englisch angezeigt");
  // The chosen language is shared by the whole process; English is set again so that tests run
  // later find the texts they expect.
  KELPrefsFrameNotices::Use("", "English");
}
