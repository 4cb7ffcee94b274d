//===- KELAfrODTFileNames.cpp - Names of the dump and checkpoint files ----===//
#include "KELAfrODTFileNames.h"

#include "KELEnvironment.h"

namespace {
// Reads the variable anew, so a change made during the run takes effect at the next call.
KELString EachUse(const char *variable) { return KELEnvironment::GetOrEmpty(variable, KELEnvRead::EachUse); }
} // namespace

KELString KELAfrODTFileNames::Numbered(const KELString &seriesPrefix, int number) {
  // The number is not padded: prefix "ref/run_" and number 7 give "ref/run_7.xml".
  return seriesPrefix + KELString::Format("%d", number) + ".xml";
}

KELAfrODTCheckpointFiles KELAfrODTFileNames::Checkpoint(int number, KELRecordMode mode, bool update) {
  KELString replayDirectory = EachUse("ADL_ODT_OUT");
  KELString captureDirectory = EachUse("ADL_ODT_REF");
  KELString logName = EachUse("ODT_LOG_NAME");

  KELString capturePrefix = logName + "_" + "MePrefODTChecker_Ref_";
  // In an update both names share the capture prefix: with log name "run" and number 2, each ends
  // in "run_MePrefODTChecker_Ref_2.xml".
  KELString replayPrefix = update ? capturePrefix : logName + "_" + "MePrefODTChecker_Out_";

  KELAfrODTCheckpointFiles files;
  files.referenceFile = Numbered(captureDirectory + "/" + capturePrefix, number);
  files.replayFile = Numbered(replayDirectory + "/" + replayPrefix, number);
  // `update` wins over the mode, so an update has a target even when the recorder is idle. If
  // neither branch applies, the target stays empty, which WriteODTCheckpoint takes as nothing to
  // write.
  if (mode == KELRecordMode::Capture || update) {
    files.target = files.referenceFile;
    files.targetDirectory = captureDirectory;
    files.seriesPrefix = captureDirectory + "/" + capturePrefix;
  } else if (mode == KELRecordMode::Replay) {
    files.target = files.replayFile;
    files.targetDirectory = replayDirectory;
    files.seriesPrefix = replayDirectory + "/" + replayPrefix;
  }
  return files;
}

KELString KELAfrODTFileNames::CommandDump(const KELString &given, KELRecordMode mode) {
  if (mode == KELRecordMode::None)
    return given;
  // The "1" is fixed, so repeated command dumps with the same variables name the same file.
  return EachUse("ADL_ODT_OUT") + KELEnvironment::GetOrEmpty("ADL_ODT_SLASH") +
         KELEnvironment::GetOrEmpty("ODT_LOG_NAME") + "_Dump_out_1.xml";
}
