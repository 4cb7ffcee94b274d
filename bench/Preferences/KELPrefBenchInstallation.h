//===- KELPrefBenchInstallation.h - A synthetic preferences installation -*- C++ -*-===//
#pragma once

#include <filesystem>
#include <string>
#include <vector>

/// Writes a synthetic installation for the preference benchmarks: N page
/// files of M items spread over K tree nodes, each page with its message
/// catalog and its settings metadata, one add-on page per node (its
/// location catalog makes Build create the node), one page of a larger
/// number of items, and the window files copied from the sample.
///
/// Layout below the root: msgcatalog/ (catalogs, "English/" for messages),
/// CAfrComponents/ (window files; MainPreferences/Bench/Node<k>/ page files;
/// ADKPreferences/ add-on pages), SettingsMetadata/ (one file per page).
class KELPrefBenchInstallation {
public:
  struct Shape {
    int pages = 1000;
    int itemsPerPage = 20;
    int nodes = 50;
    int bigPageItems = 100;
  };

  /// The shape a benchmark run asks for: KEL_BENCH_PAGES, KEL_BENCH_ITEMS and
  /// KEL_BENCH_NODES when set, else 1,000 pages of 20 items on `nodes` nodes.
  static Shape ShapeFromEnvironment(int nodes);

  /// Writes the installation below `root`; false (with `error`) when a file
  /// cannot be written or the sample window files are missing.
  static bool Write(const std::filesystem::path &root, const Shape &shape,
                    const std::filesystem::path &sampleComponents, std::string &error);

  /// The tree path of node `k` ("MainPreferences\\Bench\\Node<k>").
  static std::string NodePath(int node);
  /// The class and file name of the big page.
  static std::string BigPageClass() { return "BigPagesettings"; }
  static std::string BigPageFile() { return "MainPreferences/Bench/Node0/BigPage.xml"; }
  /// The files a Build reads: the window file and the add-on location catalogs.
  static std::vector<std::filesystem::path> BuildFiles(const std::filesystem::path &root, const Shape &shape);
  /// The files the big page's expansion reads: the page file and its settings metadata.
  static std::vector<std::filesystem::path> BigPageFiles(const std::filesystem::path &root);
};
