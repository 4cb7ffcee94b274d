//===- KELProfileTest.cpp - Profiles, their values and their application --===//
#include "KELProfile.h"
#include "AfrIDefaultProfileValues.h"
#include "KELApplicationFrame.h"
#include "KELIFrameSettings.h"
#include "KELPAfrProfileServices.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>

namespace {
/// Settings kept in memory; a locked setting refuses writes.
class KELTestSettings : public KELIFrameSettings {
public:
  // Writes go to working and reach saved through Save, so a test can tell a value that was applied
  // from one that was also saved.
  std::map<std::string, KELProfileValue> working, saved;
  std::set<std::string> locked;
  int saves = 0;

  // Joins the two names with a slash, so Ratio of Display is kept under "Display/Ratio". Save
  // relies on this form to find the values of one repository.
  static std::string Key(const KELString &repository, const KELString &name) {
    return repository.Str() + "/" + name.Str();
  }
  HRESULT ReadValue(const KELString &repository, const KELString &name, KELProfileValue &value) override {
    auto found = working.find(Key(repository, name));
    if (found == working.end())
      return S_FALSE;
    // The caller's value is assigned on a hit alone; a miss returns before this line and leaves it
    // as it was.
    value = found->second;
    return S_OK;
  }
  HRESULT WriteValue(const KELString &repository, const KELString &name, const KELProfileValue &value) override {
    // The lock is checked before the map is touched, so a refused write leaves no entry behind.
    if (locked.count(Key(repository, name)))
      return E_ACCESSDENIED;
    working[Key(repository, name)] = value;
    return S_OK;
  }
  HRESULT Save(const KELString &repository) override {
    // Counts the calls, also those that find nothing to copy, so a test can see how often the
    // services save.
    ++saves;
    // The slash is part of the prefix, so saving "R" does not take the values of a repository
    // called "R2" along.
    for (auto &[key, value] : working)
      if (key.starts_with(repository.Str() + "/"))
        saved[key] = value;
    return S_OK;
  }
};

// These helpers fix the element type of an expected value. The type takes part in the comparison,
// so Unsigned({7}) and Ints({7}) are different values although the number is the same.
KELProfileValue Unsigned(std::initializer_list<unsigned int> v) { return KELListVal<unsigned int>(v); }
KELProfileValue Ints(std::initializer_list<int> v) { return KELListValint(v); }
KELProfileValue Floats(std::initializer_list<float> v) { return KELListVal<float>(v); }
KELProfileValue Doubles(std::initializer_list<double> v) { return KELListValdouble(v); }
KELProfileValue Texts(std::initializer_list<KELUnicodeString> v) { return KELListValKELUnicodeString(v); }

TEST(KELProfileTest, ValuesTakeTheTypeTheirTextShowsOrTheTypeTheyName) {
  struct Case {
    const char *json;
    KELProfileValue expected;
  };
  // A lone whole number is an int, while a list of whole numbers is unsigned, as a colour would
  // be, until one is negative: [255, 0, 128] is unsigned, [1, -1, 2] is int. One fraction turns
  // the whole list into doubles, so [1, 2.5] gives 1.0 and 2.5. A named type overrides this, as
  // with 3 read as the double 3.0.
  const Case cases[] = {
      {"12", Ints({12})},
      {"-3", Ints({-3})},
      {"0.25", Doubles({0.25})},
      {"\"Display.xml\"", Texts({"Display.xml"})},
      {"[\"a\", \"b\"]", Texts({"a", "b"})},
      {"[255, 0, 128]", Unsigned({255, 0, 128})},
      {"[1, -1, 2]", Ints({1, -1, 2})},
      {"[1, 2.5]", Doubles({1.0, 2.5})},
      {"{\"Type\": \"float\", \"Values\": [0.1]}", Floats({0.1f})},
      {"{\"Type\": \"unsigned\", \"Values\": [7]}", Unsigned({7})},
      {"{\"Type\": \"int\", \"Values\": [4]}", Ints({4})},
      {"{\"Type\": \"double\", \"Values\": [3]}", Doubles({3.0})},
      {"{\"Type\": \"text\", \"Values\": [\"x\"]}", Texts({"x"})},
  };
  for (const Case &c : cases) {
    // Each value is wrapped into the smallest full profile, so "12" becomes {"Repositories": {"R":
    // {"S": 12}}}.
    const std::string text = std::string("{\"Repositories\": {\"R\": {\"S\": ") + c.json + "}}}";
    KELProfile profile;
    KELString error;
    ASSERT_TRUE(KELProfile::Parse(text, "case.json", profile, error)) << c.json << ": " << error;
    const KELProfileValue *value = profile.Find("R", "S");
    // This has to be an assertion that stops the test, because the pointer is dereferenced on the
    // next line.
    ASSERT_NE(value, nullptr) << c.json;
    EXPECT_EQ(*value, c.expected) << c.json;
  }
}

TEST(KELProfileTest, ABadProfileIsRefusedWholeWithItsPlace) {
  struct Case {
    const char *text;
    const char *place;
  };
  // Syntax errors are placed by line and column, errors in the structure by the path to the value,
  // as in /Repositories/R/Bad. 4294967296 is 2 to the power of 32 and so does not fit an int. The
  // last number is too large even for a double and gets a general message without a position.
  const Case cases[] = {
      {"{\"Repositories\": {\n  \"R\": {\"S\": 1,}\n}}", "bad.json: line 2, column"},
      {"", "bad.json: line 1, column"},
      {"[1, 2]", "a profile is a JSON object"},
      {"{\"Name\": \"x\"}", "at /Repositories:"},
      {"{\"Repositories\": {\"R\": {\"Good\": 1, \"Bad\": {\"Type\": \"int\", \"Values\": [1.5]}}}}",
       "at /Repositories/R/Bad:"},
      {"{\"Repositories\": {\"R\": {\"S\": {\"Type\": \"colour\", \"Values\": [1]}}}}", "unknown type \"colour\""},
      {"{\"Repositories\": {\"R\": {\"S\": {\"Type\": \"unsigned\", \"Values\": [-1]}}}}", "out of range"},
      {"{\"Repositories\": {\"R\": {\"S\": {\"Type\": \"int\", \"Values\": [4294967296]}}}}", "out of range"},
      {"{\"Repositories\": {\"R\": {\"S\": []}}}", "empty"},
      {"{\"Repositories\": {\"R\": {\"S\": true}}}", "at /Repositories/R/S:"},
      {"{\"Repositories\": {\"R\": 3}}", "at /Repositories/R:"},
      {"{\"Repositories\": {\"R\": {\"S\": 777777777e7777777777}}}", "bad.json: not a readable profile"},
  };
  for (const Case &c : cases) {
    KELProfile profile;
    KELString error;
    EXPECT_FALSE(KELProfile::Parse(c.text, "bad.json", profile, error)) << c.text;
    EXPECT_TRUE(error.Contains(c.place)) << c.text << " gave: " << error;
    // In the case with Good and Bad the first setting is valid and still must not show up, so a
    // caller never sees half a profile.
    EXPECT_TRUE(profile.GetSettings().empty()) << c.text;
  }
}

class KELProfileServicesTest : public ::testing::Test {
protected:
  void SetUp() override {
    KELPAfrProfileServices::SetProfileFolder(_dir.Path().string());
    _settings = KELSmartPtr<KELTestSettings>::Adopt(new KELTestSettings());
    // The frame is given a plain pointer, and the fixture's smart pointer keeps the object alive
    // until TearDown has taken it off the frame.
    KELApplicationFrame::GetFrame()->SetSettings(_settings.Get());
  }
  // The frame and the profile services are shared by the whole process. Both are reset here, while
  // the fixture's folder and settings still exist.
  void TearDown() override {
    KELApplicationFrame::GetFrame()->SetSettings(nullptr);
    KELPAfrProfileServices::SetProfileFolder("");
  }
  KELTempDir _dir;
  KELSmartPtr<KELTestSettings> _settings;
};

TEST_F(KELProfileServicesTest, ApplyingAProfileWritesAndSavesItsValues) {
  _dir.Write("Designer.json", R"({"Name": "Designer", "Repositories": {
    "FrameGeneral": {"UndoLevels": 50},
    "Display": {"Background": [40, 44, 52], "Ratio": 0.5}}})");
  KELListValKELString repositories;
  // The last argument receives the names of the repositories the profile touched. Callers that do
  // not need them pass null, as the tests below do.
  EXPECT_EQ(KELPAfrProfileServices::ApplyProfile("Designer", KELProfileApplyAndSave, &repositories), S_OK);
  // The names come in the order of the profile text; sorted by name, Display would be first.
  EXPECT_EQ(repositories, (KELListValKELString{"FrameGeneral", "Display"}));
  // The values are looked up in saved, not in working, so the check fails if they were written but
  // not saved.
  EXPECT_EQ(_settings->saved.at("FrameGeneral/UndoLevels"), Ints({50}));
  EXPECT_EQ(_settings->saved.at("Display/Background"), Unsigned({40, 44, 52}));
  EXPECT_EQ(_settings->saved.at("Display/Ratio"), Doubles({0.5}));
  // Three values in two repositories give two saves: one for each repository, not one for each
  // value.
  EXPECT_EQ(_settings->saves, 2);
}

TEST_F(KELProfileServicesTest, ApplyOnlyLeavesTheSavingToTheCaller) {
  _dir.Write("Quick.json", R"({"Repositories": {"FrameGeneral": {"UndoLevels": 5}}})");
  EXPECT_EQ(KELPAfrProfileServices::ApplyProfile("Quick", KELProfileApplyOnly, nullptr), S_OK);
  EXPECT_EQ(_settings->working.at("FrameGeneral/UndoLevels"), Ints({5}));
  EXPECT_EQ(_settings->saves, 0);
  EXPECT_TRUE(_settings->saved.empty());
}

TEST_F(KELProfileServicesTest, ALockedSettingIsReportedAndTheOthersStillApply) {
  _dir.Write("Mixed.json", R"({"Repositories": {"R": {"Locked": 1, "Free": 2}}})");
  _settings->locked.insert("R/Locked");
  // S_FALSE tells a partly applied profile from a failed one. The locked value comes first in the
  // text, so the run has to go on past the refusal, and it still saves what was written.
  EXPECT_EQ(KELPAfrProfileServices::ApplyProfile("Mixed", 0, nullptr), S_FALSE);
  EXPECT_EQ(_settings->saved.count("R/Locked"), 0u);
  EXPECT_EQ(_settings->saved.at("R/Free"), Ints({2}));
}

TEST_F(KELProfileServicesTest, NamesThatLeaveTheProfileFolderAreRefused) {
  // A profile next to the folder, which a crafted name would reach.
  KELTempDir outside;
  outside.Write("Evil.json", R"({"Repositories": {"R": {"S": 1}}})");
  // The path leads from the profile folder to a profile that does exist. A missing file would give
  // E_FAIL, so E_INVALIDARG below shows that the name itself was refused.
  const std::string escape = "../" + outside.Path().filename().string() + "/Evil";
  // Both kinds of slash, the dot names, an absolute path and a control character are refused,
  // whatever files exist.
  for (const char *name : {"", ".", "..", "a/b", "..\\Evil", "/etc/passwd", "bad\nname"}) {
    EXPECT_FALSE(KELPAfrProfileServices::IsProfileName(name)) << name;
    EXPECT_EQ(KELPAfrProfileServices::ApplyProfile(name, 0, nullptr), E_INVALIDARG) << name;
  }
  EXPECT_EQ(KELPAfrProfileServices::ApplyProfile(KELUnicodeString(std::string_view(escape)), 0, nullptr), E_INVALIDARG);
  EXPECT_TRUE(_settings->working.empty());
  // Spaces and brackets are ordinary characters in a profile name and must stay allowed.
  EXPECT_TRUE(KELPAfrProfileServices::IsProfileName("Designer 2 (copy)"));
}

TEST_F(KELProfileServicesTest, AMissingOrBrokenProfileChangesNothing) {
  // A is valid and stands before the broken B. Nothing is written because the whole text is read
  // before the first setting is applied.
  _dir.Write("Broken.json", R"({"Repositories": {"R": {"A": 1, "B": {"Type": "int", "Values": ["x"]}}}})");
  EXPECT_EQ(KELPAfrProfileServices::ApplyProfile("Broken", 0, nullptr), E_FAIL);
  EXPECT_EQ(KELPAfrProfileServices::ApplyProfile("Missing", 0, nullptr), E_FAIL);
  EXPECT_TRUE(_settings->working.empty()) << "a profile applies whole or not at all";
}

TEST_F(KELProfileServicesTest, AFifoInPlaceOfAProfileIsRefusedWithoutWaiting) {
  const std::string fifo = (_dir.Path() / "Piped.json").string();
  // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does
  // here, so a plain open would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  KELProfile profile;
  KELString error;
  EXPECT_FALSE(KELProfile::Load(fifo, profile, error));
  EXPECT_EQ(error, KELString(fifo + ": the profile file cannot be opened: it is not a regular file (a FIFO, "
                                    "device or socket is never read)"));
  EXPECT_EQ(KELPAfrProfileServices::ApplyProfile("Piped", 0, nullptr), E_FAIL);
}

TEST_F(KELProfileServicesTest, TheFrameOffersTheDefaultProfileValuesWhenTheFolderHasThem) {
  KELApplicationFrame *frame = KELApplicationFrame::GetFrame();
  // The frame offers this interface depending on the profile folder, so callers have to expect an
  // empty pointer from the query.
  EXPECT_FALSE(KELQueryInterface<AfrIDefaultProfileValues>(frame)) << "no default profile yet";

  _dir.Write("Default.json", R"({"Repositories": {"Display": {"Background": [1, 2, 3], "Name": "x"}}})");
  // The folder is set again after each change of Default.json, although its path is the same, and
  // before the frame is queried. Keep this order when adding steps.
  KELPAfrProfileServices::SetProfileFolder(_dir.Path().string());
  auto values = KELQueryInterface<AfrIDefaultProfileValues>(frame);
  ASSERT_TRUE(values);
  KELProfileValue value;
  // The key is the two names joined with nothing between them, "Display" and "Background" here.
  // The form with a slash, tried next, is a miss.
  EXPECT_EQ(values->GetDefaultValue("DisplayBackground", value), S_OK) << "repository name then setting name";
  EXPECT_EQ(value, Unsigned({1, 2, 3}));
  EXPECT_EQ(values->GetDefaultValue("Display/Background", value), S_FALSE);
  EXPECT_EQ(value, Unsigned({1, 2, 3})) << "a miss leaves the value alone";

  // A default profile that cannot be read counts as none: the query gives an empty pointer, not an
  // interface without values.
  _dir.Write("Default.json", "{ broken");
  KELPAfrProfileServices::SetProfileFolder(_dir.Path().string());
  EXPECT_FALSE(KELQueryInterface<AfrIDefaultProfileValues>(frame));
}

TEST(KELSampleProfilesTest, TheSampleProfilesParse) {
  // The test depends on this variable and stops without it, since the path below is built from it.
  const char *data = std::getenv("KEL_TEST_DATA");
  ASSERT_NE(data, nullptr);
  // The samples are reached by going up three levels from the test data folder, so moving either
  // folder means changing this path.
  const std::filesystem::path folder =
      std::filesystem::path(data) / ".." / ".." / ".." / "sample" / "resources" / "ApplicationFrame" / "Profiles";
  int seen = 0;
  for (const auto &entry : std::filesystem::directory_iterator(folder)) {
    KELProfile profile;
    KELString error;
    // Each entry of the folder is loaded as a profile, so a file of another kind placed there
    // fails the test.
    EXPECT_TRUE(KELProfile::Load(entry.path().string(), profile, error)) << error;
    EXPECT_FALSE(profile.GetSettings().empty()) << entry.path();
    ++seen;
  }
  // Without this check an empty folder would pass, as the loop would have compared nothing.
  EXPECT_GE(seen, 1);
}
} // namespace
