//===- KELPrefsFrameImageFinderTest.cpp - The installation's images by name ===//
#include "KELPrefsFrameImageFinder.h"

#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

// Checks how icon folders are derived from a catalog list and a root, which names count as images,
// and which files under those folders are found and read. The tests follow the path of a request:
// the folder list, then the name, then Find, then Read. Each test builds its own finder, and those
// that touch files lay them out in temporary folders first. Refusals are mostly checked by their
// error text as well as by the false result, so that wording is part of the contract.
TEST(KELPrefsFrameImageFinder, TheIconFoldersAreBesideEachCatalogFolderAndInTheRootsResources) {
  // Each catalog folder gives the "icons" folder beside it: "/inst/app/msgcatalog" gives
  // "/inst/app/icons". The trailing semicolon leaves an empty entry, which must add no folder. The
  // order of the catalogs is kept, because Find takes the first folder that holds a name.
  KELPrefsFrameImageFinder finder("/inst/app/msgcatalog;/inst/resources/msgcatalog;", "/inst");
  EXPECT_EQ(finder.GetFolders(), (std::vector<std::string>{"/inst/app/icons", "/inst/resources/icons"}))
      << "the root's folder is the second catalog's, listed once";
}

TEST(KELPrefsFrameImageFinder, OnlyPlainImageFileNamesAreLookedUp) {
  struct Case {
    const char *name;
    const char *type;
  };
  // The ending is compared without regard to case and needs a name before it, so "png" and ".png"
  // have no type. The last ending decides: "a.png.exe" is refused. "a..png" is refused too,
  // although it holds no slash.
  const Case cases[] = {
      {"logo.png", "image/png"}, {"Logo.PNG", "image/png"}, {"a.svg", "image/svg+xml"},
      {"a.jpg", "image/jpeg"},   {"a.jpeg", "image/jpeg"},  {"a.gif", "image/gif"},
      {"a.txt", nullptr},        {"png", nullptr},          {".png", nullptr},
      {"../a.png", nullptr},     {"a..png", nullptr},       {"sub/a.png", nullptr},
      {"sub\\a.png", nullptr},   {"/etc/a.png", nullptr},   {"", nullptr},
      {"a.png.exe", nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const char *type = KELPrefsFrameImageFinder::ContentTypeOf(c.name);
    // Null is turned into "none" on both sides: a std::string must not be built from a null
    // pointer, and comparing the two char pointers would compare addresses instead of text.
    EXPECT_EQ(type ? std::string(type) : "none", c.type ? std::string(c.type) : "none");
  }
  // The explicit length 6 counts "a", the NUL and the four characters of ".png". Without it the
  // string would stop at the NUL and the case would test just "a".
  EXPECT_EQ(KELPrefsFrameImageFinder::ContentTypeOf(std::string("a\0.png", 6)), nullptr);
}

TEST(KELPrefsFrameImageFinder, FindsARegularFileInTheFirstFolderThatHoldsIt) {
  KELTempDir first, second;
  second.Write("both.png", "second");
  // The same name with different text in both folders; the path found below must be the one in the
  // folder listed first, not the one written first.
  first.Write("both.png", "first");
  second.Write("only.svg", "<svg/>");
  // This makes folder.png a directory. Its name passes the name check, so Find has to look at what
  // kind of entry it is.
  second.Write("folder.png/x", "a folder named like an image");
  KELPrefsFrameImageFinder finder(std::vector<std::string>{first.Path().string(), second.Path().string()});
  std::string path, error;
  ASSERT_TRUE(finder.Find("both.png", path, error)) << error;
  EXPECT_EQ(path, (first.Path() / "both.png").string());
  ASSERT_TRUE(finder.Find("only.svg", path, error)) << error;
  EXPECT_EQ(path, (second.Path() / "only.svg").string());
  EXPECT_FALSE(finder.Find("folder.png", path, error));
  EXPECT_EQ(error, "The image \"folder.png\" is in none of the icon folders.");
  // The name is refused for its shape before any folder matters, so the message differs from that
  // of a well-formed name that no folder holds.
  EXPECT_FALSE(finder.Find("../only.svg", path, error));
  EXPECT_EQ(error, "\"../only.svg\" is not the name of a png, svg, jpg or gif image without a folder.");
}

// A symbolic link, to the image itself or to a folder on its way, leads
// nowhere: only regular files reached without one are found.
TEST(KELPrefsFrameImageFinder, ASymbolicLinkOnTheWayIsNeverFollowed) {
  KELTempDir root;
  std::filesystem::create_directories(root.Path() / "icons");
  std::filesystem::create_directories(root.Path() / "real");
  std::ofstream(root.Path() / "icons" / "plain.png") << "png";
  std::ofstream(root.Path() / "secret.txt") << "secret";
  std::ofstream(root.Path() / "real" / "inside.png") << "png";
  // The link has an acceptable image name but leads to a text file outside the icon folder;
  // following it would hand out that text as an image.
  std::filesystem::create_symlink(root.Path() / "secret.txt", root.Path() / "icons" / "leak.png");
  // The target is itself an image that can be found, so a refusal of alias.png shows that being a
  // link is reason enough, whatever it points to.
  std::filesystem::create_symlink(root.Path() / "icons" / "plain.png", root.Path() / "icons" / "alias.png");
  // Here the icon folder itself is the link. inside.png is a regular file in "real", so what must
  // stop the search is the link in the path to it.
  std::filesystem::create_directory_symlink(root.Path() / "real", root.Path() / "linked");
  std::filesystem::create_directories(root.Path() / "icons" / "folder.png");
  KELPrefsFrameImageFinder finder(
      std::vector<std::string>{(root.Path() / "icons").string(), (root.Path() / "linked").string()});
  std::string path;
  std::string error;
  EXPECT_TRUE(finder.Find("plain.png", path, error)) << error;
  EXPECT_EQ(path, (root.Path() / "icons" / "plain.png").string());
  for (const char *name : {"leak.png", "alias.png", "inside.png", "folder.png"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(finder.Find(name, path, error));
    EXPECT_NE(error.find("is in none of the icon folders"), std::string::npos) << error;
  }
}

// What is served is what was opened: the read refuses a link, a folder, a
// pipe (which would hang an open) and a file too large to be an icon.
TEST(KELPrefsFrameImageFinder, ReadServesOnlyARegularFileOpenedWithoutALink) {
  KELTempDir root;
  std::filesystem::create_directories(root.Path() / "icons" / "folder.png");
  std::ofstream(root.Path() / "icons" / "plain.png") << "png bytes";
  std::ofstream(root.Path() / "secret.txt") << "secret";
  std::filesystem::create_symlink(root.Path() / "secret.txt", root.Path() / "icons" / "leak.png");
  ASSERT_EQ(mkfifo((root.Path() / "icons" / "pipe.png").c_str(), 0600), 0);
  std::ofstream(root.Path() / "icons" / "huge.png").close();
  // One byte over the limit is the smallest size that must be refused. Growing the empty file by
  // resizing spares the test from writing the contents.
  std::filesystem::resize_file(root.Path() / "icons" / "huge.png", KELPrefsFrameImageFinder::MaxImageBytes + 1);
  KELPrefsFrameImageFinder finder(std::vector<std::string>{(root.Path() / "icons").string()});
  std::string bytes, error;
  ASSERT_TRUE(finder.Read("plain.png", bytes, error)) << error;
  EXPECT_EQ(bytes, "png bytes");
  // To the caller these three look the same as an absent image; only the oversized file below gets
  // a message of its own.
  for (const char *name : {"leak.png", "folder.png", "pipe.png"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(finder.Read(name, bytes, error));
    EXPECT_NE(error.find("is in none of the icon folders"), std::string::npos) << error;
  }
  EXPECT_FALSE(finder.Read("huge.png", bytes, error));
  EXPECT_EQ(error, "The image \"huge.png\" is larger than 16 MiB.");
}
