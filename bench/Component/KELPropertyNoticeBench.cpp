//===- KELPropertyNoticeBench.cpp - Cost of telling an object's listeners of a change ===//
#include "KELBenchRatio.h"
#include "KELPlatformRegistration.h"
#include "KELSYPObject.h"
#include "KELSmartPtr.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace {
// A model node as a shown page holds it: its view's binding and a few
// other listeners.
constexpr int kListeners = 4;

class NoticeBenchObject : public KELSYPObject {
  KEL_DECLARE_CLASS(NoticeBenchObject)
};
KEL_IMPLEMENT_CLASS(NoticeBenchObject, KELSYPObject, "Bench")

// The bare work: the same listeners held in a vector and called in turn.
void BM_BareCallListeners(benchmark::State &state) {
  long heard = 0;
  std::vector<KELSYPObject::Listener> listeners;
  for (int i = 0; i < kListeners; ++i)
    listeners.emplace_back([&heard](const KELString &property) { heard += property.GetLengthInChar(); });
  const KELString property("Value");
  for (auto _ : state)
    for (const auto &listener : listeners)
      listener(property);
  benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_BareCallListeners);

// One change told to the object's listeners.
void BM_NotifyPropertyListeners(benchmark::State &state) {
  long heard = 0;
  auto object = KELSmartPtr<NoticeBenchObject>::Adopt(new NoticeBenchObject());
  for (int i = 0; i < kListeners; ++i)
    object->AddPropertyListener([&heard](const KELString &property) { heard += property.GetLengthInChar(); });
  const KELString property("Value");
  for (auto _ : state)
    object->NotifyPropertyListeners(property);
  benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_NotifyPropertyListeners);
} // namespace

int main(int argc, char **argv) {
  KELPlatformRegisterClasses();
  benchmark::Initialize(&argc, argv);
  KELBenchRatio reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nA change told to %d listeners, our cost / bare calls of the same listeners:\n", kListeners);
  reporter.Print({{"notice of one property", "BM_NotifyPropertyListeners", "BM_BareCallListeners"}});
  benchmark::Shutdown();
  return 0;
}
