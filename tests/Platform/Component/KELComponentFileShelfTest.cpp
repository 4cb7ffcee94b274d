//===- KELComponentFileShelfTest.cpp - The component files read so far ----===//
#include "KELCAfrComponentFileShelf.h"

#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {
/// A component file of one class, `name`, with one element per part.
std::string FileOfClass(const std::string &name, const std::string &parts = "") {
  // The class and its root component share the name, so a test can ask the loaded file for the
  // class by the name it wrote the file under. With parts left empty the root is a component
  // without children, which is all the shelf tests need to tell one file from another.
  return "<CAfrComponents>\n  <Class Name=\"" + name + "\">\n    <Component Class=\"KELCAfrComponent\" Name=\"" + name +
         "\">" + parts + "</Component>\n  </Class>\n</CAfrComponents>\n";
}

// Each test gets its own directory and its own shelf, so no file read in one test is still parsed
// in the next.
class KELComponentFileShelfTest : public testing::Test {
protected:
  // Path and Write must add the same ending: the shelf is asked by full path, while the directory
  // helper takes a name relative to itself.
  std::string Path(const std::string &name) const { return (_dir.Path() / (name + ".xml")).string(); }
  void Write(const std::string &name, const std::string &text) const { _dir.Write(name + ".xml", text); }
  /// Loads the file `name`; fails the test when it cannot be had.
  std::shared_ptr<const KELCAfrComponentFile> Load(const std::string &name, bool *firstRead = nullptr) {
    KELString error;
    bool first = false;
    auto file = _shelf.Load(Path(name), error, first);
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value. A failed load is therefore recorded and null is returned, so a caller that
    // needs the file checks it.
    EXPECT_TRUE(file) << error.Str();
    if (firstRead)
      *firstRead = first;
    return file;
  }

  KELTempDir _dir;
  // Two places are enough to make a third new file push out the oldest; the numbers of files
  // loaded in the tests below depend on this size.
  KELCAfrComponentFileShelf _shelf{2};
};
} // namespace

TEST_F(KELComponentFileShelfTest, TheLastFilesReadStayParsedAndAnotherIsParsedAgainFromWhatWasFirstRead) {
  for (const char *name : {"A", "B", "C"})
    Write(name, FileOfClass(name));
  bool firstRead = false;
  std::shared_ptr<const KELCAfrComponentFile> heldA = Load("A", &firstRead);
  EXPECT_TRUE(firstRead);
  Load("B");
  Load("C");
  // A was read first, so B and C fill the two places and A is put away, although heldA still owns
  // its parsed form.
  EXPECT_FALSE(_shelf.IsParsed(Path("A"))) << "more files kept parsed than asked for";
  EXPECT_TRUE(_shelf.IsParsed(Path("B")));
  EXPECT_TRUE(_shelf.IsParsed(Path("C")));
  ASSERT_NE(heldA->FindClass("A"), nullptr) << "a file held stays whole when the shelf puts it away";

  // The disk now holds something else: the file is what was read the first time.
  Write("A", "<CAfrComponents/>");
  // The text on the disk now has no class A, so finding the class below proves that the parse used
  // the text kept from the first read.
  std::shared_ptr<const KELCAfrComponentFile> again = Load("A", &firstRead);
  EXPECT_FALSE(firstRead) << "read from the disk again";
  ASSERT_TRUE(again);
  EXPECT_NE(again->FindClass("A"), nullptr);
  EXPECT_EQ(again->GetPath(), heldA->GetPath());
  EXPECT_EQ(again->GetClassNames().Size(), heldA->GetClassNames().Size());
  EXPECT_TRUE(_shelf.IsParsed(Path("B"))) << "a file asked for again takes no place of the new ones";

  // Asked for a second time, it stays parsed while new files come and go.
  for (const char *name : {"D", "E", "F"}) {
    // Three new files are more than the two places, so B and D go, while A, asked for twice by
    // now, is not counted among them.
    Write(name, FileOfClass(name));
    Load(name);
  }
  EXPECT_FALSE(_shelf.IsParsed(Path("B")));
  EXPECT_FALSE(_shelf.IsParsed(Path("D")));
  EXPECT_TRUE(_shelf.IsParsed(Path("A")));
  // Comparing addresses is sound here because the test still holds the earlier object: a fresh
  // parse could not land at the same address.
  EXPECT_EQ(Load("A").get(), again.get());
}

TEST_F(KELComponentFileShelfTest, AFileUsedBetweenEachNewOneIsNeverParsedAgain) {
  Write("Hot", FileOfClass("Hot"));
  std::shared_ptr<const KELCAfrComponentFile> hot = Load("Hot");
  // Ten new files would push Hot out of two places many times over if being asked for did not
  // count. Its first use inside the loop is already its second in all.
  for (int page = 0; page < 10; ++page) {
    SCOPED_TRACE(page);
    Write("Page" + std::to_string(page), FileOfClass("Page"));
    Load("Page" + std::to_string(page));
    EXPECT_EQ(Load("Hot").get(), hot.get()) << "parsed again though used all along";
  }
  // Shows that the shelf did put files away during the loop, so Hot stayed parsed because of its
  // use and not for lack of pressure.
  EXPECT_FALSE(_shelf.IsParsed(Path("Page0")));
}

TEST_F(KELComponentFileShelfTest, WhatAFileSaysThatNeverHoldsIsToldOnlyWhenItIsFirstRead) {
  Write("Conditions", FileOfClass("Conditions", "<Component Class=\"KELCAfrComponent\" Name=\"Never\" "
                                                "IfVariable=\"$TestResetMode\" IfValue=\"NaN\"/>"));
  Write("B", FileOfClass("B"));
  Write("C", FileOfClass("C"));
  // The capture spans the first read and the second parse, so a message repeated by either would
  // show up in the same text.
  testing::internal::CaptureStderr();
  Load("Conditions");
  Load("B");
  Load("C");
  // B and C must have pushed the file out, or the next load would parse nothing and the test would
  // prove nothing.
  ASSERT_FALSE(_shelf.IsParsed(Path("Conditions")));
  Load("Conditions");
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("\"NaN\""), std::string::npos) << told;
  // The first and the last occurrence at one position mean a single message. The check before it
  // is needed, since two failed searches would compare equal as well.
  EXPECT_EQ(told.find("\"NaN\""), told.rfind("\"NaN\"")) << "told twice: " << told;
}

TEST_F(KELComponentFileShelfTest, AFileThatCannotBeReadIsTriedAgainAndClearingReadsEveryFileAnew) {
  KELString error;
  // Starts as true so that the check after the failed load proves that the shelf itself sets it to
  // false.
  bool firstRead = true;
  EXPECT_EQ(_shelf.Load(Path("Late"), error, firstRead), nullptr);
  EXPECT_FALSE(firstRead);
  EXPECT_NE(error.Str().find("cannot be opened"), std::string::npos) << error.Str();
  error = KELString();
  Write("Broken", "<CAfrComponents><Class/></CAfrComponents>");
  EXPECT_EQ(_shelf.Load(Path("Broken"), error, firstRead), nullptr);
  EXPECT_NE(error.Str().find("needs the attribute Name"), std::string::npos) << error.Str();

  Write("Late", FileOfClass("Late"));
  // Both paths failed before, one at opening and one at parsing. Reading them now as first reads
  // shows that neither failure was remembered.
  Write("Broken", FileOfClass("Broken"));
  EXPECT_NE(Load("Late", &firstRead)->FindClass("Late"), nullptr);
  EXPECT_TRUE(firstRead);
  EXPECT_NE(Load("Broken", &firstRead)->FindClass("Broken"), nullptr);
  EXPECT_TRUE(firstRead);

  // Written before the clearing, so the new class can only be seen if Clear also drops the text
  // kept from the first read.
  Write("Late", FileOfClass("Changed"));
  _shelf.Clear();
  EXPECT_FALSE(_shelf.IsParsed(Path("Broken")));
  std::shared_ptr<const KELCAfrComponentFile> read = Load("Late", &firstRead);
  EXPECT_TRUE(firstRead);
  EXPECT_NE(read->FindClass("Changed"), nullptr) << "cleared files are read from the disk";
}
