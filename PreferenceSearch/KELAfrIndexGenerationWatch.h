//===- KELAfrIndexGenerationWatch.h - Who is told how far index generation is -*- C++ -*-===//
#pragma once

#include "KELAfrSearchIndexGeneration.h"
#include "KELString.h"

/// The one watcher of the process's index generations, whichever starts
/// them (a stale index written again before a search, GenerateSearchIndexFile,
/// the host's index command). Index generation runs on the user-interface
/// thread; the watcher is called there and must hand the news on quickly.
class KELAfrIndexGenerationWatch {
public:
  /// Installs `watcher` (null: nobody is told).
  static void Set(KELAfrIndexGenerationProgress watcher) { _Watcher = watcher; }
  /// A generation over `total` nodes begins.
  static void Begin(int total);
  /// The generation reached the node at `nodePath`.
  static void Visit(const KELString &nodePath);
  /// The generation is over, written or abandoned.
  static void End();

private:
  static KELAfrIndexGenerationProgress _Watcher;
  static int _Visited;
  static int _Total;
};
