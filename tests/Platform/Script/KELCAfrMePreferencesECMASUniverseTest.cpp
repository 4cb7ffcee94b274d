//===- KELCAfrMePreferencesECMASUniverseTest.cpp - Scripts of preferences -===//
#include "KELCAfrMePreferencesECMASUniverse.h"

#include "KELEnvironment.h"
#include "KELTempDir.h"

#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {
using testing::AllOf;
using testing::HasSubstr;

// Runs small script libraries through one shared engine and checks the text, list or message that
// comes back. SetUp sets the installation root and limits in the environment, drops the values
// KELEnvironment has kept, and then asks for the engine, in that order. A test writes its
// libraries with Library, calls them with Value or Values, and reads the reason of an empty result
// with Message. The environment, the kept values and the engine outlive a test, so TearDown resets
// them for the next one.
class KELScriptUniverseTest : public testing::Test {
protected:
  void SetUp() override {
    // Small limits keep every runaway call short.
    setenv("KELInstallationRoot", root.Path().c_str(), 1);
    setenv("KELScriptTimeLimitMs", "100", 1);
    setenv("KELScriptMemoryLimitKB", "8192", 1);
    // The variables were changed behind the back of KELEnvironment. Without this call the limits
    // asserted below could be those an earlier test left.
    KELEnvironment::ForgetKeptValues();
    universe = KELCAfrMePreferencesECMASUniverse::GetMePreferencesUniverse(1);
    ASSERT_NE(universe, nullptr);
    // The time tests expect "longer than 100 ms" in the message, so a wrong limit has to stop the
    // test here and not surface later as a puzzling mismatch. For memory, 8192 KB times 1024 gives
    // 8388608 bytes.
    ASSERT_EQ(universe->GetLimits().timeLimitMs, 100);
    ASSERT_EQ(universe->GetLimits().memoryLimitBytes, 8u * 1024u * 1024u);
  }
  void TearDown() override {
    // Asking with 0 does not create an engine. A test may have released it already, and then the
    // pointer kept in the fixture must not be used.
    if (KELCAfrMePreferencesECMASUniverse::GetMePreferencesUniverse(0))
      universe->Release();
    for (const char *variable : {"KELInstallationRoot", "KELScriptTimeLimitMs", "KELScriptMemoryLimitKB"})
      unsetenv(variable);
    KELEnvironment::ForgetKeptValues();
  }

  // Writing a name a second time replaces the source, which the loading test uses to repair a
  // library.
  void Library(const std::string &name, const std::string &source) const {
    root.Write("resources/scripts/" + name + ".js", source);
  }

  // Sets the arguments, then calls the function with an empty text. An empty return is ambiguous:
  // the script may have returned null or nothing, or the call may have failed, and Message tells
  // which.
  std::string Value(const char *library, const char *function, std::vector<std::string> arguments = {}) {
    KELListValKELUnicodeString list;
    for (const auto &argument : arguments)
      list.Append(KELUnicodeString(std::string_view(argument)));
    // Set even when the list is empty, so that nothing from an earlier SetArgumentList reaches
    // this call.
    universe->SetArgumentList(list);
    return universe->GetControlValueFromJS(library, "MyPage", function, "").ConvertToUTF8();
  }

  // Takes the list path of the engine and sets no arguments. A test that needs both a list result
  // and arguments sets them on the engine itself.
  std::vector<std::string> Values(const char *library, const char *function) {
    std::vector<std::string> texts;
    for (const auto &value : universe->GetControlValuesFromJS(library, "MyPage", function, ""))
      texts.push_back(value.ConvertToUTF8());
    return texts;
  }

  // Belongs to the latest call: it is empty after a success, so read it before calling again.
  std::string Message() const { return universe->GetLastMessage().Str(); }

  KELTempDir root;
  // Null until SetUp has run. The engine is shared, and a test that releases it has to fetch this
  // pointer anew before using it.
  KELCAfrMePreferencesECMASUniverse *universe = nullptr;
};

TEST_F(KELScriptUniverseTest, OneEngineLivesUntilItIsReleased) {
  EXPECT_EQ(KELCAfrMePreferencesECMASUniverse::GetMePreferencesUniverse(0), universe);
  EXPECT_EQ(KELCAfrMePreferencesECMASUniverse::GetMePreferencesUniverse(1), universe);
  universe->Release();
  // 0 looks up the engine and gives null when there is none; 1 also creates it, as the next line
  // relies on.
  EXPECT_EQ(KELCAfrMePreferencesECMASUniverse::GetMePreferencesUniverse(0), nullptr);
  universe = KELCAfrMePreferencesECMASUniverse::GetMePreferencesUniverse(1);
  ASSERT_NE(universe, nullptr);
  Library("Lib", "function hello() { return 'hello'; }");
  EXPECT_EQ(Value("Lib", "hello"), "hello");
}

TEST_F(KELScriptUniverseTest, FunctionsReceiveTheArgumentsOfOneCallAndTheCallersTexts) {
  Library("Lib", "function join(a, b) { return a + '|' + b + '|' + arguments.length; }\n"
                 "function context() { return [this.library, this.resourceFile, this.text].join(':'); }\n");
  EXPECT_EQ(Value("Lib", "join", {"12.5", "mm"}), "12.5|mm|2");
  // A call uses up its arguments. That is why the second join sees two undefined parameters and an
  // arguments.length of 0.
  EXPECT_EQ(universe->GetArgumentList().Size(), 0);
  EXPECT_EQ(Value("Lib", "join"), "undefined|undefined|0");
  // The library name, the page name and the last parameter reach the script as properties of this,
  // apart from the arguments.
  EXPECT_EQ(universe->GetControlValueFromJS("Lib", "MyPage", "context", "start").ConvertToUTF8(), "Lib:MyPage:start");
}

TEST_F(KELScriptUniverseTest, ResultsBecomeTexts) {
  Library("Lib", "function number() { return 42.5; }\n"
                 "function yes() { return true; }\n"
                 "function nothing() { return null; }\n"
                 "function missing() { }\n"
                 "function list() { return ['a', 'b']; }\n"
                 "function custom() { return { toString: function () { return 'custom'; } }; }\n"
                 "function accents(a) { return a + ' \\u00e9t\\u00e9 \\u2192'; }\n");
  struct Row {
    const char *function;
    const char *text;
  };
  // null and a missing return value give an empty text, not the words "null" or "undefined".
  // Arrays and objects go through their own toString, hence "a,b" and "custom".
  const Row table[] = {{"number", "42.5"}, {"yes", "true"}, {"nothing", ""},
                       {"missing", ""},    {"list", "a,b"}, {"custom", "custom"}};
  for (const auto &row : table) {
    EXPECT_EQ(Value("Lib", row.function), row.text) << row.function;
    // Two rows expect an empty text, which a failed call would give as well; the empty message
    // shows that the function really ran.
    EXPECT_EQ(Message(), "") << row.function;
  }
  EXPECT_EQ(Value("Lib", "accents", {"Größe"}), "Größe été →");
}

TEST_F(KELScriptUniverseTest, CharactersOutsideTheBasicPlaneCrossBothWays) {
  // The library holds U+1F600 both escaped and as UTF-8.
  Library(
      "Wide",
      "function echo(a) { return [a, a.length, '\\uD83D\\uDE00', '\xF0\x9F\x98\x80', a.charCodeAt(0)].join('|'); }\n"
      "function lone() { return 'x\\uD800y'; }\n"
      "function list(a) { return [a + a, '\\u00e9']; }\n");
  // Scripts count UTF-16 units: U+1F600 is the pair D83D DE00, so its length is 2 and
  // charCodeAt(0) is 0xD83D, which is 55357. On the way out the pair becomes one four-byte UTF-8
  // sequence again.
  EXPECT_EQ(Value("Wide", "echo", {"\xF0\x9F\x98\x80"}), "\xF0\x9F\x98\x80|2|\xF0\x9F\x98\x80|\xF0\x9F\x98\x80|55357");
  // Half a surrogate pair has no UTF-8 form, so U+FFFD, the bytes EF BF BD, takes its place and
  // the letters around it stay.
  EXPECT_EQ(Value("Wide", "lone"), "x\xEF\xBF\xBDy");
  // U+20000 goes in once and comes back doubled in the first element, which checks the same
  // conversion on the list path.
  universe->SetArgumentList({KELUnicodeString("\xF0\xA0\x80\x80")});
  auto values = universe->GetControlValuesFromJS("Wide", "MyPage", "list", "");
  EXPECT_EQ(values, (KELListValKELUnicodeString{"\xF0\xA0\x80\x80\xF0\xA0\x80\x80", "\xC3\xA9"}));
}

TEST_F(KELScriptUniverseTest, ListResultsGiveOneTextPerElement) {
  Library("Lib", "function options() { return ['mm', 2, null, 'in']; }\n"
                 "function one() { return 'only'; }\n"
                 "function none() { return []; }\n"
                 "function missing() { }\n");
  // A null element becomes an empty text and keeps its place, so positions in the result match
  // those in the script's array.
  EXPECT_EQ(Values("Lib", "options"), (std::vector<std::string>{"mm", "2", "", "in"}));
  // A result that is no array counts as a list of one, while a missing result below gives no
  // element at all.
  EXPECT_EQ(Values("Lib", "one"), (std::vector<std::string>{"only"}));
  EXPECT_TRUE(Values("Lib", "none").empty());
  EXPECT_TRUE(Values("Lib", "missing").empty());
}

TEST_F(KELScriptUniverseTest, MissingLibrariesAndFunctionsGiveEmptyResultsAndAMessage) {
  Library("Lib", "var notAFunction = 3;\nfunction f() { return 'f'; }\n");
  // A library that is not found is also reported on standard output, so the output of this one
  // call is captured.
  testing::internal::CaptureStdout();
  EXPECT_EQ(Value("Nowhere", "f", {"x"}), "");
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_THAT(printed, AllOf(HasSubstr("Nowhere"), HasSubstr("not found")));
  // The argument "x" is dropped although no function ran; otherwise the next call would receive
  // it.
  EXPECT_EQ(universe->GetArgumentList().Size(), 0);

  EXPECT_EQ(Value("Lib", "absent"), "");
  EXPECT_THAT(Message(), AllOf(HasSubstr("absent"), HasSubstr("Lib"), HasSubstr("not found")));
  // The name exists in the library but holds the number 3, so finding a global is not enough: it
  // has to be callable.
  EXPECT_EQ(Value("Lib", "notAFunction"), "");
  EXPECT_THAT(Message(), HasSubstr("notAFunction"));
  EXPECT_TRUE(Values("Lib", "").empty());
  EXPECT_THAT(Message(), AllOf(HasSubstr("function name is empty"), HasSubstr("Lib")));
  EXPECT_EQ(Value("", "f"), "");
  EXPECT_THAT(Message(), AllOf(HasSubstr("library name is empty"), HasSubstr("'f'")));
  // The extension may be part of the name; it is not appended a second time.
  EXPECT_EQ(Value("Lib.js", "f"), "f");
}

TEST_F(KELScriptUniverseTest, LibraryNamesThatReachOutsideTheScriptFolderAreRefused) {
  // Both files exist and define f, so an engine that followed the names would return 'outside' or
  // 'below' instead of failing for want of a file.
  root.Write("resources/Evil.js", "function f() { return 'outside'; }");
  root.Write("resources/scripts/sub/Evil.js", "function f() { return 'below'; }");
  // The rule is stricter than staying inside the folder: "sub/Evil" lies below it and "..Evil" is
  // a plain file name, yet both are refused, as are a backslash and a line break.
  for (const char *name : {"../Evil", "..", "sub/Evil", "sub\\Evil", "/etc/passwd", "Evil\n", "..Evil"}) {
    EXPECT_EQ(Value(name, "f"), "") << name;
    EXPECT_THAT(Message(), HasSubstr("refused")) << name;
  }
}

TEST_F(KELScriptUniverseTest, LibraryLargerThanTheMemoryLimitIsNotLoaded) {
  KELScriptLimits limits = universe->GetLimits();
  // Only the memory limit changes; the time limit stays as read from the engine.
  limits.memoryLimitBytes = 1024u * 1024u;
  universe->SetLimits(limits);
  // The bulk is a comment, so the size of the file alone decides: 1100 KB is 1126400 bytes against
  // a limit of 1048576.
  Library("Huge", "function f() { return 'f'; }\n//" + std::string(1100u * 1024u, 'x') + "\n");
  Library("Small", "function f() { return 'small'; }");
  EXPECT_EQ(Value("Huge", "f"), "");
  EXPECT_THAT(Message(), AllOf(HasSubstr("Huge"), HasSubstr("larger than the memory limit")));
  EXPECT_EQ(Value("Small", "f"), "small");
}

TEST_F(KELScriptUniverseTest, AFifoInPlaceOfALibraryIsRefusedWithoutWaiting) {
  Library("Piped", "");
  // The library was written first so that its folder exists, and is removed because mkfifo fails
  // on a path already in use.
  std::filesystem::remove(root.Path() / "resources/scripts/Piped.js");
  ASSERT_EQ(::mkfifo((root.Path() / "resources/scripts/Piped.js").c_str(), 0600), 0);
  // Opening a FIFO for reading normally waits for a writer, and there is none here. The kind of
  // file therefore has to be checked without a blocking open, or this test would hang.
  EXPECT_EQ(Value("Piped", "f"), "");
  EXPECT_THAT(Message(), AllOf(HasSubstr("Piped"), HasSubstr("it is not a regular file")));
}

TEST_F(KELScriptUniverseTest, WithoutAnInstallationRootNoLibraryIsFound) {
  unsetenv("KELInstallationRoot");
  // SetUp has already set a root, so unsetting the variable has no sure effect until the kept
  // values are dropped.
  KELEnvironment::ForgetKeptValues();
  // The file lies in its usual place, so the failure can come from the missing root alone.
  Library("Lib", "function f() { return 'f'; }");
  EXPECT_EQ(Value("Lib", "f"), "");
  EXPECT_THAT(Message(), HasSubstr("installation root"));
}

TEST_F(KELScriptUniverseTest, ScriptErrorsNameLibraryFunctionLineAndMessage) {
  Library("Thrower", "function ok() { return 'ok'; }\n"
                     "function fails(a) {\n"
                     "  throw new RangeError('value ' + a + ' is out of range');\n"
                     "}\n"
                     "function throwsText() { throw 'plain text'; }\n"
                     "function typeError() { return undefined.length; }\n"
                     "function endless() { return endless() + 1; }\n"
                     "function nested() { return JSON.parse('['.repeat(200000)); }\n"
                     "function pattern() { return /(((((((((a)))))))))*/.test('a'.repeat(100000)); }\n");
  Library("Broken", "function f() {\n  return 1 +;\n}\n");
  EXPECT_EQ(Value("Thrower", "fails", {"7"}), "");
  EXPECT_THAT(Message(), AllOf(HasSubstr("Thrower"), HasSubstr("fails"), HasSubstr("line 3"),
                               HasSubstr("RangeError: value 7 is out of range")));
  EXPECT_EQ(Value("Thrower", "throwsText"), "");
  EXPECT_THAT(Message(), AllOf(HasSubstr("throwsText"), HasSubstr("plain text")));
  EXPECT_EQ(Value("Thrower", "typeError"), "");
  EXPECT_THAT(Message(), AllOf(HasSubstr("typeError"), HasSubstr("line 6"), HasSubstr("TypeError")));

  // Deep recursion of scripts and of the engine's own parsers ends in an error, not a crash.
  for (const char *function : {"endless", "nested", "pattern"}) {
    EXPECT_EQ(Value("Thrower", function), "") << function;
    // The message must speak of a RangeError, so these calls have to end at a depth limit and not
    // by running out of their 100 ms.
    EXPECT_THAT(Message(), AllOf(HasSubstr(function), HasSubstr("RangeError"))) << function;
  }

  EXPECT_EQ(Value("Broken", "f"), "");
  EXPECT_THAT(Message(), AllOf(HasSubstr("Broken"), HasSubstr("line 2"), HasSubstr("SyntaxError")));
  EXPECT_TRUE(Values("Broken", "f").empty());
  // The same library answers after six failed calls, so an ordinary script error does not spoil
  // it.
  EXPECT_EQ(Value("Thrower", "ok"), "ok");
}

struct RunawayCase {
  // Becomes part of the test's name, so it has to be unique and made of letters, digits and
  // underscores.
  const char *name;
  // Has to define run; the test appends a function ok to the same source.
  const char *source;
  const char *stop; // words of the message
  int timeLimitMs;  // memory bombs get time enough to meet the memory limit first
};

// Inherits SetUp and TearDown, so a case starts with its own engine and the limits it changes do
// not reach the next.
class KELScriptRunawayTest : public KELScriptUniverseTest, public testing::WithParamInterface<RunawayCase> {};

TEST_P(KELScriptRunawayTest, RunawayCallStopsEmptyAndTheEngineWorksAfterwards) {
  KELScriptLimits limits = universe->GetLimits();
  limits.timeLimitMs = GetParam().timeLimitMs;
  universe->SetLimits(limits);
  // ok shares its library with run, so the last check shows that a library stopped once can be
  // called again.
  Library("Runaway", std::string(GetParam().source) + "\nfunction ok(a) { return 'still ' + a; }\n");
  Library("Other", "function ok() { return 'other'; }");
  EXPECT_EQ(Value("Runaway", "run", {"x"}), "");
  EXPECT_THAT(Message(), AllOf(HasSubstr("Runaway"), HasSubstr("run"), HasSubstr(GetParam().stop)));
  // The second run takes the list path, which has to stop for the same reason as the first.
  EXPECT_TRUE(Values("Runaway", "run").empty());
  EXPECT_THAT(Message(), HasSubstr(GetParam().stop));
  EXPECT_EQ(Value("Other", "ok"), "other");
  EXPECT_EQ(Value("Runaway", "ok", {"here"}), "still here");
}

// The time cases quote their limit in the expected words, so 100 has to change in both places.
// SlowNativeJoin expects no more than the function's name and so leaves open which limit ends it.
// Appending a.length makes the pushed strings differ, so they cannot share storage. DoublingString
// holds 8388608 characters after 23 doublings, as many as the limit has bytes. In
// ResultOverTheLimit the array repeats one string, and it is the joined text of about 20 million
// characters that exceeds 8 MB.
const RunawayCase kRunaways[] = {
    {"EndlessLoop", "function run() { while (true) {} }", "longer than 100 ms", 100},
    {"LoopThatCatchesItsStop", "function run() { for (;;) { try { while (true) {} } catch (e) {} } }",
     "longer than 100 ms", 100},
    {"LoopInFinally", "function run() { for (;;) { try { while (true) {} } finally { continue; } } }",
     "longer than 100 ms", 100},
    {"LoopInResultConversion", "function run() { return { toString: function () { for (;;) {} } }; }",
     "longer than 100 ms", 100},
    {"LoopInErrorReading",
     "function run() { throw { get lineNumber() { for (;;) {} }, toString: function () { return 'e'; } }; }",
     "longer than 100 ms", 100},
    {"SlowNativeJoin", "function run() { var a = []; a.length = 4000000000; return a; }", "run", 100},
    {"GrowingArray", "function run() { var a = []; for (;;) a.push('x'.repeat(100000) + a.length); }", "memory limit",
     60000},
    {"DoublingString", "function run() { var s = 'x'; for (;;) s = s + s; }", "memory limit", 60000},
    {"BombThatCatchesItsFailure",
     "function run() { var a = []; for (;;) { try { a.push('y'.repeat(10000) + a.length); } catch (e) {} } }",
     "memory limit", 60000},
    {"ResultOverTheLimit",
     "function run() { var s = 'z'.repeat(100000), a = []; for (var i = 0; i < 200; i++) a.push(s); return a; }",
     "memory limit", 60000},
};

INSTANTIATE_TEST_SUITE_P(Runaways, KELScriptRunawayTest, testing::ValuesIn(kRunaways),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(KELScriptUniverseTest, EndlessLoopAtLoadingStopsAndTheLibraryIsLoadedAgainLater) {
  // The loop stands outside any function, so it runs while the library loads and f is not reached.
  Library("Loading", "while (true) {}\nfunction f() { return 'f'; }");
  EXPECT_EQ(Value("Loading", "f"), "");
  EXPECT_THAT(Message(), AllOf(HasSubstr("Loading"), HasSubstr("longer than")));
  // A library whose loading was stopped is not kept as loaded: the next call reads the file again
  // and finds the new source.
  Library("Loading", "function f() { return 'fixed'; }");
  EXPECT_EQ(Value("Loading", "f"), "fixed");
}

TEST_F(KELScriptUniverseTest, LibrariesKeepTheirStateUntilAStopStartsAfresh) {
  Library("Counter", "var count = 0;\nfunction next() { return ++count; }\nfunction spin() { for (;;) {} }\n");
  EXPECT_EQ(Value("Counter", "next"), "1");
  EXPECT_EQ(Value("Counter", "next"), "2");
  EXPECT_EQ(Value("Counter", "spin"), "");
  // The stop of spin discards the library's state, so the count starts at 1 again instead of going
  // on to 3.
  EXPECT_EQ(Value("Counter", "next"), "1");
}

TEST_F(KELScriptUniverseTest, EachLibraryHasItsOwnGlobals) {
  Library("A", "var shared = 'from A';\nfunction name() { return 'A'; }\nfunction peek() { return typeof other; }");
  Library("B", "var other = 'from B';\nfunction name() { return 'B'; }\nfunction peek() { return typeof shared; }\n"
               "function spoil() { Array.prototype.join = function () { return 'spoiled'; }; return 'done'; }");
  EXPECT_EQ(Value("A", "name"), "A");
  EXPECT_EQ(Value("B", "name"), "B");
  // A and B are both loaded by now, so "undefined" means that their globals are separate and not
  // that the other library has yet to run.
  EXPECT_EQ(Value("A", "peek"), "undefined");
  EXPECT_EQ(Value("B", "peek"), "undefined");
  EXPECT_EQ(Value("B", "spoil"), "done");
  // C is first loaded after B replaced Array.prototype.join, and still gets "x+y": the built-in
  // objects are separate too, not just the variables.
  Library("C", "function list() { return ['x', 'y'].join('+'); }");
  EXPECT_EQ(Value("C", "list"), "x+y");
}

TEST_F(KELScriptUniverseTest, GlobalsHoldOnlyTheStandardLanguageObjects) {
  // typeof gives 'undefined' for a missing property without throwing, so an absent name yields a
  // text to compare and not an error.
  Library("Probe", "function kind(name) { return typeof globalThis[name]; }\n"
                   "function viaFunction() { return typeof Function('return this')().Duktape; }\n"
                   "function viaConstructor() { return (function () {}).constructor('return typeof require')(); }\n");
  for (const char *name :
       {"Duktape", "require", "module", "exports", "print", "alert", "console", "eval", "Proxy", "Reflect",
        "Uint8Array", "ArrayBuffer", "DataView", "Buffer", "TextEncoder", "TextDecoder", "performance", "CBOR"})
    EXPECT_EQ(Value("Probe", "kind", {name}), "undefined") << name;
  for (const char *name : {"Math", "JSON", "Date", "RegExp", "parseFloat", "encodeURIComponent"})
    EXPECT_NE(Value("Probe", "kind", {name}), "undefined") << name;
  // Code made by Function or by a function's constructor runs in the global scope, a second way to
  // the global object that must show the same names.
  EXPECT_EQ(Value("Probe", "viaFunction"), "undefined");
  EXPECT_EQ(Value("Probe", "viaConstructor"), "undefined");
}

TEST(KELScriptLimitsTest, LimitsComeFromTheEnvironmentWhenValid) {
  struct Row {
    const char *time;
    const char *memory;
    int timeMs;
    std::size_t memoryBytes;
  };
  // The expected fallbacks are read from a default object, so changing a default does not break
  // the table.
  const KELScriptLimits defaults;
  // Words, zero, a negative number and trailing letters fall back to the default. Spaces around a
  // number are accepted, and 10 KB is raised to the smallest memory limit, 1024 KB.
  const Row table[] = {
      {"50", "2048", 50, 2048u * 1024u},
      {"abc", "-5", defaults.timeLimitMs, defaults.memoryLimitBytes},
      {"0", "12x", defaults.timeLimitMs, defaults.memoryLimitBytes},
      {" 75 ", "10", 75, 1024u * 1024u},
  };
  for (const auto &row : table) {
    setenv("KELScriptTimeLimitMs", row.time, 1);
    setenv("KELScriptMemoryLimitKB", row.memory, 1);
    KELEnvironment::ForgetKeptValues();
    KELScriptLimits limits = KELScriptLimits::FromEnvironment();
    EXPECT_EQ(limits.timeLimitMs, row.timeMs) << row.time;
    EXPECT_EQ(limits.memoryLimitBytes, row.memoryBytes) << row.memory;
  }
  // This test has no fixture to clean up after it, so it removes its variables and the kept values
  // itself.
  unsetenv("KELScriptTimeLimitMs");
  unsetenv("KELScriptMemoryLimitKB");
  KELEnvironment::ForgetKeptValues();
}
} // namespace

// A recursion whose every level catches the stop and recurses again unwinds
// through as many handlers as it has levels: the stop holds through all of
// them, and the call ends within twice its limit.
TEST_F(KELScriptUniverseTest, RecursionThroughNestedHandlersStopsWithinTwiceTheLimit) {
  KELScriptLimits limits = universe->GetLimits();
  limits.timeLimitMs = 1000;
  universe->SetLimits(limits);
  // f calls itself from the try block and from the handler, so a stop caught at one level would
  // start a new descent there if it could be caught for good.
  Library("Nested", "function f(k) { try { return f(k + 1); } catch (e) { return f(k + 1); } }\n"
                    "function run() { return f(0); }\nfunction ok() { return 'ok'; }\n");
  // The time taken includes loading the library, and a steady clock is not moved by changes of the
  // system time.
  auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(Value("Nested", "run"), "");
  auto took = std::chrono::steady_clock::now() - started;
  EXPECT_LT(took, std::chrono::milliseconds(2000))
      << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
  EXPECT_THAT(Message(), AllOf(HasSubstr("Nested"), HasSubstr("run"), HasSubstr("longer than 1000 ms")));
  EXPECT_EQ(Value("Nested", "ok"), "ok");
}
