//===- KELPrefsFrameFolderListingTest.cpp - The choosers' folder listing --===//
#include "KELPrefsFrameFolderListing.h"

#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using Fault = KELPrefsFrameFolderListing::Fault;

/// A folder with files, folders, a hidden file and a link to a folder.
class KELPrefsFrameFolderListingTest : public testing::Test {
protected:
  // The entries are made out of name order, so a listing in order of creation would not pass for a
  // sorted one.
  void SetUp() override {
    _temp.Write("b.txt", "abc");
    _temp.Write("a.txt", "");
    _temp.Write(".hidden", "x");
    _temp.Write("zeta/inside.txt", "1");
    _temp.Write("Alpha/inside.txt", "1");
    std::filesystem::create_symlink(_temp.Path() / "zeta", _temp.Path() / "link");
  }

  // Checks the fault and hands back the listing. After a refusal the result is still null, since
  // List() leaves `out` as it was.
  nlohmann::json List(const std::string &path, bool hidden = false, Fault expected = Fault::None) {
    nlohmann::json out;
    std::string error;
    EXPECT_EQ(KELPrefsFrameFolderListing::List(path, hidden, out, error), expected) << error;
    return out;
  }

  // Takes one field of each entry in the order listed, so a whole column can be compared at once.
  static std::vector<std::string> Column(const nlohmann::json &listing, const char *key) {
    std::vector<std::string> column;
    for (const auto &entry : listing["entries"])
      column.push_back(entry[key].get<std::string>());
    return column;
  }

  std::string Folder() const { return _temp.Path().string(); }

  KELTempDir _temp;
};
} // namespace

TEST_F(KELPrefsFrameFolderListingTest, ListsFoldersFirstThenTheOtherEntriesEachByNameWithKindAndSize) {
  nlohmann::json listing = List(Folder());
  EXPECT_EQ(listing["folder"], Folder());
  EXPECT_EQ(listing["parent"], _temp.Path().parent_path().string());
  EXPECT_EQ(Column(listing, "name"), (std::vector<std::string>{"Alpha", "zeta", "a.txt", "b.txt", "link"}));
  EXPECT_EQ(Column(listing, "kind"), (std::vector<std::string>{"folder", "folder", "file", "file", "link"}))
      << "a link to a folder is shown as a link, not followed";
  // Entry 3 is b.txt, after Alpha, zeta and a.txt; its content "abc" is three bytes.
  EXPECT_EQ(listing["entries"][3]["size"], 3);
  EXPECT_EQ(listing["truncated"], false);
}

TEST_F(KELPrefsFrameFolderListingTest, HiddenEntriesOnlyOnRequest) {
  std::vector<std::string> names = Column(List(Folder(), true), "name");
  // The five entries listed before, and .hidden.
  EXPECT_EQ(names.size(), 6u);
  EXPECT_NE(std::find(names.begin(), names.end(), ".hidden"), names.end());
}

TEST_F(KELPrefsFrameFolderListingTest, APathIsMadeLexicallyNormalAndTheRootHasNoParent) {
  // "zeta/.." cancels out and the closing slash goes, which leaves the folder's path followed by
  // /Alpha.
  nlohmann::json listing = List(Folder() + "/zeta/../Alpha/");
  EXPECT_EQ(listing["folder"], Folder() + "/Alpha");
  EXPECT_EQ(Column(listing, "name"), std::vector<std::string>{"inside.txt"});
  nlohmann::json root = List("/");
  EXPECT_EQ(root["folder"], "/");
  // The parent is null rather than "/" again, so a chooser can tell that there is no way further
  // up.
  EXPECT_TRUE(root["parent"].is_null());
}

TEST_F(KELPrefsFrameFolderListingTest, RefusesWhatCannotBeListedWithAMessageNamingTheFolder) {
  const std::string missing = Folder() + "/missing";
  struct Case {
    std::string path;
    Fault fault;
    std::string message;
  };
  // The path with a NUL is built with an explicit length of 3, as a plain literal would end at the
  // NUL and lose "/x". The other messages quote the path as it was given.
  const Case cases[] = {
      {"relative/folder", Fault::BadPath, "The folder \"relative/folder\" is not an absolute path."},
      {"", Fault::BadPath, "The folder \"\" is not an absolute path."},
      {Folder() + std::string("\0/x", 3), Fault::BadPath, "The folder path holds a NUL character."},
      {missing, Fault::Missing, "The folder \"" + missing + "\" does not exist."},
      {Folder() + "/b.txt", Fault::NotAFolder, "\"" + Folder() + "/b.txt\" is not a folder."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    // A value no listing could have, so that any write to `out` on a refusal shows.
    nlohmann::json out = "untouched";
    std::string error;
    EXPECT_EQ(KELPrefsFrameFolderListing::List(c.path, false, out, error), c.fault);
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(out, "untouched");
  }
}

TEST_F(KELPrefsFrameFolderListingTest, AFolderThatCannotBeReadIsRefusedWhileItsSiblingsList) {
  _temp.Write("locked/secret.txt", "s");
  // Others must be able to pass through the temporary folder, or the listing of Alpha would fail
  // too once the user is changed.
  std::filesystem::permissions(_temp.Path(), std::filesystem::perms(0755));
  std::filesystem::permissions(_temp.Path() / "locked", std::filesystem::perms::none);
  // The superuser reads every folder: the check runs as an ordinary user.
  const bool asRoot = geteuid() == 0;
  // setfsuid changes only the identity used for file access, so the process stays the superuser
  // and can switch back afterwards.
  if (asRoot)
    setfsuid(65534);
  nlohmann::json out;
  std::string error;
  Fault locked = KELPrefsFrameFolderListing::List(Folder() + "/locked", false, out, error);
  std::string siblingError;
  // Both listings are taken under the changed user and compared only after user and rights are
  // restored, so a failed check cannot skip the restoring.
  Fault sibling = KELPrefsFrameFolderListing::List(Folder() + "/Alpha", false, out, siblingError);
  if (asRoot)
    setfsuid(0);
  // Changing the rights takes the owner or the superuser, which is why the user is put back first.
  // The owner can then read and empty the folder again.
  std::filesystem::permissions(_temp.Path() / "locked", std::filesystem::perms::owner_all);
  EXPECT_EQ(locked, Fault::Unreadable);
  EXPECT_EQ(error, "The folder \"" + Folder() + "/locked\" cannot be read: Permission denied.");
  EXPECT_EQ(sibling, Fault::None) << siblingError;
}

TEST(KELPrefsFrameFolderListing, AHugeFolderShowsItsFirstEntriesAndSaysSo) {
  KELTempDir temp;
  // The loop includes the limit itself, so it writes one file more than a listing shows: the
  // smallest number that must be cut short.
  for (std::size_t i = 0; i <= KELPrefsFrameFolderListing::MostEntries; ++i)
    temp.Write("f" + std::to_string(i), "");
  nlohmann::json out;
  std::string error;
  ASSERT_EQ(KELPrefsFrameFolderListing::List(temp.Path().string(), false, out, error), Fault::None);
  EXPECT_EQ(out["entries"].size(), KELPrefsFrameFolderListing::MostEntries);
  EXPECT_EQ(out["truncated"], true);
}
