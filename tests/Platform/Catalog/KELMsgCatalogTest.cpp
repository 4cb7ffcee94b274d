//===- KELMsgCatalogTest.cpp - Message and resource look-ups --------------===//
#include "KELMsgCatalog.h"

#include "KELCatalogCache.h"
#include "KELCatalogPath.h"
#include "KELEnvironment.h"
#include "KELRscCatalog.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
/// The phrases a caller tests, in its order, to know a look-up failed.
bool LookupFailed(const KELString &key, const KELString &error) {
  // This phrase holds the key, so an error about another missing key doesn't count; the other
  // phrases match whatever the key was.
  return error.Contains((key + " not defined").View()) ||
         error.Contains("GetCatalogMsg() called with a bad key format") || error.Contains("can't be used in a key") ||
         error.Contains("not found");
}

// Runs message and resource look-ups against real files in a temporary folder. SetUp writes two
// catalog folders, "install" and "addon", each with a French sub-folder, and configures them with
// French as the language; the tests then look texts up and read the error left behind.
// Configuration, kept catalogs and the last error are shared by the whole process, so TearDown
// drops the configuration. Tests that add files do it before the first look-up of that name,
// because a catalog once read, or once missed, is remembered.
class KELMsgCatalogTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir.Write("install/msgcatalog/MePreferences.KELNls", "Window.Title = \"Preferences\";\n"
                                                         "Open.Message = \"Open /p1 in /p2\";\n"
                                                         "Only.English = \"English only\";\n");
    // Leaves out Only.English on purpose: the tests use that key to tell a look-up that stays in
    // the French file from one that falls back.
    dir.Write("install/msgcatalog/French/MePreferences.KELNls", "Window.Title = \"Pr\xC3\xA9"
                                                                "f\xC3\xA9rences\";\n"
                                                                "Open.Message = \"Ouvrir /p1 dans /p2\";\n");
    dir.Write("install/msgcatalog/KELCMainPreferencesTree.KELRsc",
              "General.Icon = \"I_General\";\n"
              "General.Location = \"MainPreferences\\\\General\";\n"
              "General.Pattern = \"/p1.xml\";\n");
    // A resource look-up must not pick this file, although the language is French.
    dir.Write("install/msgcatalog/French/KELCMainPreferencesTree.KELRsc", "General.Icon = \"I_French\";\n");
    // Lies beside the catalog folder, not in it, so only a name that climbs out with ".." could
    // reach it.
    dir.Write("install/secret/Hidden.KELNls", "Secret.Text = \"hidden\";\n");
    dir.Write("addon/msgcatalog/AddOn.KELNls", "AddOn.Title = \"Add-on\";\n");
    // Would answer only if the folders were searched in the wrong order.
    dir.Write("addon/msgcatalog/French/MePreferences.KELNls", "Window.Title = \"second folder\";\n");
    KELCatalogPath::Configure(Folders(), "French");
  }
  void TearDown() override { KELCatalogPath::ForgetConfiguration(); }

  KELString Folders() const {
    // The folders are separated by semicolons and searched in this order.
    return KELString((dir.Path() / "install/msgcatalog").string() + ";" + (dir.Path() / "addon/msgcatalog").string());
  }
  // Asks a new object, which works because the error belongs to no single catalog object.
  KELString Error() const { return KELMsgCatalog().GetError(); }

  KELTempDir dir;
};
} // namespace

TEST_F(KELMsgCatalogTest, LanguageFolderFirstThenTheFolderThenTheNextFolder) {
  EXPECT_EQ(KELMsgCatalog::BuildMessage("MePreferences", "Window.Title", nullptr, 0, "dflt"),
            KELUnicodeString("Pr\xC3\xA9"
                             "f\xC3\xA9rences"));
  EXPECT_EQ(Error(), KELString());
  // The French file exists but lacks the key. The search is for a file, not for a key, so the
  // default comes back although the file one level up has the text.
  EXPECT_EQ(KELMsgCatalog::BuildMessage("MePreferences", "Only.English", nullptr, 0, "dflt"), KELUnicodeString("dflt"))
      << "the catalog found first is the only one read";
  EXPECT_EQ(KELMsgCatalog::BuildMessage("AddOn", "AddOn.Title", nullptr, 0, ""), KELUnicodeString("Add-on"));

  // There is no German sub-folder, so the file in the folder itself is the first one found.
  KELCatalogPath::Configure(Folders(), "German");
  EXPECT_EQ(KELMsgCatalog::BuildMessage("MePreferences", "Only.English", nullptr, 0, "dflt"),
            KELUnicodeString("English only"));
}

// A display text falls back to English key by key: from the English
// sub-folder when there is one, else from the folder itself.
TEST_F(KELMsgCatalogTest, DisplayTextsFallBackToEnglishKeyByKeyThenToTheDefault) {
  // Pages exists only in the two language sub-folders, while MePreferences has no English one.
  // Together they cover both places an English text can come from.
  dir.Write("install/msgcatalog/English/Pages.KELNls", "Page.Title = \"Page\";\nOnly.Title = \"English /p1\";\n");
  dir.Write("install/msgcatalog/French/Pages.KELNls", "Page.Title = \"Page fran\xC3\xA7"
                                                      "aise\";\n");
  // Passed in each case, but only "English /p1" has a place for it, so the other texts come out
  // unchanged.
  KELUnicodeString one[] = {"one"};
  struct Case {
    const char *language, *catalog, *key, *expected;
  } cases[] = {
      {"French", "MePreferences", "Window.Title",
       "Pr\xC3\xA9"
       "f\xC3\xA9rences"},
      {"French", "MePreferences", "Only.English", "English only"},
      {"French", "Pages", "Page.Title",
       "Page fran\xC3\xA7"
       "aise"},
      {"French", "Pages", "Only.Title", "English one"},
      {"French", "Pages", "Nowhere.Title", "dflt"},
      {"French", "Absent", "Page.Title", "dflt"},
      {"German", "Pages", "Page.Title", "Page"},
      {"English", "Pages", "Only.Title", "English one"},
  };
  for (const Case &c : cases) {
    KELCatalogPath::Configure(Folders(), c.language);
    EXPECT_EQ(KELMsgCatalog::BuildDisplayText(c.catalog, c.key, one, 1, "dflt"), KELUnicodeString(c.expected))
        << c.language << " " << c.catalog << " / " << c.key;
  }
  // The last case left English configured.
  KELCatalogPath::Configure(Folders(), "French");
  // The empty optional tells a missing text from one that is really empty, which a default text
  // can't do.
  EXPECT_FALSE(KELMsgCatalog::FindDisplayText("Pages", "Nowhere.Title").has_value());
  EXPECT_TRUE(Error().Contains("Nowhere.Title not defined")) << Error();
  EXPECT_EQ(KELMsgCatalog::FindDisplayText("Pages", "Only.Title", one, 1), KELUnicodeString("English one"));
  EXPECT_EQ(Error(), KELString()) << "the English message serves: no error is left";
  EXPECT_EQ(KELMsgCatalog::BuildMessage("Pages", "Only.Title", nullptr, 0, "dflt"), KELUnicodeString("dflt"))
      << "a plain message look-up stays in the language's catalog";
}

TEST_F(KELMsgCatalogTest, ParametersAreSubstitutedAndDefaultsReturnedUnchanged) {
  KELUnicodeString params[] = {"a.xml", "Main"};
  EXPECT_EQ(KELMsgCatalog::BuildMessage("MePreferences", "Open.Message", params, 2, ""),
            KELUnicodeString("Ouvrir a.xml dans Main"));
  // The count decides, not the array: with 1, the second value is ignored and /p2 stays in the
  // text.
  EXPECT_EQ(KELMsgCatalog::BuildMessage("MePreferences", "Open.Message", params, 1, ""),
            KELUnicodeString("Ouvrir a.xml dans /p2"));
  // The default is returned as it is; its /p1 is not replaced although values were given.
  EXPECT_EQ(KELMsgCatalog::BuildMessage("MePreferences", "Missing", params, 2, "Keep /p1"),
            KELUnicodeString("Keep /p1"));
}

TEST_F(KELMsgCatalogTest, FailedLookupsGiveTheDefaultAndAnErrorNamingWhy) {
  dir.Write("install/msgcatalog/Traversal.KELNls", "X.Title = \"reached through a path\";\n");
  // The first rows fail on the key, the later ones on the catalog. The last rows name files or
  // folders that do exist, but a name with "..", a slash or a backslash must be answered as not
  // found, so a look-up can't leave the search folders or choose a language itself.
  struct Case {
    const char *catalog;
    const char *key;
    const char *phrase;
  } cases[] = {
      {"MePreferences", "Nope.Title", "Nope.Title not defined"},
      {"MePreferences", "", "GetCatalogMsg() called with a bad key format"},
      {"MePreferences", ".Title", "GetCatalogMsg() called with a bad key format"},
      {"MePreferences", "Window..Title", "GetCatalogMsg() called with a bad key format"},
      {"MePreferences", "Window Title", "can't be used in a key"},
      {"MePreferences", "Window;Title", "can't be used in a key"},
      {"Absent", "Window.Title", "not found"},
      {"", "Window.Title", "not found"},
      {"../secret/Hidden", "Secret.Text", "not found"},
      {"..", "Window.Title", "not found"},
      {"French/MePreferences", "Window.Title", "not found"},
      {"French\\MePreferences", "Window.Title", "not found"},
  };
  for (const Case &c : cases) {
    // With an empty default the returned text doesn't show that anything failed, so the error has
    // to.
    for (const char *defaultText : {"fallback", ""}) {
      // This look-up succeeds and clears the error, so the one read below comes from the case
      // itself and not from the case before.
      KELMsgCatalog::BuildMessage("MePreferences", "Window.Title", nullptr, 0, "");
      ASSERT_EQ(Error(), KELString()) << "a found message clears the error";
      KELUnicodeString text = KELMsgCatalog::BuildMessage(c.catalog, c.key, nullptr, 0, defaultText);
      EXPECT_EQ(text, KELUnicodeString(defaultText)) << c.catalog << " / " << c.key;
      KELString error = Error();
      EXPECT_TRUE(error.Contains(c.phrase)) << c.catalog << " / " << c.key << ": " << error;
      EXPECT_TRUE(LookupFailed(c.key, error)) << error;
    }
  }
}

TEST_F(KELMsgCatalogTest, LoadedCatalogGivesKeysAndMessages) {
  KELMsgCatalog catalog;
  // Returns 0 on failure and another value on success.
  ASSERT_NE(catalog.LoadMsgCatalog("MePreferences", nullptr, nullptr), 0);
  KELListValKELString keys{"earlier"};
  catalog.GetCatalogKeys(keys);
  // Keys are added behind what the list already holds, in file order. Only.English is absent
  // because the French file alone was loaded.
  EXPECT_EQ(keys, (KELListValKELString{"earlier", "Window.Title", "Open.Message"}));

  KELUnicodeString text;
  KELMsg message = catalog.GetCatalogMsg("Open.Message", nullptr);
  ASSERT_TRUE(message.IsValid());
  KELUnicodeString params[] = {"x", "y"};
  // Gives 1 when a text was built and 0 for an invalid message.
  EXPECT_EQ(message.BuildMessage(text, params, 2), 1);
  EXPECT_EQ(text, KELUnicodeString("Ouvrir x dans y"));
  EXPECT_EQ(catalog.GetCatalogMsg("Window.Title", nullptr).BuildMessage(text, nullptr), 1);
  EXPECT_EQ(text, KELUnicodeString("Pr\xC3\xA9"
                                   "f\xC3\xA9rences"));
  // "Préférences" has 11 characters in 13 bytes.
  EXPECT_EQ(text.GetLengthInChar(), 11);

  KELMsg missing = catalog.GetCatalogMsg("Nope.Title", nullptr);
  EXPECT_FALSE(missing.IsValid());
  EXPECT_EQ(missing.BuildMessage(text, nullptr), 0);
  // The text still held "Préférences" from above, so this shows that a failed build empties it.
  EXPECT_EQ(text, KELUnicodeString());
  EXPECT_TRUE(Error().Contains("Nope.Title not defined")) << Error();
  EXPECT_FALSE(catalog.GetCatalogMsg("Bad Key", nullptr).IsValid());
  EXPECT_TRUE(Error().Contains("can't be used in a key")) << Error();
}

TEST_F(KELMsgCatalogTest, AfterAFailedLoadThereAreNoKeysAndNoMessages) {
  KELMsgCatalog catalog;
  ASSERT_NE(catalog.LoadMsgCatalog("MePreferences"), 0);
  EXPECT_EQ(catalog.LoadMsgCatalog("Absent"), 0) << "a failed load drops the catalog loaded before";
  EXPECT_TRUE(Error().Contains("not found")) << Error();
  KELListValKELString keys{"earlier"};
  catalog.GetCatalogKeys(keys);
  // With no catalog loaded the list is left as it was, neither filled nor cleared.
  EXPECT_EQ(keys, KELListValKELString{"earlier"});
  EXPECT_FALSE(catalog.GetCatalogMsg("Window.Title").IsValid());
  // Asking a catalog whose load failed reports the missing catalog again, not a missing key.
  EXPECT_TRUE(Error().Contains("not found")) << Error();

  KELMsgCatalog fresh;
  fresh.GetCatalogKeys(keys);
  EXPECT_EQ(keys, KELListValKELString{"earlier"}) << "nothing loaded yet";
}

TEST_F(KELMsgCatalogTest, CatalogIsReadOnceUntilTheCacheIsForgotten) {
  KELString file = KELString((dir.Path() / "addon/msgcatalog/AddOn.KELNls").string());
  EXPECT_EQ(KELMsgCatalog::BuildMessage("AddOn", "AddOn.Title", nullptr, 0, ""), KELUnicodeString("Add-on"));
  // A miss on purpose: it makes the cache remember that there is no such file before the file is
  // written below.
  EXPECT_EQ(KELMsgCatalog::BuildMessage("Later", "Later.Title", nullptr, 0, "none"), KELUnicodeString("none"));
  dir.Write("addon/msgcatalog/AddOn.KELNls", "AddOn.Title = \"changed\";\n");
  dir.Write("addon/msgcatalog/Later.KELNls", "Later.Title = \"added\";\n");
  // The file on disk has changed by now, but the text read first still serves.
  EXPECT_EQ(KELMsgCatalog::BuildMessage("AddOn", "AddOn.Title", nullptr, 0, ""), KELUnicodeString("Add-on"));
  EXPECT_EQ(KELMsgCatalog::BuildMessage("Later", "Later.Title", nullptr, 0, "none"), KELUnicodeString("none"))
      << "a missing catalog is remembered as missing too";
  // From here on both files are read anew, so the change and the addition show.
  KELCatalogCache::Forget();
  EXPECT_EQ(KELMsgCatalog::BuildMessage("AddOn", "AddOn.Title", nullptr, 0, ""), KELUnicodeString("changed"));
  EXPECT_EQ(KELMsgCatalog::BuildMessage("Later", "Later.Title", nullptr, 0, "none"), KELUnicodeString("added"));
}

TEST_F(KELMsgCatalogTest, AFolderNamedLikeACatalogIsPassedOver) {
  // The French sub-folder is searched first, so the look-up meets this directory before the real
  // file.
  std::filesystem::create_directories(dir.Path() / "install/msgcatalog/French/Folder.KELNls");
  dir.Write("install/msgcatalog/Folder.KELNls", "Folder.Title = \"the file\";\n");
  EXPECT_EQ(KELMsgCatalog::BuildMessage("Folder", "Folder.Title", nullptr, 0, "none"), KELUnicodeString("the file"));
}

TEST_F(KELMsgCatalogTest, MalformedEntryIsReportedWithFileAndLineAndTheRestServes) {
  dir.Write("install/msgcatalog/Broken.KELNls", "Before.Title = \"before\";\n"
                                                "Broken.Title = \"never closed;\n"
                                                "After.Title = \"after\";\n");
  ::testing::internal::CaptureStderr();
  // The first look-up reads the file, so the problem is printed now, while the error output is
  // being captured.
  EXPECT_EQ(KELMsgCatalog::BuildMessage("Broken", "Before.Title", nullptr, 0, ""), KELUnicodeString("before"));
  std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find((dir.Path() / "install/msgcatalog/Broken.KELNls").string() + ":2: "), std::string::npos)
      << printed;
  EXPECT_EQ(KELMsgCatalog::BuildMessage("Broken", "After.Title", nullptr, 0, ""), KELUnicodeString("after"));
  EXPECT_EQ(KELMsgCatalog::BuildMessage("Broken", "Broken.Title", nullptr, 0, "d"), KELUnicodeString("d"));
  // For a caller the broken entry is simply a missing key; the details are only in the printed
  // message.
  EXPECT_TRUE(Error().Contains("Broken.Title not defined")) << Error();
}

TEST_F(KELMsgCatalogTest, ResourcesComeFromTheFolderItselfWithTheirOwnError) {
  // Filled beforehand, so that the first result is known to have been written by the call.
  KELString value("untouched");
  EXPECT_EQ(KELRscCatalog::BuildResource("KELCMainPreferencesTree", "General.Icon", value, nullptr, 0, ""), 1);
  EXPECT_EQ(value, KELString("I_General")) << "resources are not localised";
  EXPECT_EQ(KELRscCatalog::GetError(), KELString());
  EXPECT_EQ(KELRscCatalog::BuildResource("KELCMainPreferencesTree", "General.Location", value, nullptr, 0, ""), 1);
  // Four backslashes in this source are two in the file, and the escape leaves one in the value.
  EXPECT_EQ(value, KELString("MainPreferences\\General"));
  KELString params[] = {"Page"};
  EXPECT_EQ(KELRscCatalog::BuildResource("KELCMainPreferencesTree", "General.Pattern", value, params, 1, ""), 1);
  EXPECT_EQ(value, KELString("Page.xml"));

  // Sets the message error first; the failing resource look-up after it must not overwrite it.
  KELMsgCatalog::BuildMessage("MePreferences", "Nope.Title", nullptr, 0, "");
  EXPECT_EQ(KELRscCatalog::BuildResource("KELCMainPreferencesTree", "General.LibName", value, nullptr, 0, ""), 0);
  // A failed look-up stores the default in value, here an empty text, in place of the earlier
  // "Page.xml".
  EXPECT_EQ(value, KELString());
  EXPECT_TRUE(KELRscCatalog::GetError().Contains("General.LibName not defined")) << KELRscCatalog::GetError();
  EXPECT_TRUE(Error().Contains("Nope.Title not defined")) << "the message error is apart: " << Error();

  EXPECT_EQ(KELRscCatalog::BuildResource("MePreferences", "Window.Title", value, nullptr, 0, "dflt"), 0);
  EXPECT_EQ(value, KELString("dflt")) << "a message file is no resource file";
  EXPECT_TRUE(KELRscCatalog::GetError().Contains("not found")) << KELRscCatalog::GetError();
  EXPECT_EQ(KELRscCatalog::BuildResource("KELCMainPreferencesTree", "Bad=Key", value, nullptr, 0, ""), 0);
  EXPECT_TRUE(KELRscCatalog::GetError().Contains("can't be used in a key")) << KELRscCatalog::GetError();
}

// Uses no fixture, because the fixture would configure folders and so hide the environment.
TEST(KELCatalogPath, WithoutConfigurationTheEnvironmentServes) {
  KELTempDir dir;
  dir.Write("msgcatalog/German/Env.KELNls", "Env.Title = \"aus der Umgebung\";\n");
  ::setenv("KELMsgCatalogPath", (dir.Path() / "msgcatalog").c_str(), 1);
  ::setenv("KELUILanguage", "German", 1);
  // Environment values are kept once read, so they must be forgotten after each change or the old
  // ones would still serve.
  KELEnvironment::ForgetKeptValues();
  KELCatalogPath::ForgetConfiguration();
  EXPECT_EQ(KELCatalogPath::GetFolders(), KELString((dir.Path() / "msgcatalog").string()));
  EXPECT_EQ(KELMsgCatalog::BuildMessage("Env", "Env.Title", nullptr, 0, ""), KELUnicodeString("aus der Umgebung"));

  // This folder doesn't exist. If the environment or the kept catalog still counted, the German
  // text would come back.
  KELCatalogPath::Configure(KELString((dir.Path() / "elsewhere").string()), "German");
  EXPECT_EQ(KELMsgCatalog::BuildMessage("Env", "Env.Title", nullptr, 0, "d"), KELUnicodeString("d"))
      << "a configuration replaces the environment and forgets what was read";
  ::unsetenv("KELMsgCatalogPath");
  ::unsetenv("KELUILanguage");
  // Run after the variables are removed, so that later tests don't find this test's folder, which
  // is deleted at the end.
  KELEnvironment::ForgetKeptValues();
  KELCatalogPath::ForgetConfiguration();
}

TEST_F(KELMsgCatalogTest, AFifoInPlaceOfACatalogIsRefusedWithoutWaiting) {
  // Opening a FIFO for reading normally waits until something opens it for writing. Nothing does
  // here, so a plain open would hang the test.
  ASSERT_EQ(::mkfifo((dir.Path() / "install/msgcatalog/Piped.KELNls").c_str(), 0600), 0);
  KELMsgCatalog catalog;
  EXPECT_EQ(catalog.LoadMsgCatalog("Piped"), 0);
  EXPECT_TRUE(Error().Contains("Piped.KELNls cannot be read: it is not a regular file")) << Error();
}

// A place where no catalog file can stand is passed over as a status query
// would pass it; something that stands there and cannot be read is told.
TEST_F(KELMsgCatalogTest, PlacesWithoutAFileArePassedOverAndUnreadableOnesTold) {
  const std::filesystem::path first = dir.Path() / "install/msgcatalog";
  // The link points to its own name in the same folder, so following it never reaches a file. The
  // next link points to a name that doesn't exist. Both count as no file, and the search goes on
  // to the second folder.
  ASSERT_EQ(::symlink("Looped.KELNls", (first / "French/Looped.KELNls").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", (first / "Looped.KELNls").c_str()), 0);
  dir.Write("addon/msgcatalog/Looped.KELNls", "Looped.Title = \"second folder\";\n");
  EXPECT_EQ(KELMsgCatalog::BuildMessage("Looped", "Looped.Title", nullptr, 0, "d"), KELUnicodeString("second folder"));

  KELString socketFile = KELString((first / "Socket.KELNls").string());
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must fit the fixed array with room for a final zero. The copy below adds none; it
  // comes from the address having been zeroed.
  ASSERT_LT(socketFile.Str().size(), sizeof address.sun_path);
  socketFile.Str().copy(address.sun_path, socketFile.Str().size());
  int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listening, 0);
  // Binding creates the socket file; it need not listen, as the look-up only tries to open the
  // path.
  ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
  dir.Write("addon/msgcatalog/Socket.KELNls", "Socket.Title = \"second folder\";\n");
  // The second folder has a good file, but the search ends at the entry that exists and can't be
  // opened, so the default comes back with an error.
  EXPECT_EQ(KELMsgCatalog::BuildMessage("Socket", "Socket.Title", nullptr, 0, "d"), KELUnicodeString("d"));
  EXPECT_TRUE(Error().Contains("Socket.KELNls cannot be read: No such device or address")) << Error();
  ::close(listening);
}

// The candidate files follow the folder list in use, whenever it changes.
TEST(KELCatalogPath, CandidateFilesFollowTheFoldersInUse) {
  // In each folder the language's file comes before the folder's own, and one folder is finished
  // before the next. Resources skip the language. A slash at the end of a folder is dropped,
  // backslashes become slashes, empty entries between semicolons are ignored, and an empty
  // language adds no sub-folder.
  struct Case {
    const char *folders;
    const char *language;
    KELCatalogKind kind;
    std::vector<std::string> files;
  } cases[] = {
      {"/a;/b/", "French", KELCatalogKind::Message,
       {"/a/French/X.KELNls", "/a/X.KELNls", "/b/French/X.KELNls", "/b/X.KELNls"}},
      {"/a;/b/", "French", KELCatalogKind::Resource, {"/a/X.KELRsc", "/b/X.KELRsc"}},
      {"\\c\\d;;", "", KELCatalogKind::Message, {"/c/d/X.KELNls"}},
      {"", "French", KELCatalogKind::Message, {}},
  };
  for (const Case &c : cases) {
    KELCatalogPath::Configure(c.folders, c.language);
    EXPECT_EQ(KELCatalogPath::CandidateFiles("X", c.kind, c.language), c.files) << c.folders;
  }
  KELCatalogPath::ForgetConfiguration();
  ::setenv("KELMsgCatalogPath", "/from/environment", 1);
  // With no configuration left, the folder list comes from the variable just set, provided the
  // value kept earlier is dropped first.
  KELEnvironment::ForgetKeptValues();
  EXPECT_EQ(KELCatalogPath::CandidateFiles("X", KELCatalogKind::Resource, ""),
            std::vector<std::string>{"/from/environment/X.KELRsc"});
  ::unsetenv("KELMsgCatalogPath");
  KELEnvironment::ForgetKeptValues();
  // Neither a configuration nor the variable remains, so there is no folder and no candidate.
  EXPECT_EQ(KELCatalogPath::CandidateFiles("X", KELCatalogKind::Resource, ""), std::vector<std::string>{});
}
