//===- KELTreeFilterBench.cpp - Cost of a snapshot of a filtered tree -----===//
#include "KELAfrPropertyBundle.h"
#include "KELBenchRatio.h"
#include "KELCAfrTree.h"
#include "KELPlatformRegistration.h"
#include "KELVidMdlCompletionProxy.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

namespace {
// Times WriteSnapshot on one and the same tree with and without a completion proxy, so that the
// ratio shows what filtering costs or saves. BenchTree builds a root of 30 branches with 10 leaves
// each and attaches the proxy to the root. Snapshot then sets the filter text and, for the
// unfiltered run, takes the proxy off again before the loop. Building the tree is therefore never
// timed.
constexpr int kBranches = 30;
// Kept to one-digit leaf numbers, "L3" occurs once in each branch; with more than 30 leaves, "L30"
// would contain it too.
constexpr int kLeaves = 10;

// The display text travels in the bundle, so the node has it from its creation. The returned
// pointer takes over the reference that CreateChild hands out.
KELSmartPtr<KELICAfrComponent> AddNode(KELICAfrComponent &parent, const std::string &name) {
  KELAfrPropertyBundle bundle;
  bundle.SetText("Display", ("Node " + name).c_str());
  KELICAfrComponent *made = nullptr;
  parent.CreateChild("KELCAfrTree", name.c_str(), &bundle, &made);
  return KELSmartPtr<KELICAfrComponent>::Adopt(made);
}

/// A tree of kBranches nodes of kLeaves leaves each, under a tab.
struct BenchTree {
  BenchTree() {
    tab->SetComponentName("Tab");
    root = AddNode(*tab, "Root");
    for (int branch = 0; branch < kBranches; ++branch) {
      KELSmartPtr<KELICAfrComponent> node = AddNode(*root, "B" + std::to_string(branch));
      for (int leaf = 0; leaf < kLeaves; ++leaf)
        AddNode(*node, "B" + std::to_string(branch) + "L" + std::to_string(leaf));
    }
    root->SetProperty(KELCAfrTree::CompletionProxyProperty, KELSYPValue::Object(proxy.Get()));
  }
  // The initializers of tab and proxy run before the constructor's body, which uses both. Members
  // are destroyed in reverse order: the proxy's pointer goes first, then the root's, then the
  // tab's.
  KELSmartPtr<KELCAfrComponent> tab = KELSmartPtr<KELCAfrComponent>::Adopt(new KELCAfrComponent("KELCAfrForm"));
  KELSmartPtr<KELICAfrComponent> root;
  KELSmartPtr<KELVidMdlCompletionProxy> proxy =
      KELSmartPtr<KELVidMdlCompletionProxy>::Adopt(new KELVidMdlCompletionProxy());
};

/// The snapshot of the tree of 330 nodes: without its proxy, or with "L3" as
/// the proxy's filter text, which keeps one leaf of each branch.
void Snapshot(benchmark::State &state, bool filtered) {
  BenchTree tree;
  tree.proxy->SetFilterText("L3");
  // An empty value replaces the proxy that the constructor set, so the filter text has no part in
  // this run.
  if (!filtered)
    tree.root->SetProperty(KELCAfrTree::CompletionProxyProperty, KELSYPValue());
  for (auto _ : state) {
    nlohmann::json out;
    tree.root->WriteSnapshot(out);
    benchmark::DoNotOptimize(out);
  }
}

void BM_SnapshotUnfiltered(benchmark::State &state) { Snapshot(state, false); }
void BM_SnapshotFiltered(benchmark::State &state) { Snapshot(state, true); }
BENCHMARK(BM_SnapshotUnfiltered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotFiltered)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv) {
  KELPlatformRegisterClasses();
  benchmark::Initialize(&argc, argv);
  KELBenchRatio reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Prints 30 * (10 + 1) = 330, the branches and their leaves without the root.
  std::printf("\nSnapshot of a tree of %d nodes, filtered by its proxy / without a proxy:\n",
              kBranches * (kLeaves + 1));
  reporter.Print({{"one leaf of each branch kept", "BM_SnapshotFiltered", "BM_SnapshotUnfiltered"}});
  benchmark::Shutdown();
  return 0;
}
