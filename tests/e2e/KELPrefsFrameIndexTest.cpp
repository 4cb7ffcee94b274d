//===- KELPrefsFrameIndexTest.cpp - prefs-frame index writes and checks the search index -===//
#include "KELPrefsFrameIndex.h"

#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

// The installation the commands index. It is shared by the tests, so a test that needs a changed
// page works on a copy.
const fs::path kIndexFixture = fs::path(KEL_SEARCH_FIXTURES) / "index";
const fs::path kWindowCatalogs = fs::path(KEL_SAMPLE_ROOT) / "resources/msgcatalog";

// Creates the folders on the way. A file already there is emptied first, so a second call replaces
// its text, which the check test uses to rewrite a page.
void Touch(const fs::path &file, const std::string &text = "") {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// The code stays -1 when the command could not be started or was ended by a signal, so it cannot
// be taken for an exit code.
struct Outcome {
  int code = -1;
  std::string output;
};

/// Runs `command` in a shell; its exit code and what it printed on both streams.
Outcome RunCommand(const std::string &command) {
  Outcome outcome;
  // Standard error joins standard output in the pipe. This also means that the command sees no
  // terminal on either stream.
  FILE *pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe)
    return outcome;
  std::array<char, 4096> buffer{};
  // The loop reads until fread gives 0, at the end of the output. Draining the pipe before pclose
  // keeps a command with much output from blocking on a full pipe.
  while (std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
    outcome.output.append(buffer.data(), read);
  const int status = ::pclose(pipe);
  // pclose gives a wait status, not an exit code, so it has to be taken apart.
  outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

// Every path stands in single quotes, because the semicolon between the two catalog folders would
// otherwise end the shell command. The paths must therefore hold no single quote themselves.
// Settings and index go below `folder`, which keeps the fixture unchanged.
std::string IndexCommand(const fs::path &installation, const fs::path &folder, const std::string &arguments) {
  return std::string("'") + KEL_PREFS_FRAME_EXE + "' --catalogs '" + (installation / "msgcatalog").string() + ";" +
         kWindowCatalogs.string() + "' --settings '" + (folder / "settings").string() + "' index --output '" +
         (folder / "index").string() + "' " + arguments;
}
} // namespace

TEST(KELPrefsFrameIndex, TheLanguagesAreTheFoldersThatHoldAMessageCatalog) {
  KELTempDir root;
  Touch(root.Path() / "a/English/Pages.KELNls");
  Touch(root.Path() / "a/French/Pages.KELRsc");
  Touch(root.Path() / "a/Notes/readme.txt");
  Touch(root.Path() / "b/German/Pages.KELNls");
  Touch(root.Path() / "b/English/Other.KELNls");
  Touch(root.Path() / "a/Top.KELNls");
  const std::string folders =
      (root.Path() / "a").string() + ";;" + (root.Path() / "missing").string() + ";" + (root.Path() / "b").string();
  // French holds only a .KELRsc file, Notes no catalog, and Top.KELNls lies in no language folder,
  // so none of them counts. English is in both "a" and "b" but is listed once. The empty entry and
  // the missing folder in the list are passed over.
  EXPECT_EQ(KELPrefsFrameIndex::LanguagesOf(folders), (std::vector<std::string>{"English", "German"}));
  EXPECT_TRUE(KELPrefsFrameIndex::LanguagesOf("").empty());
}

TEST(KELPrefsFrameIndex, WritesTheIndexOfEachLanguageAndShowsEachNodeOnATerminal) {
  KELTempDir folder;
  const Outcome plain = RunCommand(IndexCommand(kIndexFixture, folder.Path(), "--all-languages"));
  EXPECT_EQ(plain.code, 0) << plain.output;
  EXPECT_NE(plain.output.find("prefs-frame: English: search index written into"), std::string::npos) << plain.output;
  EXPECT_EQ(plain.output.find("prefs-frame: English: MainPreferences"), std::string::npos)
      << "no progress lines when standard error is no terminal";
  const fs::path index = folder.Path() / "index/MePrefSearchIndexEnglish.txt";
  ASSERT_TRUE(fs::exists(index));
  EXPECT_TRUE(fs::exists(index.string() + ".fingerprint"));

  // `script` runs the command on a pseudo-terminal, so the progress lines appear although the
  // outer shell still writes into a pipe. Its -e option passes on the command's exit code, and
  // /dev/null takes the transcript. The double quotes enclose the single quotes that IndexCommand
  // writes.
  const Outcome shown = RunCommand("script -qec \"" + IndexCommand(kIndexFixture, folder.Path(), "") + "\" /dev/null");
  EXPECT_EQ(shown.code, 0) << shown.output;
  EXPECT_NE(shown.output.find("prefs-frame: English: MainPreferences\\General\\Display"), std::string::npos)
      << shown.output;
}

TEST(KELPrefsFrameIndex, TheCheckListsTheTitlesASearchDoesNotFind) {
  KELTempDir folder;
  const Outcome clean = RunCommand(IndexCommand(kIndexFixture, folder.Path(), "--check"));
  EXPECT_EQ(clean.code, 0) << clean.output;
  EXPECT_EQ(clean.output.find("is not found"), std::string::npos) << clean.output;

  KELTempDir copy;
  fs::copy(kIndexFixture, copy.Path(), fs::copy_options::recursive);
  // The group's catalog title replaces the title the page shows in the index.
  Touch(copy.Path() / "msgcatalog/English/IndexPages.KELNls", "LineGroup.Title = \"Strokes\";\n");
  const fs::path page = copy.Path() / "CAfrComponents/MainPreferences/General/1_Tool.xml";
  std::ifstream in(page);
  // The extra parentheses around the first iterator keep this from being read as the declaration
  // of a function.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The page is closed before Touch opens the same file again and empties it.
  in.close();
  const std::string group = "<Property Name=\"Name\" Value=\"LineGroup\"/>";
  // The new property ties the group to the IndexPages catalog written above; the catalog alone
  // would not reach it. Should the fixture lose the text searched for, find gives npos and replace
  // throws, so the test cannot pass on an unchanged page.
  text.replace(text.find(group), group.size(), group + "<Property Name=\"Resource\" Value=\"IndexPages\"/>");
  Touch(page, text);
  const Outcome found = RunCommand(IndexCommand(copy.Path(), folder.Path(), "--check"));
  // A title that is not found gives exit code 1 where the unchanged fixture gave 0, so a script
  // can go by the code alone.
  EXPECT_EQ(found.code, 1) << found.output;
  EXPECT_NE(found.output.find("prefs-frame: English: MainPreferences/General/1_Tool.xml: Line Type is not found by "
                              "searching for it"),
            std::string::npos)
      << found.output;
}
