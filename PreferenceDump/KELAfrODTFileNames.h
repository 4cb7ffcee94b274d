//===- KELAfrODTFileNames.h - Names of the dump and checkpoint files -*- C++ -*-===//
#pragma once

#include "KELRecord.h"
#include "KELString.h"

/// The files of one checkpoint: where the capture and the replay put it,
/// which of the two this run writes, and the prefix shared by the numbered
/// files of that series.
struct KELAfrODTCheckpointFiles {
  /// Capture directory, "/", "<log>_MePrefODTChecker_Ref_", number, ".xml".
  KELString referenceFile;
  /// Replay directory, "/", the replay prefix, number, ".xml"; the replay
  /// prefix is "<log>_MePrefODTChecker_Out_", or the capture prefix when the
  /// replay updates the captured files.
  KELString replayFile;
  /// The file this run writes: the reference file in a capture or an update,
  /// the replay file in a replay; empty when the recorder does neither.
  KELString target;
  /// The directory of the target; empty without a target.
  KELString targetDirectory;
  /// The target's directory, "/" and prefix: the numbered files of the series
  /// are this, a number and ".xml".
  KELString seriesPrefix;
};

/// The names of the files that dumps are written to, from the directory
/// variables of a recorded run: "ADL_ODT_REF" (capture directory),
/// "ADL_ODT_OUT" (replay directory), "ODT_LOG_NAME" (log name) and
/// "ADL_ODT_SLASH" (the separator the command dump puts after the replay
/// directory).
class KELAfrODTFileNames {
public:
  /// The files of checkpoint `number`. The directories and the log name are
  /// read at each call; `update` is true when the replay rewrites the
  /// captured files ("UpdateMEPrefODTChecker" defined).
  static KELAfrODTCheckpointFiles Checkpoint(int number, KELRecordMode mode, bool update);

  /// The file of the command dump: `given` when the recorder neither
  /// captures nor replays; otherwise "ADL_ODT_OUT" (read at each call),
  /// "ADL_ODT_SLASH" and "ODT_LOG_NAME" (each read once per process) and
  /// "_Dump_out_1.xml".
  static KELString CommandDump(const KELString &given, KELRecordMode mode);

  /// The numbered file `number` of the series that starts with `seriesPrefix`.
  static KELString Numbered(const KELString &seriesPrefix, int number);
};
