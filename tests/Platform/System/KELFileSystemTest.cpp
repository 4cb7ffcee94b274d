//===- KELFileSystemTest.cpp - Paths, folders and path search -------------===//
#include "KELFileSystem.h"

#include "KELEnvironment.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
// Checks path search, folder listing and creation, rename, deletion, file size and the choice of
// the temporary folder, mostly against real files in a KELTempDir. The tests on files turn
// relative names into full paths with PathOf, and the search test gets its files from a fixture.
// Calls report a status and may fill an output argument, so both are checked where a failure must
// leave the argument alone. The temporary folder test changes the process environment instead and
// has to drop the kept values after each change.
KELString PathOf(const KELTempDir &dir, const std::string &relative = "") {
  return KELString((dir.Path() / relative).string());
}

class KELFindPathTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir.Write("first/both.txt", "1");
    dir.Write("second/both.txt", "2");
    dir.Write("second/only.txt", "2");
    dir.Write("second/sub/deep.txt", "2");
  }
  // Puts the temporary folder in place of each "<root>", so "<root>/first;<root>/second" becomes a
  // search list of two full paths.
  KELString Folders(const std::string &pattern) const {
    KELString folders(pattern);
    folders.ReplaceAll("<root>", dir.Path().string());
    return folders;
  }
  KELTempDir dir;
};
} // namespace

TEST_F(KELFindPathTest, FirstFolderHoldingTheNameWins) {
  // Order decides when both folders hold the name. Empty entries and a trailing slash are
  // tolerated, backslashes work as separators, and a folder can be found as well as a file. An
  // empty name is not found, although the folder searched exists.
  struct Case {
    const char *relative;
    const char *folders;
    const char *expected; // below the root; nullptr: not found
  } cases[] = {
      {"both.txt", "<root>/first;<root>/second", "first/both.txt"},
      {"both.txt", "<root>/second;<root>/first", "second/both.txt"},
      {"only.txt", "<root>/first;<root>/second", "second/only.txt"},
      {"only.txt", ";;<root>/first;;<root>/second/", "second/only.txt"},
      {"sub\\deep.txt", "<root>\\first;<root>\\second", "second/sub/deep.txt"},
      {"sub", "<root>/first;<root>/second", "second/sub"},
      {"missing.txt", "<root>/first;<root>/second", nullptr},
      {"only.txt", "", nullptr},
      {"", "<root>/second", nullptr},
  };
  for (const Case &c : cases) {
    KELString found("untouched");
    HRESULT status = KELFindPath(c.relative, Folders(c.folders), found);
    if (c.expected) {
      EXPECT_EQ(status, S_OK) << c.relative << " in " << c.folders;
      EXPECT_EQ(found, PathOf(dir, c.expected)) << c.relative << " in " << c.folders;
    } else {
      EXPECT_EQ(status, E_FAIL) << c.relative << " in " << c.folders;
      EXPECT_EQ(found, KELString("untouched")) << "a failed search leaves the result alone";
    }
  }
}

TEST(KELFileSystem, ListsAFolderSortedWithoutDotEntries) {
  KELTempDir dir;
  dir.Write("pages/b.xml", "");
  dir.Write("pages/a.xml", "");
  dir.Write("pages/inner/c.xml", "");
  // The list starts with an entry to show that names are appended: "kept" stays in front of
  // "a.xml", so sorting covers the new names alone.
  KELListValKELString names{"kept"};
  ASSERT_EQ(KELFileSystem::ListDirectory(PathOf(dir, "pages"), names), S_OK);
  EXPECT_EQ(names, (KELListValKELString{"kept", "a.xml", "b.xml", "inner"}));

  KELListValKELString untouched{"kept"};
  EXPECT_EQ(KELFileSystem::ListDirectory(PathOf(dir, "absent"), untouched), E_FAIL);
  EXPECT_EQ(KELFileSystem::ListDirectory(PathOf(dir, "pages/a.xml"), untouched), E_FAIL);
  EXPECT_EQ(untouched, KELListValKELString{"kept"});
}

TEST(KELFileSystem, CreatesFoldersRecursivelyAndAcceptsExistingOnes) {
  KELTempDir dir;
  // Joining an empty relative path adds a separator, so PathOf(dir) ends in "/" and this path
  // mixes "/\", "\" and "/" as separators.
  KELString deep = PathOf(dir) + "\\one\\two/three";
  EXPECT_EQ(KELCreateDirectory(deep), S_OK);
  EXPECT_TRUE(KELFileSystem::IsDirectory(PathOf(dir, "one/two/three")));
  EXPECT_EQ(KELCreateDirectory(deep), S_OK) << "an existing folder is fine";

  dir.Write("file", "x");
  EXPECT_EQ(KELCreateDirectory(PathOf(dir, "file")), E_FAIL);
  // A regular file cannot be a parent folder, so creating something below it fails too.
  EXPECT_EQ(KELCreateDirectory(PathOf(dir, "file/below")), E_FAIL);
  EXPECT_EQ(KELCreateDirectory(""), E_INVALIDARG);
}

TEST(KELFileSystem, RenameReplacesTheTargetAndDeleteFailsOnceGone) {
  KELTempDir dir;
  dir.Write("index_temp.txt", "new");
  dir.Write("index.txt", "old");
  EXPECT_EQ(KELFileSystem::Rename(PathOf(dir) + "\\index_temp.txt", PathOf(dir) + "\\index.txt"), S_OK);
  EXPECT_EQ(dir.Read("index.txt"), "new");
  EXPECT_FALSE(KELFileSystem::Exists(PathOf(dir, "index_temp.txt")));
  // The first rename took the source away, so a second one has nothing to move.
  EXPECT_EQ(KELFileSystem::Rename(PathOf(dir, "index_temp.txt"), PathOf(dir, "other.txt")), E_FAIL);

  EXPECT_EQ(KELFileSystem::Delete(PathOf(dir, "index.txt")), S_OK);
  EXPECT_FALSE(KELFileSystem::Exists(PathOf(dir, "index.txt")));
  EXPECT_EQ(KELFileSystem::Delete(PathOf(dir, "index.txt")), E_FAIL) << "a series of deletions stops on this";

  dir.Write("folder/keep.txt", "x");
  EXPECT_EQ(KELFileSystem::Delete(PathOf(dir, "folder")), E_FAIL) << "folders are not deleted as files";
  EXPECT_TRUE(KELFileSystem::Exists(PathOf(dir, "folder/keep.txt")));
}

TEST(KELFileSystem, FileSizeOfFilesOnly) {
  KELTempDir dir;
  dir.Write("five.txt", "12345");
  dir.Write("empty.txt", "");
  std::int64_t size = -1;
  EXPECT_EQ(KELFileSystem::GetFileSize(PathOf(dir, "five.txt"), size), S_OK);
  EXPECT_EQ(size, 5);
  EXPECT_EQ(KELFileSystem::GetFileSize(PathOf(dir, "empty.txt"), size), S_OK);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(KELFileSystem::GetFileSize(PathOf(dir, "absent.txt"), size), E_FAIL);
  EXPECT_EQ(KELFileSystem::GetFileSize(PathOf(dir), size), E_FAIL);
}

TEST(KELFileSystem, TemporaryFolderComesFromKELTempThenTMPDIR) {
  // setenv may invalidate the pointer that getenv returned, so the value is copied before TMPDIR
  // is changed.
  const char *savedTmp = std::getenv("TMPDIR");
  std::string saved = savedTmp ? savedTmp : "";
  ::setenv("KELTemp", "C:\\kel\\temp", 1);
  ::setenv("TMPDIR", "/var/tmpdir", 1);
  // Without this, an answer kept from an earlier read could hide the new values.
  KELEnvironment::ForgetKeptValues();
  EXPECT_EQ(KELFileSystem::GetTemporaryDirectory(), KELString("C:/kel/temp"));
  ::unsetenv("KELTemp");
  KELEnvironment::ForgetKeptValues();
  EXPECT_EQ(KELFileSystem::GetTemporaryDirectory(), KELString("/var/tmpdir"));
  ::unsetenv("TMPDIR");
  KELEnvironment::ForgetKeptValues();
  EXPECT_EQ(KELFileSystem::GetTemporaryDirectory(), KELString("/tmp"));
  // A null savedTmp means TMPDIR was unset at the start, and it is then left unset.
  if (savedTmp)
    ::setenv("TMPDIR", saved.c_str(), 1);
  KELEnvironment::ForgetKeptValues();
}
