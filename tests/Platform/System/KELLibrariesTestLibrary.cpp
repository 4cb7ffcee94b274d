//===- KELLibrariesTestLibrary.cpp - A library loaded by the tests --------===//

namespace {
int callCount = 0;
} // namespace

extern "C" __attribute__((visibility("default"))) int KELTestLibraryCallback() { return ++callCount; }
