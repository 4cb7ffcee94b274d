//===- KELBenchRatio.h - Our cost against the bare cost, from one run -*- C++ -*-===//
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

/// A console reporter that also keeps each run's time per iteration, so that
/// once all runs are done a benchmark prints the ratio of our cost to the
/// cost of the bare work underneath, side by side.
class KELBenchRatio : public benchmark::ConsoleReporter {
public:
  /// One line of the table: what is compared, our benchmark and the bare one.
  struct Row {
    const char *what;
    const char *ours;
    const char *bare;
  };
  enum class Clock { Real, Processor };

  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
      if (run.iterations <= 0 || run.error_occurred)
        continue;
      // Seconds, so that benchmarks shown in different units still compare.
      const double perSecond = benchmark::GetTimeUnitMultiplier(run.time_unit);
      _real[run.benchmark_name()] = run.GetAdjustedRealTime() / perSecond;
      _processor[run.benchmark_name()] = run.GetAdjustedCPUTime() / perSecond;
    }
  }

  /// Prints a line for each row whose two benchmarks both ran; with
  /// repetitions, of their medians (a plain name then holds only the last
  /// repetition).
  void Print(const std::vector<Row> &rows, Clock clock = Clock::Real) const {
    for (const Row &row : rows)
      for (const char *suffix : {"_median", ""}) {
        const double ours = Seconds(std::string(row.ours) + suffix, clock);
        const double bare = Seconds(std::string(row.bare) + suffix, clock);
        if (ours > 0 && bare > 0) {
          PrintLine(row.what, ours / bare, std::string(row.ours) + " / " + row.bare + suffix);
          break;
        }
      }
  }

  /// One line of a ratio table; `source` names the two costs compared.
  static void PrintLine(const char *what, double ratio, const std::string &source = "") {
    if (source.empty())
      std::printf("  %-58s %8.2f x\n", what, ratio);
    else
      std::printf("  %-58s %8.2f x  (%s)\n", what, ratio, source.c_str());
  }

private:
  /// The time per iteration of `name`, or 0 when it did not run.
  double Seconds(const std::string &name, Clock clock) const {
    const std::map<std::string, double> &times = clock == Clock::Real ? _real : _processor;
    auto found = times.find(name);
    return found == times.end() ? 0 : found->second;
  }

  std::map<std::string, double> _real;
  std::map<std::string, double> _processor;
};
