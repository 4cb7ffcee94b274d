//===- KELGoldenFile.cpp - Whole outputs compared with checked-in files ---===//
#include "KELGoldenFile.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {
// Beyond this many cells the line table is not built: the diff then replaces
// every line, still a true diff, only a longer one.
constexpr std::size_t kMaxTableCells = 4'000'000;

struct Edit {
  char kind; // ' ' kept, '-' removed, '+' added
  std::string line;
  int expectedLine; // 1-based line in the expected text before this edit
  int actualLine;   // the same in the actual text
};

std::vector<std::string> LinesOf(const std::string &text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::vector<Edit> EditsOf(const std::vector<std::string> &a, const std::vector<std::string> &b) {
  std::size_t n = a.size(), m = b.size();
  std::vector<Edit> edits;
  int ai = 1, bi = 1;
  if ((n + 1) * (m + 1) > kMaxTableCells) {
    for (const std::string &line : a)
      edits.push_back({'-', line, ai++, bi});
    for (const std::string &line : b)
      edits.push_back({'+', line, ai, bi++});
    return edits;
  }
  // common[i][j]: length of the longest common subsequence of a[i..] and b[j..].
  std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
  for (std::size_t i = n; i-- > 0;)
    for (std::size_t j = m; j-- > 0;)
      common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
  std::size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && a[i] == b[j]) {
      edits.push_back({' ', a[i++], ai++, bi++});
      ++j;
    } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
      // Removals before additions, as diffs show a changed line.
      edits.push_back({'-', a[i++], ai++, bi});
    } else {
      edits.push_back({'+', b[j++], ai, bi++});
    }
  }
  return edits;
}

std::string HunkRange(int start, int count) {
  // An empty range names the line before it, as every unified diff does.
  return std::to_string(count == 0 ? start - 1 : start) + "," + std::to_string(count);
}

std::string ReadFile(const std::filesystem::path &path, bool &found) {
  std::ifstream in(path, std::ios::binary);
  found = static_cast<bool>(in);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
} // namespace

std::string KELGoldenFile::UnifiedDiff(const std::string &expected, const std::string &actual,
                                       const std::string &expectedName, const std::string &actualName) {
  if (expected == actual)
    return {};
  std::vector<Edit> edits = EditsOf(LinesOf(expected), LinesOf(actual));
  std::ostringstream out;
  out << "--- " << expectedName << "\n+++ " << actualName << "\n";
  bool changed = false;
  std::size_t at = 0;
  while (at < edits.size()) {
    if (edits[at].kind == ' ') {
      ++at;
      continue;
    }
    changed = true;
    // A hunk: the changes that lie closer than two contexts, with a context on each side.
    std::size_t first = at >= kContextLines ? at - kContextLines : 0;
    std::size_t last = at;
    for (std::size_t k = at; k < edits.size(); ++k) {
      if (edits[k].kind != ' ')
        last = k;
      else if (k - last > 2 * kContextLines)
        break;
    }
    std::size_t end = std::min(edits.size(), last + 1 + kContextLines);
    int expectedCount = 0, actualCount = 0;
    for (std::size_t k = first; k < end; ++k) {
      expectedCount += edits[k].kind != '+';
      actualCount += edits[k].kind != '-';
    }
    out << "@@ -" << HunkRange(edits[first].expectedLine, expectedCount) << " +"
        << HunkRange(edits[first].actualLine, actualCount) << " @@\n";
    for (std::size_t k = first; k < end; ++k)
      out << edits[k].kind << edits[k].line << "\n";
    at = end;
  }
  if (!changed)
    out << "(the texts differ only in their last line feed)\n";
  return out.str();
}

::testing::AssertionResult KELGoldenFile::Matches(const std::string &actual, const std::filesystem::path &golden) {
  const char *update = std::getenv("KEL_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(golden.parent_path());
    std::ofstream(golden, std::ios::binary) << actual;
    return ::testing::AssertionSuccess() << "rewrote " << golden.string();
  }
  bool found = false;
  std::string expected = ReadFile(golden, found);
  if (!found)
    return ::testing::AssertionFailure() << "no golden file " << golden.string() << " (KEL_UPDATE_GOLDEN=1 writes it)";
  if (expected == actual)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the output differs from " << golden.string() << ":\n"
                                       << UnifiedDiff(expected, actual, golden.string(), "output");
}
