//===- KELLibrariesTest.cpp - Functions of shared libraries by name -------===//
#include "KELLibraries.h"

#include <gtest/gtest.h>

namespace {
// Looks up functions by library and function name through KELGetFunctionAddress, with the search
// path set to a missing folder followed by the one holding the test library. The library's
// callback returns a growing call count, which reveals whether it stayed loaded between lookups.
// Failed lookups must give null and print a message on stderr. The path is shared by the process,
// so the fixture clears it after each test.
class KELLibrariesTest : public ::testing::Test {
protected:
  void SetUp() override { KELLibraries::ConfigureSearchPath(KELString("/nowhere;") + KEL_TEST_LIBRARY_DIR); }
  void TearDown() override { KELLibraries::ConfigureSearchPath(""); }
};

using Callback = int (*)();
} // namespace

TEST_F(KELLibrariesTest, FindsAFunctionOfALibraryOnTheLibraryPath) {
  // The short name and the full file name "libKELTestLibrary.so" both have to lead to the library.
  for (const char *name : {"KELTestLibrary", "libKELTestLibrary.so"}) {
    const LibraryHandler *handler = KELGetFunctionAddress(name, "KELTestLibraryCallback", nullptr, -1, 1, 0);
    ASSERT_NE(handler, nullptr) << name;
    ASSERT_NE(handler->FunctionAddress, nullptr);
    auto callback = reinterpret_cast<Callback>(handler->FunctionAddress);
    // The count is compared with the call before it, not with a fixed number, because earlier
    // calls in the process have already raised it.
    int before = callback();
    EXPECT_EQ(callback(), before + 1) << "the same library stays loaded: its state persists";
  }
  // Handlers are compared by address: repeating a lookup must return the same object.
  EXPECT_EQ(KELGetFunctionAddress("KELTestLibrary", "KELTestLibraryCallback"),
            KELGetFunctionAddress("KELTestLibrary", "KELTestLibraryCallback"));
}

TEST_F(KELLibrariesTest, MissingLibraryOrFunctionGivesNullAndAMessage) {
  // Names with a path, ".." or a line break are refused before any search, as are an empty
  // function name and a null library name.
  struct Case {
    const char *library;
    const char *function;
    const char *message;
  } cases[] = {
      {"KELTestLibrary", "NoSuchCallback", "function \"NoSuchCallback\" not found in library \"KELTestLibrary\""},
      {"KELNoSuchLibrary", "KELTestLibraryCallback", "library \"KELNoSuchLibrary\" not found"},
      {KEL_TEST_LIBRARY_DIR "/libKELTestLibrary.so", "KELTestLibraryCallback", "bare name"},
      {"..", "KELTestLibraryCallback", "bare name"},
      {"KEL..TestLibrary", "KELTestLibraryCallback", "bare name"},
      {"KELTest\nLibrary", "KELTestLibraryCallback", "bare name"},
      // A library of the system, found by the system loader but not on the
      // library path, is not loaded.
      {"libstdc++.so.6", "__cxa_demangle", "library \"libstdc++.so.6\" not found"},
      {"KELTestLibrary", "", "bare name"},
      {nullptr, "KELTestLibraryCallback", "bare name"},
  };
  for (const Case &c : cases) {
    ::testing::internal::CaptureStderr();
    const LibraryHandler *handler = KELGetFunctionAddress(c.library, c.function);
    std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(handler, nullptr) << (c.library ? c.library : "null") << " " << c.function;
    EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
  }
}
