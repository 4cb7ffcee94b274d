//===- KELPrefBenchInstallation.cpp - A synthetic preferences installation ===//
#include "KELPrefBenchInstallation.h"

#include <cstdlib>
#include <fstream>

namespace {
namespace fs = std::filesystem;

// Builds the texts of pages, settings metadata and catalogs in memory and writes them to the
// folders of an installation. One page name ties its files together: page X has the class
// Xsettings, the repository XRepository and catalogs named X. Write copies the window files, then
// makes an add-on page for each node, the tree's message catalog, the numbered pages and the big
// page; it stops at the first failure and leaves what is already written. BuildFiles and
// BigPageFiles work out paths again from the same naming, so a change to the layout must be made
// there too.
constexpr const char *kSettingsNamespace = "urn:com:orvane:settings";

bool WriteFile(const fs::path &path, const std::string &text, std::string &error) {
  // This code is not looked at: if the folder cannot be made, the stream below does not open and
  // the write is reported as failed.
  std::error_code code;
  fs::create_directories(path.parent_path(), code);
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

// The one source of item names, shared by page, metadata and catalogs, which are matched by it.
// Numbering starts at 0 on each page, so pages repeat the same names.
std::string SettingName(int item) { return "Setting" + std::to_string(item); }

/// Numeric data types in turn, so that the controls of a page differ.
const char *DataType(int item) {
  static const char *const types[] = {"int", "double", "uint", "float", "short"};
  // Item 7 gives 7 % 5 = 2, so "uint".
  return types[item % 5];
}

std::string PageText(const std::string &name, int items) {
  // The class name is the page name with "settings" added; for BigPage this gives the
  // BigPagesettings that BigPageClass returns.
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CAfrComponents>\n  <Class Name=\"" + name +
                     "settings\">\n    <Component Class=\"KELCAfrComponent\" Name=\"" + name +
                     "\" Model=\"KELCAfrPreferencePage\">\n      <Property Name=\"Title\" Value=\"Page " + name +
                     "\"/>\n      <Property Name=\"Resource\" Value=\"" + name +
                     "\"/>\n      <Property Name=\"RepositoryName\" Value=\"" + name + "Repository\"/>\n";
  for (int item = 0; item < items; ++item)
    text += "      <Component Class=\"KELCAfrComponent\" Name=\"" + SettingName(item) +
            "\" Model=\"KELAfrPrefItem\">\n        <Property Name=\"Resource\" Value=\"" + name +
            "\"/>\n        <Property Name=\"Name\" Value=\"" + SettingName(item) +
            "\"/>\n        <Property Name=\"Lock\" Value=\"0\"/>\n      </Component>\n";
  return text + "    </Component>\n  </Class>\n</CAfrComponents>\n";
}

std::string MetadataText(int items) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<s:settings xmlns:s=\"" + std::string(kSettingsNamespace) + "\">\n";
  for (int item = 0; item < items; ++item) {
    std::string type = DataType(item);
    // The data type serves as the element's name. Item 8 becomes a float with the default 8 % 7 =
    // 1; defaults stay within 0 to 6 and so inside the Min and Max that ResourcesText writes.
    text += "  <s:attribute name=\"" + SettingName(item) + "\"><role>user</role><" + type + "><default><value>" +
            std::to_string(item % 7) + "</value></default></" + type + "></s:attribute>\n";
  }
  return text + "</s:settings>\n";
}

std::string MessagesText(const std::string &name, int items) {
  std::string text = name + ".Title = \"Page " + name + "\";\n";
  for (int item = 0; item < items; ++item)
    text += SettingName(item) + ".Title = \"Value number " + std::to_string(item) + "\";\n" + SettingName(item) +
            ".ShortHelp = \"Help of value " + std::to_string(item) + "\";\n";
  return text;
}

std::string ResourcesText(int items) {
  std::string text;
  for (int item = 0; item < items; ++item)
    text += SettingName(item) + ".Min = \"0\";\n" + SettingName(item) + ".Max = \"1000\";\n";
  return text;
}

bool WritePage(const fs::path &root, const std::string &relativeFolder, const std::string &name, int items,
               std::string &error) {
  // The chain ends at the first file that fails, so error names that one. Only the component file
  // goes into relativeFolder; the other three share flat folders, so page names must differ across
  // all nodes.
  return WriteFile(root / "CAfrComponents" / relativeFolder / (name + ".xml"), PageText(name, items), error) &&
         WriteFile(root / "msgcatalog" / "English" / (name + ".KELNls"), MessagesText(name, items), error) &&
         WriteFile(root / "msgcatalog" / (name + ".KELRsc"), ResourcesText(items), error) &&
         WriteFile(root / "SettingsMetadata" / (name + "Repository.xml"), MetadataText(items), error);
}

// The folder on disk, with forward slashes. It must name the same node as NodePath, which uses the
// backslashes of a tree path.
std::string NodeFolder(int node) { return "MainPreferences/Bench/Node" + std::to_string(node); }
std::string AddOnName(int node) { return "BenchAddOn" + std::to_string(node); }
} // namespace

std::string KELPrefBenchInstallation::NodePath(int node) {
  return "MainPreferences\\Bench\\Node" + std::to_string(node);
}

bool KELPrefBenchInstallation::Write(const fs::path &root, const Shape &shape, const fs::path &sampleComponents,
                                     std::string &error) {
  for (const char *window : {"PreferenceWindow.xml", "PreferenceWindow_A2X.xml", "PreferenceWindow_Test.xml"}) {
    std::error_code code;
    fs::create_directories(root / "CAfrComponents", code);
    fs::copy_file(sampleComponents / window, root / "CAfrComponents" / window, fs::copy_options::overwrite_existing,
                  code);
    // copy_file sets or clears the code itself, so this tests the copy alone; a folder that could
    // not be made shows up here as a failed copy.
    if (code) {
      error = "cannot copy " + (sampleComponents / window).string() + ": " + code.message();
      return false;
    }
  }
  // Gathers the display names of all nodes during the loop and is written once after it.
  std::string tree = "MainPreferences.Display = \"Main\";\nBench.Display = \"Bench\";\n";
  for (int node = 0; node < shape.nodes; ++node) {
    // For node 4 the add-on is BenchAddOn4, and its resource catalog gets the line
    // BenchAddOn4.Location = "MainPreferences\\Bench\\Node4", with the backslashes doubled in the
    // file.
    std::string addOn = AddOnName(node);
    std::string nodeName = "Node" + std::to_string(node);
    tree += nodeName + ".Display = \"Node " + std::to_string(node) + "\";\n";
    // The add-on's catalogs hold its page's texts and the location that places the node.
    if (!WriteFile(root / "CAfrComponents" / "ADKPreferences" / (addOn + ".xml"), PageText(addOn, 1), error) ||
        !WriteFile(root / "SettingsMetadata" / (addOn + "Repository.xml"), MetadataText(1), error) ||
        !WriteFile(root / "msgcatalog" / (addOn + ".KELRsc"),
                   addOn + ".Location = \"MainPreferences\\\\Bench\\\\" + nodeName + "\";\n" + nodeName +
                       ".Icon = \"I_" + nodeName + "\";\n" + ResourcesText(1),
                   error) ||
        !WriteFile(root / "msgcatalog" / "English" / (addOn + ".KELNls"),
                   "Bench.Display = \"Bench\";\n" + nodeName + ".Display = \"Node " + std::to_string(node) + "\";\n" +
                       MessagesText(addOn, 1),
                   error))
      return false;
  }
  if (!WriteFile(root / "msgcatalog" / "English" / "KELCMainPreferencesTree.KELNls", tree, error))
    return false;
  // Deals the pages out in turn: with 50 nodes, page 57 goes to Node7 and 1000 pages make 20 for
  // each node. The remainder needs at least one node as soon as there is a page.
  for (int page = 0; page < shape.pages; ++page)
    if (!WritePage(root, NodeFolder(page % shape.nodes), "Page" + std::to_string(page), shape.itemsPerPage, error))
      return false;
  // The big page is written even when the shape asks for no pages. Its name sorts before "Page0"
  // in byte order, which puts it first in Node0's folder.
  return WritePage(root, NodeFolder(0), "BigPage", shape.bigPageItems, error);
}

std::vector<fs::path> KELPrefBenchInstallation::BuildFiles(const fs::path &root, const Shape &shape) {
  // The window file must stay first: the bare Build benchmark parses the front entry as XML and
  // reads the rest as plain bytes.
  std::vector<fs::path> files{root / "CAfrComponents" / "PreferenceWindow.xml"};
  for (int node = 0; node < shape.nodes; ++node)
    files.push_back(root / "msgcatalog" / (AddOnName(node) + ".KELRsc"));
  return files;
}

std::vector<fs::path> KELPrefBenchInstallation::BigPageFiles(const fs::path &root) {
  // The metadata file stays last, as the manager benchmark takes it with back().
  return {root / "CAfrComponents" / BigPageFile(), root / "SettingsMetadata" / "BigPageRepository.xml"};
}

KELPrefBenchInstallation::Shape KELPrefBenchInstallation::ShapeFromEnvironment(int nodes) {
  auto number = [](const char *name, int fallback) {
    const char *value = std::getenv(name);
    // An unset or empty variable gives the fallback, while text that is no number gives 0 through
    // atoi.
    return value && *value ? std::atoi(value) : fallback;
  };
  // bigPageItems has no variable and keeps its default of 100.
  Shape shape;
  shape.pages = number("KEL_BENCH_PAGES", 1000);
  shape.itemsPerPage = number("KEL_BENCH_ITEMS", 20);
  shape.nodes = number("KEL_BENCH_NODES", nodes);
  return shape;
}
