//===- KELControlsTestInstallation.h - A small installation for control tests -*- C++ -*-===//
#pragma once

#include "KELBoxingOfint.h"
#include "KELCAfrForm.h"
#include "KELCAfrFormItem.h"
#include "KELCAfrPreferenceControl.h"
#include "KELTempDir.h"
#include "KELTestControlPage.h"
#include "KELTestNamedNode.h"
#include "KELXMLDOMDocument.h"

#include <gtest/gtest.h>

#include <string>

/// A temporary installation: a catalog (messages and resources), optionally
/// the resource catalog "CustomControls", a repository of the kind asked for
/// (with optional administrator values), a control form inside a component
/// whose model is an item node of the catalog's resource file, and the page.
class KELControlsTestInstallation {
public:
  /// What an installation is made of; each group of control tests keeps its
  /// own catalog and repository names.
  struct Contents {
    std::string catalog = "CtlTest";
    std::string repository = "CtlRepo";
    std::string messages;
    std::string resources;
    bool newKind = true;
    std::string adminSettings;
    std::string customControls;
  };

  explicit KELControlsTestInstallation(const std::string &messages = "", const std::string &resources = "",
                                       bool newKind = true, const std::string &adminSettings = "");
  explicit KELControlsTestInstallation(const Contents &contents);
  ~KELControlsTestInstallation();

  /// The first element of `xml`: the data-type element of a setting.
  KELXMLDOMNode Metadata(const std::string &xml);

  KELCAfrPreferenceControl::Arguments ArgumentsFor(const char *setting, const KELXMLDOMNode &node,
                                                   const char *representation = "", const char *moreInfo = "",
                                                   int indent = 0);
  /// A built control of `dataType`; an empty `xml` gives it no data-type element.
  KELSmartPtr<KELCAfrPreferenceControl> Build(const char *dataType, const char *setting, const std::string &xml,
                                              const char *representation = "", const char *moreInfo = "",
                                              int indent = 0);

  KELCAfrFormItem *FormItem(const KELString &name) const;
  KELCAfrFormItemField *Field(const KELString &formItem, const KELString &field) const;

  template <typename T> void Store(const char *setting, T value) {
    if (page.system)
      ASSERT_EQ(page.system->WriteAttr(setting, &value), S_OK);
    else
      ASSERT_EQ(page.user->WriteSetting(setting, &value), S_OK);
  }
  template <typename T> void StoreValues(const char *setting, const T *values, int count) {
    if (page.system)
      ASSERT_EQ(page.system->WriteAttr(setting, values, count), S_OK);
    else
      ASSERT_EQ(page.user->WriteSetting(setting, values, count), S_OK);
  }
  /// The stored value, or `fallback` when there is none of that count.
  template <typename T> T Stored(const char *setting, T fallback) const {
    T value = fallback;
    if (page.system)
      page.system->ReadAttr(setting, &value);
    else
      page.user->ReadSetting(setting, &value);
    return value;
  }
  void StoreText(const char *setting, const char *text);
  /// The stored text, or "<none>" when nothing is stored.
  std::string StoredText(const char *setting) const;

  const KELTempDir &Folder() const { return _folder; }

private:
  KELTempDir _folder;

public:
  KELTestControlPage page;
  KELSmartPtr<KELCAfrForm> holder;
  KELSmartPtr<KELTestNamedNode> item;
  KELSmartPtr<KELICAfrComponent> form;
};

/// `value` boxed as the form hands an integer to a control.
inline KELSmartPtr<KELBaseUnknown> BoxInt(int value) {
  return KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfint(value));
}
