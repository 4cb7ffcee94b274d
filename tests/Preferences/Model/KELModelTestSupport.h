//===- KELModelTestSupport.h - A small installation for the model tests -*- C++ -*-===//
#pragma once

#include "KELAfrAccentFolding.h"
#include "KELAfrModelRoot.h"
#include "KELAfrMorePreferences.h"
#include "KELAfrPrefItem.h"
#include "KELAfrPrefItemGroup.h"
#include "KELCAfrPreferencePage.h"
#include "KELIAfrPageManagerServices.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// The manager as pages see it, with answers the tests choose.
class KELTestManagerServices : public KELIAfrPageManagerServices {
public:
  bool IsBuildingSearchIndex() const override { return buildingIndex; }
  int GetSearchState(KELUnicodeString &text) const override {
    text = searchText;
    return searchActive;
  }
  bool HasCallbackManager() override { return true; }
  KELUnicodeString GetLongHelpID() const override { return longHelpId; }
  void SetLongHelpID(const KELUnicodeString &helpId) override { longHelpId = helpId; }
  KELUnicodeString GetCompletePagePath(const KELUnicodeString &path) override {
    return KELUnicodeString("Display of ") + path;
  }
  KELString GetPathWithCorrectCase(KELString &path) override { return "Corrected/" + path; }
  void GetAccentCharacterFreeString(KELUnicodeString &text) override { folding.Fold(text); }
  void LeaveSearchForPage(const KELString &path) override { left.push_back("page " + path.Str()); }
  void LeaveSearchForGroup(const KELString &path) override { left.push_back("group " + path.Str()); }

  bool buildingIndex = false;
  KELUnicodeString longHelpId = "InitialHelpId";
  int searchActive = 0;
  KELUnicodeString searchText;
  KELAfrAccentFolding folding{KELString("German")};
  std::vector<std::string> left;
};

/// The installation of the model tests: page files, catalogs, settings
/// metadata and reference settings under tests/Preferences/Model/fixtures,
/// the sample window file for the control templates, and a fresh user
/// settings folder per test.
class KELModelTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  static std::string Fixtures();
  static KELSmartPtr<KELCAfrPreferencePage> MakePage(const char *name, const char *repository,
                                                     const char *resource = "ModelTest");
  static KELSmartPtr<KELAfrPrefItem> AddItem(KELAfrModelBase &parent, const char *setting,
                                             const char *type = "Spinner");
  static KELSmartPtr<KELAfrPrefItemGroup> AddGroup(KELAfrModelBase &parent, const char *repository);
  static KELSmartPtr<KELAfrMorePreferences> AddSection(KELAfrModelBase &parent, const char *name);
  /// Announces the test manager to the pages.
  void UseManager() { KELIAfrPageManagerServices::SetCurrent(&manager); }
  /// The names of the properties announced by `object` while it is listened to.
  std::vector<std::string> &Listen(KELSYPObject &object);

  KELTestManagerServices manager;
  KELTempDir userFolder;
  std::vector<std::string> notices;
  std::vector<std::pair<KELSmartPtr<KELSYPObject>, int>> listened;
};
