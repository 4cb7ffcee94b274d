//===- KELAfrODTCheckpointWriterTest.cpp - Checkpoints of a recorded run ---===//
#include "KELAfrODTCheckpointWriter.h"
#include "KELDumpTestSupport.h"
#include "KELRecord.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {
// Drives KELAfrODTCheckpointWriter through a capture, a replay, an updating replay and a run that
// does neither, and checks which files appear, what the report says and which exit code is raised.
// The fixture points the directory variables at "ref" and "out" in a temporary folder and collects
// exit codes through its own hook, so that a replay ended by the writer comes back to the test.
// The checkpoint count and the record mode belong to the process, not to a writer: tests that seed
// a capture file take its number from Next(), and TearDown resets the mode.
const KELAfrPrefDumpWriter kShortForm([] { return false; });

KELAfrPrefDumpPage Page(const char *value) {
  KELAfrPrefDumpPage page;
  page.name = "Display";
  page.children = {Item("Grid", value)};
  return page;
}

// The source keeps only the pointer, so the text must still exist when the writer calls it; the
// callers pass string literals.
KELAfrPrefDumpWriter::PageSource Found(const char *value) {
  return [value] { return std::vector<KELAfrPrefDumpPage>{Page(value)}; };
}

class KELAfrODTCheckpointWriterTest : public ::testing::Test {
protected:
  void SetUp() override {
    UseSampleCatalogs();
    SetVariable("ADL_ODT_REF", (_folder.Path() / "ref").c_str());
    SetVariable("ADL_ODT_OUT", (_folder.Path() / "out").c_str());
    SetVariable("ODT_LOG_NAME", "S");
    // Cleared so that a value inherited from the environment cannot turn the comparing replays
    // into updating ones.
    SetVariable("UpdateMEPrefODTChecker", nullptr);
    // The hook captures this fixture, so TearDown must put the previous one back before the
    // fixture is destroyed.
    _previousHook = KELRecord::SetExitHook([this](int code) { _exitCodes.push_back(code); });
  }
  void TearDown() override {
    KELRecord::SetExitHook(_previousHook);
    // The mode outlives the test; the test of a run that is neither captured nor replayed sets
    // none itself and relies on None.
    KELRecord::GetMain().SetMode(KELRecordMode::None);
    for (const char *variable : {"ADL_ODT_REF", "ADL_ODT_OUT", "ODT_LOG_NAME", "UpdateMEPrefODTChecker"})
      SetVariable(variable, nullptr);
    KELCatalogPath::ForgetConfiguration();
  }

  // Expected path relative to the folder, with "S" from ODT_LOG_NAME: Ref(3) is
  // "ref/S_MePrefODTChecker_Ref_3.xml".
  static std::string Ref(int number) { return "ref/S_MePrefODTChecker_Ref_" + std::to_string(number) + ".xml"; }
  static std::string Out(int number) { return "out/S_MePrefODTChecker_Out_" + std::to_string(number) + ".xml"; }
  bool Exists(const std::string &relative) const { return fs::exists(_folder.Path() / relative); }
  // Read this before WriteODTCheckpoint, which moves the count on: at count 0 the coming
  // checkpoint uses number 1.
  static int Next() { return KELAfrODTCheckpointWriter::GetCheckpointCount() + 1; }

  KELTempDir _folder;
  KELCapturedOutput _report;
  KELRecord::ExitHook _previousHook;
  std::vector<int> _exitCodes;
};
} // namespace

TEST_F(KELAfrODTCheckpointWriterTest, ACaptureWritesNumberedFilesAndItsFirstCheckpointClearsAnEarlierSeries) {
  ASSERT_EQ(KELAfrODTCheckpointWriter::GetCheckpointCount(), 0) << "runs in a process of its own, as under ctest";
  // An earlier run left 1, 2 and 4: the deletion stops at the first number it cannot delete.
  for (int number : {1, 2, 4})
    _folder.Write(Ref(number), "old");
  KELRecord::GetMain().SetMode(KELRecordMode::Capture);
  KELAfrODTCheckpointWriter writer(_report.Stream(), kShortForm);

  // Deletes 1 and 2, finds no 3 and stops, then writes a new 1. Checking 2 before the second
  // checkpoint tells deletion apart from overwriting, and 4 stays because it lies behind the gap.
  EXPECT_EQ(writer.WriteODTCheckpoint(Found("1")), S_OK);
  EXPECT_FALSE(Exists(Ref(2)));
  EXPECT_EQ(_folder.Read(Ref(4)), "old");
  EXPECT_EQ(writer.WriteODTCheckpoint(Found("2")), S_OK);
  EXPECT_EQ(writer.WriteODTCheckpoint(Found("3")), S_OK);

  EXPECT_EQ(KELAfrODTCheckpointWriter::GetCheckpointCount(), 3);
  EXPECT_EQ(writer.GetReferenceFile(), KELString((_folder.Path() / Ref(3)).string()));
  // The replay name is set during a capture too, although nothing is written under "out".
  EXPECT_EQ(writer.GetReplayFile(), KELString((_folder.Path() / Out(3)).string()));
  for (int number : {1, 2, 3}) {
    std::string value = std::to_string(number);
    EXPECT_EQ(_folder.Read(Ref(number)),
              kShortForm.DumpText({Page(value.c_str())}, KELAfrPrefDumpForm::Checkpoint).Str());
  }
  EXPECT_FALSE(fs::exists(_folder.Path() / "out"));
  EXPECT_TRUE(_exitCodes.empty());
  EXPECT_EQ(_report.Text(), "");
}

TEST_F(KELAfrODTCheckpointWriterTest, AReplayThatShowsTheCapturedValuesGoesOn) {
  int number = Next();
  // The seed comes from the same writer form as the replay, so equal values give equal files.
  _folder.Write(Ref(number), kShortForm.DumpText({Page("7")}, KELAfrPrefDumpForm::Checkpoint).Str());
  KELRecord::GetMain().SetMode(KELRecordMode::Replay);
  KELAfrODTCheckpointWriter writer(_report.Stream(), kShortForm);

  EXPECT_EQ(writer.WriteODTCheckpoint(Found("7")), S_OK);
  EXPECT_TRUE(Exists(Out(number)));
  EXPECT_TRUE(_exitCodes.empty());
  EXPECT_EQ(_report.Text(), "");
  EXPECT_TRUE(KELRecord::GetMain().IsReplaying());
}

TEST_F(KELAfrODTCheckpointWriterTest, AReplayThatShowsAnotherValueIsEndedWithCode120) {
  int number = Next();
  _folder.Write(Ref(number), kShortForm.DumpText({Page("7")}, KELAfrPrefDumpForm::Checkpoint).Str());
  KELRecord::GetMain().SetMode(KELRecordMode::Replay);
  KELAfrODTCheckpointWriter writer(_report.Stream(), kShortForm);

  // A difference does not show in the result, which stays S_OK; it shows in the exit hook, the
  // recorded exit code and the report.
  EXPECT_EQ(writer.WriteODTCheckpoint(Found("8")), S_OK);
  EXPECT_EQ(_exitCodes, std::vector<int>{120});
  EXPECT_EQ(KELRecord::GetMain().GetExitCode(), 120);
  std::string text = _report.Text();
  EXPECT_NE(text.find("Capture : Item Value=\"7\"\nReplay  : Item Value=\"8\"\n"), std::string::npos) << text;
  // The name after "Page :" is the item's, "Grid", not the page's, "Display".
  EXPECT_NE(text.find("Page : \"Grid\"\n"), std::string::npos) << text;
}

TEST_F(KELAfrODTCheckpointWriterTest, AReplayWithoutItsCaptureFileIsEndedToo) {
  KELRecord::GetMain().SetMode(KELRecordMode::Replay);
  KELAfrODTCheckpointWriter writer(_report.Stream(), kShortForm);
  // The new folder holds no file for this number. The run ends as after a difference, with S_OK
  // and code 120, and only the message tells the two apart.
  EXPECT_EQ(writer.WriteODTCheckpoint(Found("7")), S_OK);
  EXPECT_EQ(_exitCodes, std::vector<int>{120});
  EXPECT_NE(_report.Text().find("The capture file cannot be read.\n"), std::string::npos) << _report.Text();
}

TEST_F(KELAfrODTCheckpointWriterTest, WithoutACaptureDirectoryNothingIsWrittenNorCompared) {
  SetVariable("ADL_ODT_REF", "");
  KELRecord::GetMain().SetMode(KELRecordMode::Replay);
  KELAfrODTCheckpointWriter writer(_report.Stream(), kShortForm);
  bool asked = false;
  // The flag shows that the call fails before any page is collected, and the empty exit code list
  // shows that the replay is not ended for it.
  EXPECT_EQ(writer.WriteODTCheckpoint([&asked] {
    asked = true;
    return std::vector<KELAfrPrefDumpPage>{};
  }),
            static_cast<long>(E_FAIL));
  EXPECT_FALSE(asked);
  EXPECT_FALSE(fs::exists(_folder.Path() / "out"));
  EXPECT_TRUE(_exitCodes.empty());
  EXPECT_EQ(_report.Text(), "");
}

TEST_F(KELAfrODTCheckpointWriterTest, AnUpdatingReplayRewritesTheCaptureFileWithoutComparing) {
  SetVariable("UpdateMEPrefODTChecker", "1");
  int number = Next();
  _folder.Write(Ref(number), kShortForm.DumpText({Page("7")}, KELAfrPrefDumpForm::Checkpoint).Str());
  KELRecord::GetMain().SetMode(KELRecordMode::Replay);
  KELAfrODTCheckpointWriter writer(_report.Stream(), kShortForm);
  // Without the update a replay of "8" against "7" would end with code 120, so the rest makes
  // sense only if this holds.
  ASSERT_TRUE(writer.IsUpdatingReference());

  EXPECT_EQ(writer.WriteODTCheckpoint(Found("8")), S_OK);
  EXPECT_EQ(_folder.Read(Ref(number)), kShortForm.DumpText({Page("8")}, KELAfrPrefDumpForm::Checkpoint).Str());
  // An updating replay puts "Ref" into the replay name as well, but only as a name: the "out"
  // folder is never created.
  EXPECT_EQ(writer.GetReplayFile(),
            KELString((_folder.Path() / "out/S_MePrefODTChecker_Ref_").string() + std::to_string(number) + ".xml"));
  EXPECT_FALSE(fs::exists(_folder.Path() / "out"));
  EXPECT_TRUE(_exitCodes.empty());
}

TEST_F(KELAfrODTCheckpointWriterTest, ARunThatIsNeitherCapturedNorReplayedWritesNothing) {
  KELAfrODTCheckpointWriter writer(_report.Stream(), kShortForm);
  bool asked = false;
  // Not recording counts as success, unlike a missing capture directory, which gives E_FAIL.
  EXPECT_EQ(writer.WriteODTCheckpoint([&asked] {
    asked = true;
    return std::vector<KELAfrPrefDumpPage>{};
  }),
            S_OK);
  EXPECT_FALSE(asked);
  EXPECT_FALSE(fs::exists(_folder.Path() / "ref"));
  EXPECT_FALSE(fs::exists(_folder.Path() / "out"));
}

TEST_F(KELAfrODTCheckpointWriterTest, ACheckpointWithoutAPageWritesAnEmptyDumpThatTheReplayCompares) {
  int number = Next();
  _folder.Write(Ref(number), kShortForm.DumpText({}, KELAfrPrefDumpForm::Checkpoint).Str());
  KELRecord::GetMain().SetMode(KELRecordMode::Replay);
  KELAfrODTCheckpointWriter writer(_report.Stream(), kShortForm);
  // An empty page list is still a checkpoint: the file is written and matches the seeded dump, so
  // no exit code follows.
  EXPECT_EQ(writer.WriteODTCheckpoint([] { return std::vector<KELAfrPrefDumpPage>{}; }), S_OK);
  EXPECT_EQ(_folder.Read(Out(number)), kShortForm.DumpText({}, KELAfrPrefDumpForm::Checkpoint).Str());
  EXPECT_TRUE(_exitCodes.empty());
}
