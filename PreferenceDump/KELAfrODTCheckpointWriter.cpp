//===- KELAfrODTCheckpointWriter.cpp - Numbered checkpoint dumps of a recorded run ---===//
#include "KELAfrODTCheckpointWriter.h"

#include "KELEnvironment.h"
#include "KELFileSystem.h"
#include "KELRecord.h"

// Numbers the checkpoints of the process, writes each to the file its mode calls for and, in a
// replay, compares the result with the capture. The counter is shared by all writers, so their
// files form one series. WriteODTCheckpoint stores both file names in members, so
// CompareODTCheckpoint is meaningful only after it.
int KELAfrODTCheckpointWriter::ODTCheckpointCount = 0;

namespace {
// The exit code that tells the replay's driver a checkpoint differs.
constexpr int kDifferenceExitCode = 120;
} // namespace

KELAfrODTCheckpointWriter::KELAfrODTCheckpointWriter(std::FILE *out, KELAfrPrefDumpWriter dumps)
    : _dumps(std::move(dumps)), _checker(out), _UpdateODTReference(KELEnvironment::IsSet("UpdateMEPrefODTChecker")) {}

void KELAfrODTCheckpointWriter::DeleteEarlierSeries(const KELString &seriesPrefix) {
  // Stops at the first number that cannot be deleted, normally the end of the series: with files 1
  // to 5, the attempt on 6 ends it.
  for (int k = 1; k <= kMaxNumberedFiles; ++k)
    if (FAILED(KELFileSystem::Delete(KELAfrODTFileNames::Numbered(seriesPrefix, k))))
      return;
}

long KELAfrODTCheckpointWriter::WriteODTCheckpoint(const KELAfrPrefDumpWriter::PageSource &page) {
  // Counted before any early return, so a checkpoint that writes nothing still uses up a number.
  int number = ++ODTCheckpointCount;
  KELRecord &recorder = KELRecord::GetMain();
  KELAfrODTCheckpointFiles files = KELAfrODTFileNames::Checkpoint(number, recorder.GetMode(), _UpdateODTReference);
  _ODTReferenceFile = files.referenceFile;
  _ODTReplayFile = files.replayFile;
  if (files.target.IsEmpty())
    return S_OK;
  if (number == 1)
    DeleteEarlierSeries(files.seriesPrefix);
  if (KELEnvironment::GetOrEmpty("ADL_ODT_REF", KELEnvRead::EachUse).IsEmpty())
    return E_FAIL;

  // The target's own directory: a replay writes below the replay directory.
  KELCreateDirectory(files.targetDirectory);
  HRESULT written = _dumps.WriteFile(files.target, page, KELAfrPrefDumpForm::Checkpoint);

  // An update has just rewritten the reference file itself, so there is nothing left to compare it
  // with.
  if (!_UpdateODTReference && recorder.IsReplaying() && CompareODTCheckpoint() != 0)
    KELSysRecordExit(kDifferenceExitCode);
  return SUCCEEDED(written) ? S_OK : E_FAIL;
}

int KELAfrODTCheckpointWriter::CompareODTCheckpoint() {
  return _checker.CompareODTCheckpoint(KELUnicodeString(_ODTReferenceFile), KELUnicodeString(_ODTReplayFile));
}
