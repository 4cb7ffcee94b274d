//===- KELUserSettingsTest.cpp - Older editors and the settings macro -----===//
#include "KELApplicationFrame.h"
#include "KELEditorPage.h"
#include "KELIFrameSettings.h"
#include "KELInteractiveApplication.h"
#include "KELObjectModel.h"
#include "KELSettingsMacro.h"
#include "KELTempDir.h"
#include "KELUserSettingsManager.h"
#include "KELVidLayGrid.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {
/// Settings kept in memory; a locked setting refuses writes.
class KELMemorySettings : public KELIFrameSettings {
public:
  // The key is a pair of repository and setting name, so no separator is needed and equal setting
  // names in two repositories stay apart.
  std::map<std::pair<std::string, std::string>, KELProfileValue> values;
  // The repository names in the order of the Save calls; a repository saved twice would appear
  // twice.
  std::vector<std::string> saved;
  // Holds a setting name without its repository, so a write to that name is refused in whichever
  // repository it is made.
  std::string locked;

  HRESULT ReadValue(const KELString &repository, const KELString &name, KELProfileValue &value) override {
    auto found = values.find({repository.Str(), name.Str()});
    if (found == values.end())
      return S_FALSE;
    value = found->second;
    return S_OK;
  }
  HRESULT WriteValue(const KELString &repository, const KELString &name, const KELProfileValue &value) override {
    if (name.Str() == locked)
      return E_ACCESSDENIED;
    values[{repository.Str(), name.Str()}] = value;
    return S_OK;
  }
  HRESULT Save(const KELString &repository) override {
    saved.push_back(repository.Str());
    return S_OK;
  }
};

/// An older option page: one grid with a fixed-size widget.
class KELTestOptionEditor : public KELIUserSettings {
  KEL_DECLARE_CLASS(KELTestOptionEditor)
public:
  // The log is static because the editors are made by a factory and the test holds them through
  // the interface alone. It is shared by all instances, so a test clears it before it starts to
  // count.
  static std::vector<std::string> calls;
  HRESULT BuildEditor(KELEditorPage *page) override {
    calls.push_back("build");
    auto *grid = new KELVidLayGrid("Grid");
    page->SetLayout(grid);
    auto *field = new KELVidWidget("Field");
    // This fixed size is the only content of the page, so it is what the page reports for the
    // sides that follow the content.
    field->SetDimension({300, 120});
    grid->AddWidget(field, KELVidLayGridConstraints(0, 0));
    // Gives up the reference that came with new. The grid, and below it the page, must hold their
    // own by now, because the page is laid out after this method has returned.
    field->Release();
    grid->Release();
    return S_OK;
  }
  HRESULT LoadSettings(int origin) override { return Record("load", origin); }
  HRESULT ApplySettings(int mode) override { return Record("apply", mode); }
  HRESULT CancelSettings(int mode) override { return Record("cancel", mode); }
  HRESULT CloseEditor() override { return Record("close", 0); }
  HRESULT ResetSettings() override { return Record("reset", 0); }

private:
  // Writes the call and its argument as one text, "load 0" for LoadSettings(0), so the order and
  // the arguments are checked in a single comparison.
  HRESULT Record(const char *what, int argument) {
    calls.push_back(std::string(what) + " " + std::to_string(argument));
    return S_OK;
  }
};
KEL_IMPLEMENT_CLASS(KELTestOptionEditor, KELBaseUnknown, "Test")
std::vector<std::string> KELTestOptionEditor::calls;

class KELUserSettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    _settings = KELSmartPtr<KELMemorySettings>::Adopt(new KELMemorySettings());
    // The frame now reads and writes through the memory settings, which is how the manager's
    // exports and macro runs below reach them.
    KELApplicationFrame::GetFrame()->SetSettings(_settings.Get());
    _manager = KELUserSettingsManager::GetEditorManager("KELIUserSettings");
    ASSERT_NE(_manager, nullptr);
    // The manager is fetched by name and not made by the fixture, so its folder is set for each
    // test and put back in TearDown.
    _manager->SetMacroFolder(_dir.Path().string());
  }
  void TearDown() override {
    KELApplicationFrame::GetFrame()->SetSettings(nullptr);
    _manager->SetMacroFolder("");
  }
  // Adds the ending that the manager gives its files, so tests use the same bare name for the
  // export and for reading it.
  std::string Macro(const char *name) const { return _dir.Read(std::string(name) + ".KELMacro"); }

  KELTempDir _dir;
  KELSmartPtr<KELMemorySettings> _settings;
  KELUserSettingsManager *_manager = nullptr;
};

TEST_F(KELUserSettingsTest, EditorsAreBuiltByTheNameOfTheirPage) {
  KELObjectModel &model = KELObjectModel::Get();
  // The factory is registered under the name of the page, while the interface is registered for
  // the class that the factory makes. Building an editor by page name needs both.
  model.RegisterFactory("KELTestDrawingOptions", []() -> KELBaseUnknown * { return new KELTestOptionEditor(); });
  model.RegisterImplementation<KELTestOptionEditor, KELIUserSettings>("KELTestOptionEditor");
  // This name does build an object, but one without the editor interface, which is a different
  // failure from an unknown name. Both give an empty pointer.
  model.RegisterFactory("KELTestNotAnEditor", []() -> KELBaseUnknown * { return new KELEditorPage(nullptr, "x"); });

  // The manager is handed out for the interface name it serves. Another name or a null pointer
  // gives null instead of a manager that does not fit.
  EXPECT_EQ(KELUserSettingsManager::GetEditorManager("KELIOther"), nullptr);
  EXPECT_EQ(KELUserSettingsManager::GetEditorManager(nullptr), nullptr);
  EXPECT_FALSE(_manager->BuildInterfacePointer("KELTestNoSuchPage"));
  EXPECT_FALSE(_manager->BuildInterfacePointer("KELTestNotAnEditor"));
  EXPECT_FALSE(_manager->BuildInterfacePointer(""));

  KELSmartPtr<KELIUserSettings> editor = _manager->BuildInterfacePointer("KELTestDrawingOptions");
  ASSERT_TRUE(editor);
  auto container = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget("Container"));
  // The page is declared after its container and so is destroyed before it.
  auto page = KELSmartPtr<KELEditorPage>::Adopt(new KELEditorPage(container.Get(), "DialogPage_DrawingEditor"));
  EXPECT_EQ(page->GetParent(), container.Get());
  // Drops whatever earlier editors recorded, since the log belongs to the class and not to this
  // editor.
  KELTestOptionEditor::calls.clear();
  editor->BuildEditor(page.Get());
  editor->LoadSettings(0);
  // The position comes first here and the size second, while GetRectDimensions returns the size
  // first. So 1, 1, -1, -1 with a content of 300 by 120 reads back as 300, 120, 1, 1.
  page->SetRectDimensions(1, 1, -1, -1, 0);
  page->Refresh(0);
  float rect[4] = {};
  page->GetRectDimensions(rect);
  EXPECT_EQ((std::vector<float>(rect, rect + 4)), (std::vector<float>{300, 120, 1, 1}))
      << "the sides set to -1 follow the content";
  // The two sides are independent: the width is now fixed at 500, and the height still follows the
  // content and stays 120.
  page->SetRectDimensions(0, 0, 500, -1, 0);
  page->Refresh(0);
  page->GetRectDimensions(rect);
  EXPECT_EQ(rect[0], 500);
  EXPECT_EQ(rect[1], 120);
  // Exactly two entries also shows that setting the size and refreshing do not call the editor
  // again.
  EXPECT_EQ(KELTestOptionEditor::calls, (std::vector<std::string>{"build", "load 0"}));
}

TEST_F(KELUserSettingsTest, AnEmptyPageReportsZeroSoTheHostUsesItsMinimum) {
  // A page may be made without a parent. This one gets no layout either, so there is no content to
  // measure.
  auto page = KELSmartPtr<KELEditorPage>::Adopt(new KELEditorPage(nullptr, "Empty"));
  page->SetRectDimensions(1, 1, -1, -1, 0);
  page->Refresh(0);
  // The -5 values are markers: a 0 afterwards was written by the page and not left over from here.
  float rect[4] = {-5, -5, -5, -5};
  page->GetRectDimensions(rect);
  EXPECT_EQ(rect[0], 0);
  EXPECT_EQ(rect[1], 0);
}

TEST_F(KELUserSettingsTest, TheMacroFileHoldsTheValuesWritten) {
  _settings->values[{"FrameGeneral", "UndoLevels"}] = KELListValint{-10};
  // The text holds a quote, a backslash, a line break and a letter outside ASCII. The first three
  // have to be escaped in the macro, and the letter is written as it is.
  _settings->values[{"FrameGeneral", "LastActivePage"}] = KELListValKELUnicodeString{"Gén\"eral\\Display\n.xml"};
  // 4000000000 does not fit an int, so the type written to the macro matters when the value is
  // read back.
  _settings->values[{"Display", "Background"}] = KELListVal<unsigned int>{40, 44, 4000000000u};
  _settings->values[{"Display", "Ratio"}] = KELListValdouble{0.1};
  _settings->values[{"Display", "Width"}] = KELListVal<float>{0.3f};
  // Names and repositories are paired by position, so both lists have six entries. NeverSet has no
  // value on purpose.
  const KELListValKELString names{"UndoLevels", "LastActivePage", "Background", "Ratio", "Width", "NeverSet"};
  const KELListValKELString repositories{"FrameGeneral", "FrameGeneral", "Display", "Display", "Display", "Display"};

  ASSERT_EQ(_manager->DumpSettings(names, names.Size(), repositories, "General-Display"), S_OK);
  // A repository line is written when the repository changes, not for each setting. The double has
  // 17 significant digits and the float 9, enough to read back the same bits. The missing value
  // becomes a comment line, so the export still succeeds and the file can still be run.
  EXPECT_EQ(Macro("General-Display"), "# KEL settings macro 1\n"
                                      "repository \"FrameGeneral\"\n"
                                      "set \"UndoLevels\" int -10\n"
                                      "set \"LastActivePage\" text \"Gén\\\"eral\\\\Display\\n.xml\"\n"
                                      "repository \"Display\"\n"
                                      "set \"Background\" unsigned 40 44 4000000000\n"
                                      "set \"Ratio\" double 0.10000000000000001\n"
                                      "set \"Width\" float 0.300000012\n"
                                      "# no value: \"NeverSet\"\n");
  // The export goes through a file with this ending next to the target, and none may be left after
  // a success.
  EXPECT_FALSE(std::filesystem::exists(_dir.Path() / "General-Display.KELMacro.partial"));

  // Running the macro on empty settings gives every value back, bit for bit.
  auto restored = KELSmartPtr<KELMemorySettings>::Adopt(new KELMemorySettings());
  KELApplicationFrame::GetFrame()->SetSettings(restored.Get());
  EXPECT_EQ(_manager->RunSettingsMacro(_manager->GetMacroFilePath("General-Display")), S_OK);
  // The comparison covers the types as well as the numbers. NeverSet is in neither map, so it does
  // not disturb it.
  EXPECT_EQ(restored->values, _settings->values);
  // Five values were written but each repository was saved once, in the order of the macro.
  EXPECT_EQ(restored->saved, (std::vector<std::string>{"FrameGeneral", "Display"}));
}

TEST_F(KELUserSettingsTest, OnlyTheCountGivenIsWritten) {
  _settings->values[{"R", "A"}] = KELListValint{1};
  _settings->values[{"R", "B"}] = KELListValint{2};
  // The lists may be longer than the count: with 1 the B entry is ignored.
  ASSERT_EQ(_manager->DumpSettings({"A", "B"}, 1, {"R", "R"}, "Partial"), S_OK);
  EXPECT_EQ(Macro("Partial"), "# KEL settings macro 1\nrepository \"R\"\nset \"A\" int 1\n");
  // A count of 0 is valid and still makes a file that holds just the heading line.
  ASSERT_EQ(_manager->DumpSettings({}, 0, {}, "Nothing"), S_OK);
  EXPECT_EQ(Macro("Nothing"), "# KEL settings macro 1\n");
}

TEST_F(KELUserSettingsTest, RefusedExportsWriteNothing) {
  _settings->values[{"R", "A"}] = KELListValint{1};
  struct Case {
    int count;
    KELListValKELString repositories;
    const char *fileName;
    HRESULT expected;
  };
  // One name is passed in each case. A count of 2 therefore asks for more names than there are,
  // and in the second case the repository for the name is missing. The other rows have a negative
  // count or a file name that is empty or not a plain name inside the folder.
  const Case cases[] = {
      {2, {"R", "R"}, "TooMany", E_INVALIDARG},
      {1, {}, "NoRepository", E_INVALIDARG},
      {-1, {"R"}, "Negative", E_INVALIDARG},
      {1, {"R"}, "../Escape", E_INVALIDARG},
      {1, {"R"}, "sub/File", E_INVALIDARG},
      {1, {"R"}, "..", E_INVALIDARG},
      {1, {"R"}, "", E_INVALIDARG},
  };
  for (const Case &c : cases)
    EXPECT_EQ(_manager->DumpSettings({"A"}, c.count, c.repositories, c.fileName), c.expected) << c.fileName;
  // The folder must be quite empty, so a leftover partial file would fail this too.
  EXPECT_TRUE(std::filesystem::is_empty(_dir.Path()));
  // The file that "../Escape" would make lies outside the folder, where the check above cannot see
  // it.
  EXPECT_FALSE(std::filesystem::exists(_dir.Path().parent_path() / "Escape.KELMacro"));
}

TEST_F(KELUserSettingsTest, AnExportThatCannotBeWrittenKeepsTheOldFile) {
  _settings->values[{"R", "A"}] = KELListValint{1};
  // The folder does not exist and is not made by the export, which fails instead.
  _manager->SetMacroFolder((_dir.Path() / "missing-folder").string());
  EXPECT_EQ(_manager->DumpSettings({"A"}, 1, {"R"}, "Lost"), E_FAIL);

  _manager->SetMacroFolder(_dir.Path().string());
  ASSERT_EQ(_manager->DumpSettings({"A"}, 1, {"R"}, "Kept"), S_OK);
  const std::string before = Macro("Kept");
  // A directory of that name stops the file from being made whatever rights the user has, which
  // taking away write permission would not do for root.
  std::filesystem::create_directory(_dir.Path() / "Kept.KELMacro.partial"); // the partial file cannot be made
  EXPECT_EQ(_manager->DumpSettings({"A"}, 1, {"R"}, "Kept"), E_FAIL);
  EXPECT_EQ(Macro("Kept"), before);
}

TEST_F(KELUserSettingsTest, ALockedValueIsReportedAndTheRestRuns) {
  const std::string path = _dir.Write("Run.KELMacro", "# KEL settings macro 1\nrepository \"R\"\n"
                                                      "set \"Locked\" int 1\nset \"Free\" text \"x\" \"y\"\n")
                               .string();
  _settings->locked = "Locked";
  // The locked setting comes before the free one in the macro, so S_FALSE together with a stored
  // Free shows that the run went on past the refusal.
  EXPECT_EQ(_manager->RunSettingsMacro(path), S_FALSE);
  EXPECT_EQ(_settings->values.count({"R", "Locked"}), 0u);
  // Several values after the type form one list under one name, so "x" and "y" are read back
  // together.
  EXPECT_EQ(_settings->values.at({"R", "Free"}), (KELProfileValue(KELListValKELUnicodeString{"x", "y"})));
  EXPECT_EQ(_manager->RunSettingsMacro((_dir.Path() / "Missing.KELMacro").string()), E_FAIL);
}

TEST_F(KELUserSettingsTest, AFifoInPlaceOfAMacroIsRefusedWithoutWaiting) {
  // The name has the usual macro ending, so the refusal has to come from the kind of file. No
  // process writes to the FIFO, and a reader that simply opened it would wait forever.
  const std::string fifo = (_dir.Path() / "Piped.KELMacro").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(_manager->RunSettingsMacro(fifo), E_FAIL);
  EXPECT_TRUE(_settings->values.empty());
}

TEST(KELSettingsMacroTest, ABrokenMacroIsRefusedWholeWithItsPlace) {
  struct Case {
    const char *text;
    const char *place;
  };
  // Places count lines and columns from 1. In the third line of the 1.5 case, set "A" int and its
  // space take twelve characters, so the bad number starts at column 13. An escape that is cut
  // short or unknown is an error, not taken literally, and so is extra text after a repository
  // name.
  const Case cases[] = {
      {"set \"A\" int 1\n", "m: line 1, column 1: not a settings macro"},
      {"# KEL settings macro 1\nset \"A\" int 1\n", "line 2, column 1: \"set\" before any \"repository\""},
      {"# KEL settings macro 1\nrepository \"R\"\nset \"A\" int 1.5\n", "line 3, column 13: \"1.5\" is not a number"},
      {"# KEL settings macro 1\nrepository \"R\"\nset \"A\" unsigned -1\n", "line 3"},
      {"# KEL settings macro 1\nrepository \"R\"\nset \"A\" int 99999999999\n", "is not a number"},
      {"# KEL settings macro 1\nrepository \"R\"\nset \"A\" colour 1\n", "unknown type \"colour\""},
      {"# KEL settings macro 1\nrepository \"R\"\nset \"A\" int\n", "at least one value"},
      {"# KEL settings macro 1\nrepository \"R\"\nset \"A\"\n", "the type is missing"},
      {"# KEL settings macro 1\nrepository \"R\"\nset \"A\" text \"open\n", "no closing double quote"},
      {"# KEL settings macro 1\nrepository \"R\"\nset \"A\" text \"\\q\"\n", "unknown escape"},
      {"# KEL settings macro 1\nrepository \"R\"\nset \"A\" text \"\\x4\"\n", "two hexadecimal digits"},
      {"# KEL settings macro 1\nrepository \"\"\n", "the repository name is empty"},
      {"# KEL settings macro 1\nrepository \"R\" extra\n", "nothing may follow"},
      {"# KEL settings macro 1\nrepository \"R\"\nset \"\" int 1\n", "the setting name is empty"},
      {"# KEL settings macro 1\nrepository \"R\"\ndelete \"A\"\n", "line 3, column 1: \"delete\" is not"},
  };
  for (const Case &c : cases) {
    // The list starts with one entry, so the size check below can show that a failed parse neither
    // adds to it nor empties it.
    std::vector<KELSettingsMacro::Entry> entries{{"Kept", "Kept", KELListValint{1}}};
    KELString error;
    EXPECT_FALSE(KELSettingsMacro::Parse(c.text, "m", entries, error)) << c.text;
    EXPECT_TRUE(error.Contains(c.place)) << c.text << " gave: " << error;
    EXPECT_EQ(entries.size(), 1u) << "nothing of a broken macro is kept";
  }
}

TEST(KELSettingsMacroTest, CommentsBlankLinesAndWindowsLineEndsAreAccepted) {
  std::vector<KELSettingsMacro::Entry> entries;
  KELString error;
  // The text mixes Windows line ends, an empty line, an indented comment, double spaces and a last
  // line without an end. 1e3 is read as 1000, \x41 as the letter A and \t as a tab.
  ASSERT_TRUE(KELSettingsMacro::Parse("# KEL settings macro 1\r\n\r\n  # note\r\nrepository \"R\"\r\n"
                                      "  set \"A\"  double  1e3 -0.5\r\nset \"T\" text \"\\x41\\t\"",
                                      "m", entries, error))
      << error;
  // Two set lines give two entries; the comment, the blank line and the repository line add none.
  // The size must hold before the entries are indexed below.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].value, (KELProfileValue(KELListValdouble{1000.0, -0.5})));
  EXPECT_EQ(entries[1].value, (KELProfileValue(KELListValKELUnicodeString{"A\t"})));
}
} // namespace
