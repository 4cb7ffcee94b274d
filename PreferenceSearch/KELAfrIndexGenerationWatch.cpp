//===- KELAfrIndexGenerationWatch.cpp - Who is told how far index generation is -===//
#include "KELAfrIndexGenerationWatch.h"

#include <algorithm>

KELAfrIndexGenerationProgress KELAfrIndexGenerationWatch::_Watcher = nullptr;
int KELAfrIndexGenerationWatch::_Visited = 0;
int KELAfrIndexGenerationWatch::_Total = 0;

void KELAfrIndexGenerationWatch::Begin(int total) {
  _Visited = 0;
  _Total = std::max(total, 0);
}

void KELAfrIndexGenerationWatch::Visit(const KELString &nodePath) {
  // A tree that grew after it was counted never shows more than all done.
  ++_Visited;
  _Total = std::max(_Total, _Visited);
  if (_Watcher)
    _Watcher(nodePath.Str().c_str(), _Visited, _Total);
}

void KELAfrIndexGenerationWatch::End() {
  if (_Watcher)
    _Watcher("", _Total, _Total);
  _Visited = _Total = 0;
}
