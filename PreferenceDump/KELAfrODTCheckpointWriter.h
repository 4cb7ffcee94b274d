//===- KELAfrODTCheckpointWriter.h - Numbered checkpoint dumps of a recorded run -*- C++ -*-===//
#pragma once

#include "KELAfrODTChecker.h"
#include "KELAfrODTFileNames.h"
#include "KELAfrPrefDumpWriter.h"
#include "KELStatus.h"

#include <cstdio>

/// Writes the numbered checkpoint dumps of a captured or replayed run and,
/// in a replay, compares each with the captured one and ends the replay with
/// exit code 120 when they differ.
///
/// The checkpoint number counts the checkpoints of the process from 1; the
/// first of a process deletes the numbered files of an earlier run of the same
/// series. When the environment variable "UpdateMEPrefODTChecker" is defined
/// (read once per process), a replay rewrites the captured files instead of
/// being compared with them. In a run that is neither captured nor replayed
/// (and without that variable) a checkpoint has no file to write: it writes
/// nothing.
class KELAfrODTCheckpointWriter {
public:
  /// Reports go to `out`; `dumps` writes the page.
  explicit KELAfrODTCheckpointWriter(std::FILE *out = stdout, KELAfrPrefDumpWriter dumps = KELAfrPrefDumpWriter());

  /// Writes the next checkpoint: `page` is asked for the page (at most one)
  /// once the file is open; without one the file holds an empty dump. 0, or
  /// E_FAIL when the capture directory "ADL_ODT_REF" is not set (nothing is
  /// then written) or the file cannot be written.
  long WriteODTCheckpoint(const KELAfrPrefDumpWriter::PageSource &page);

  /// Compares the files of the last checkpoint; see KELAfrODTChecker.
  int CompareODTCheckpoint();

  /// Checkpoints written by this process so far.
  static int GetCheckpointCount() { return ODTCheckpointCount; }

  const KELString &GetReferenceFile() const { return _ODTReferenceFile; }
  const KELString &GetReplayFile() const { return _ODTReplayFile; }
  bool IsUpdatingReference() const { return _UpdateODTReference; }
  const KELAfrODTChecker &GetChecker() const { return _checker; }

  /// The highest number of an earlier run's file that the first checkpoint deletes.
  static constexpr int kMaxNumberedFiles = 9999;

private:
  static void DeleteEarlierSeries(const KELString &seriesPrefix);

  static int ODTCheckpointCount;

  KELAfrPrefDumpWriter _dumps;
  KELAfrODTChecker _checker;
  KELString _ODTReferenceFile;
  KELString _ODTReplayFile;
  bool _UpdateODTReference = false;
};
