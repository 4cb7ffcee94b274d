//===- KELAfrODTFileNamesTest.cpp - Names of the dump and checkpoint files -===//
#include "KELAfrODTFileNames.h"
#include "KELDumpTestSupport.h"

#include <gtest/gtest.h>

namespace {
// Checks the paths that KELAfrODTFileNames builds from the environment, the checkpoint number and
// the record mode; only strings are compared, so the directories need not exist. SetUp gives the
// capture side "/cap" and the replay side "/rep", which makes the chosen side visible in each
// expected path, and TearDown clears the variables again.
class KELAfrODTFileNamesTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetVariable("ADL_ODT_REF", "/cap");
    SetVariable("ADL_ODT_OUT", "/rep");
    SetVariable("ODT_LOG_NAME", "S");
    SetVariable("ADL_ODT_SLASH", "/");
  }
  void TearDown() override {
    for (const char *variable : {"ADL_ODT_REF", "ADL_ODT_OUT", "ODT_LOG_NAME", "ADL_ODT_SLASH"})
      SetVariable(variable, nullptr);
  }
};
} // namespace

TEST_F(KELAfrODTFileNamesTest, TheThirdCheckpointsFilesInEachMode) {
  struct Case {
    const char *what;
    KELRecordMode mode;
    bool update;
    const char *replayFile, *target, *series;
  };
  // The target is the file the mode writes: the capture file in a capture or an updating replay,
  // the replay file in a plain replay, and empty otherwise. The series is the target without its
  // number and extension, so "/cap/S_MePrefODTChecker_Ref_" belongs to
  // "/cap/S_MePrefODTChecker_Ref_3.xml".
  const Case cases[] = {
      {"capture", KELRecordMode::Capture, false, "/rep/S_MePrefODTChecker_Out_3.xml",
       "/cap/S_MePrefODTChecker_Ref_3.xml", "/cap/S_MePrefODTChecker_Ref_"},
      {"replay", KELRecordMode::Replay, false, "/rep/S_MePrefODTChecker_Out_3.xml", "/rep/S_MePrefODTChecker_Out_3.xml",
       "/rep/S_MePrefODTChecker_Out_"},
      {"replay that updates the capture", KELRecordMode::Replay, true, "/rep/S_MePrefODTChecker_Ref_3.xml",
       "/cap/S_MePrefODTChecker_Ref_3.xml", "/cap/S_MePrefODTChecker_Ref_"},
      {"neither", KELRecordMode::None, false, "/rep/S_MePrefODTChecker_Out_3.xml", "", ""},
  };
  for (const Case &c : cases) {
    KELAfrODTCheckpointFiles files = KELAfrODTFileNames::Checkpoint(3, c.mode, c.update);
    EXPECT_EQ(files.referenceFile, KELString("/cap/S_MePrefODTChecker_Ref_3.xml")) << c.what;
    EXPECT_EQ(files.replayFile, KELString(c.replayFile)) << c.what;
    EXPECT_EQ(files.target, KELString(c.target)) << c.what;
    EXPECT_EQ(files.seriesPrefix, KELString(c.series)) << c.what;
  }
}

TEST_F(KELAfrODTFileNamesTest, TheDirectoriesAreReadAtEachCheckpoint) {
  EXPECT_EQ(KELAfrODTFileNames::Checkpoint(1, KELRecordMode::Capture, false).target,
            KELString("/cap/S_MePrefODTChecker_Ref_1.xml"));
  // Changed between two calls, so a directory remembered from checkpoint 1 would send checkpoint 2
  // to "/cap".
  setenv("ADL_ODT_REF", "/elsewhere", 1);
  EXPECT_EQ(KELAfrODTFileNames::Checkpoint(2, KELRecordMode::Capture, false).target,
            KELString("/elsewhere/S_MePrefODTChecker_Ref_2.xml"));
}

TEST_F(KELAfrODTFileNamesTest, TheCommandDumpGoesToTheReplayDirectoryWhileRecording) {
  // The caller's path counts only outside a recording; in a capture or replay it is ignored, even
  // when empty.
  EXPECT_EQ(KELAfrODTFileNames::CommandDump("/home/u/page.xml", KELRecordMode::None), KELString("/home/u/page.xml"));
  EXPECT_EQ(KELAfrODTFileNames::CommandDump("/home/u/page.xml", KELRecordMode::Capture),
            KELString("/rep/S_Dump_out_1.xml"));
  EXPECT_EQ(KELAfrODTFileNames::CommandDump("", KELRecordMode::Replay), KELString("/rep/S_Dump_out_1.xml"));
}
