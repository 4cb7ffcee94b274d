//===- KELPrefBenchGenerate.cpp - Writes a synthetic preferences installation ===//
#include "KELPrefBenchInstallation.h"

#include <cstdio>
#include <cstdlib>

// Writes a synthetic preferences installation below the folder given, with optional counts of
// pages, items and nodes, and returns 2 for bad arguments or 1 when writing fails.
int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <folder> [pages [items-per-page [nodes]]]\n", argv[0]);
    return 2;
  }
  KELPrefBenchInstallation::Shape shape;
  if (argc > 2)
    shape.pages = std::atoi(argv[2]);
  if (argc > 3)
    shape.itemsPerPage = std::atoi(argv[3]);
  if (argc > 4)
    shape.nodes = std::atoi(argv[4]);
  // atoi turns text that is no number into 0, which passes for pages and items but not for nodes,
  // by whose count the pages are spread.
  if (shape.pages < 0 || shape.itemsPerPage < 0 || shape.nodes < 1) {
    std::fprintf(stderr, "pages and items must not be negative, and there must be a node\n");
    return 2;
  }
  std::string error;
  if (!KELPrefBenchInstallation::Write(argv[1], shape, KEL_SAMPLE_COMPONENTS, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("wrote %d pages of %d items over %d nodes below %s (KELMsgCatalogPath=%s/msgcatalog)\n", shape.pages,
              shape.itemsPerPage, shape.nodes, argv[1], argv[1]);
  return 0;
}
