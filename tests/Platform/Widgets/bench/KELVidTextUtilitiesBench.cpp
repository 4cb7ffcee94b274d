//===- KELVidTextUtilitiesBench.cpp - Cost of measuring label texts -------===//
// Measures the titles of a page's items with KELVidTextUtilities and, side by
// side, with bare FreeType calls on the same font (load the face once, sum the
// unhinted advances of each character). Prints our cost over the bare cost.
#include "KELVidTextUtilities.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {
const std::vector<std::string> &Titles() {
  static const std::vector<std::string> titles = {"Grid spacing",
                                                  "Display the 3D compass",
                                                  "Background colour",
                                                  "Line thickness",
                                                  "Number of decimal places",
                                                  "Save the session on exit",
                                                  "Highlight search results",
                                                  "Default unit of length",
                                                  "Épaisseur des traits",
                                                  "Schriftart der Bemaßung",
                                                  "Show tool tips",
                                                  "Undo levels"};
  return titles;
}

/// The bare work: one face, advances summed code point by code point (ASCII
/// and Latin-1 texts decode byte pairs; enough for the titles above).
class BareMeasure {
public:
  BareMeasure() {
    FT_Init_FreeType(&_library);
    FT_New_Face(_library, KELVidTextUtilities::DefaultFontFile, 0, &_face);
    FT_Set_Pixel_Sizes(_face, 0, KELVidTextUtilities::DefaultPixelSize);
  }
  ~BareMeasure() {
    FT_Done_Face(_face);
    FT_Done_FreeType(_library);
  }
  float Width(const std::string &text) {
    float width = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
      unsigned long codePoint = static_cast<unsigned char>(text[i]);
      if (codePoint >= 0xC0 && i + 1 < text.size())
        codePoint = ((codePoint & 0x1F) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F);
      FT_Fixed advance = 0;
      FT_Get_Advance(_face, FT_Get_Char_Index(_face, codePoint), FT_LOAD_NO_HINTING, &advance);
      width += static_cast<float>(advance) / 65536.0f;
    }
    return width;
  }

private:
  FT_Library _library = nullptr;
  FT_Face _face = nullptr;
};

void BM_GetDefaultStringSize(benchmark::State &state) {
  std::vector<KELUnicodeString> titles;
  for (const auto &title : Titles())
    titles.emplace_back(std::string_view(title));
  for (auto _ : state)
    for (const auto &title : titles)
      benchmark::DoNotOptimize(KELVidTextUtilities::GetDefaultStringSize(title));
  state.SetItemsProcessed(state.iterations() * static_cast<long>(titles.size()));
}
BENCHMARK(BM_GetDefaultStringSize);

void BM_BareFreeTypeAdvances(benchmark::State &state) {
  BareMeasure bare;
  for (auto _ : state)
    for (const auto &title : Titles())
      benchmark::DoNotOptimize(bare.Width(title));
  state.SetItemsProcessed(state.iterations() * static_cast<long>(Titles().size()));
}
BENCHMARK(BM_BareFreeTypeAdvances);

/// Keeps the real time per iteration of each benchmark to print the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const auto &run : runs)
      times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};
} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double ours = reporter.times["BM_GetDefaultStringSize"];
  double bare = reporter.times["BM_BareFreeTypeAdvances"];
  if (ours > 0.0 && bare > 0.0)
    std::printf("text measurement / bare FreeType advances: %.2f\n", ours / bare);
  benchmark::Shutdown();
  return 0;
}
