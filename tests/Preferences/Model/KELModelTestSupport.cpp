//===- KELModelTestSupport.cpp - A small installation for the model tests -===//
#include "KELModelTestSupport.h"

#include "KELAfrContextualHelp.h"
#include "KELAfrPreferencesRegistration.h"
#include "KELCAfrComponentServices.h"
#include "KELCatalogPath.h"
#include "KELObjectModel.h"
#include "KELSYPMetaClassBuilder.h"
#include "KELSettingStore.h"

#include <cstdlib>
#include <filesystem>

// Without KEL_TEST_DATA the fixtures are looked for below the working directory. The path is
// tidied as text only, so a missing folder is not noticed here.
std::string KELModelTest::Fixtures() {
  const char *data = std::getenv("KEL_TEST_DATA");
  return (std::filesystem::path(data ? data : ".") / "fixtures").lexically_normal().string();
}

// The classes are registered first because MakePage and the Add helpers create objects by class
// name. The page registry comes last, once directories, catalogs and settings are configured.
void KELModelTest::SetUp() {
  KELAfrPreferencesRegisterClasses();
  // Four steps up from tests/Preferences/Model/fixtures lead to the folder that holds tests, where
  // sample lies beside it.
  std::string sample =
      (std::filesystem::path(Fixtures()) / "../../../../sample/resources/CAfrComponents").lexically_normal().string();
  KELCAfrComponentServices::SetComponentDirectories({KELString(Fixtures() + "/CAfrComponents"), KELString(sample)});
  KELCatalogPath::Configure(Fixtures() + "/msgcatalog", "English");
  ASSERT_EQ(KELSettingStore::Configure(userFolder.Path().string(), {Fixtures() + "/reference"}), S_OK);
  KELCAfrPreferencePage::CreatePageRegistry();
}

void KELModelTest::TearDown() {
  // The listeners capture the fixture, so they are removed before it goes away. `listened` still
  // holds the objects at this point, which keeps each pointer valid.
  for (auto &[object, id] : listened)
    object->RemovePropertyListener(id);
  listened.clear();
  KELCAfrPreferencePage::ReleasePageRegistry();
  // The initial id means that no page has set a help id, so there is nothing to remove.
  if (manager.longHelpId != KELUnicodeString("InitialHelpId"))
    KELAfrRemoveContextualHelp(manager.longHelpId);
  // The manager is a member of the fixture and dies with it, so the pages must not keep a pointer
  // to it.
  KELIAfrPageManagerServices::SetCurrent(nullptr);
  KELCAfrComponentServices::SetComponentDirectories({});
  KELCatalogPath::ForgetConfiguration();
  KELSettingStore::Configure(userFolder.Path().string(), {});
}

KELSmartPtr<KELCAfrPreferencePage> KELModelTest::MakePage(const char *name, const char *repository,
                                                          const char *resource) {
  KELSmartPtr<KELBaseUnknown> made = KELObjectModel::Get().CreateInstance("KELCAfrPreferencePage");
  // `made` is released on return, so `page` has to hold a reference of its own.
  KELSmartPtr<KELCAfrPreferencePage> page(dynamic_cast<KELCAfrPreferencePage *>(made.Get()));
  page->SetName(name);
  page->SetRepositoryName(repository);
  page->SetResourceFile(resource);
  return page;
}

KELSmartPtr<KELAfrPrefItem> KELModelTest::AddItem(KELAfrModelBase &parent, const char *setting, const char *type) {
  KELSmartPtr<KELBaseUnknown> made = KELObjectModel::Get().CreateInstance("KELAfrPrefItem");
  KELSmartPtr<KELAfrPrefItem> item(dynamic_cast<KELAfrPrefItem *>(made.Get()));
  item->SetSettingName(setting);
  // The title starts out equal to the setting name; a test that needs them to differ sets it
  // afterwards.
  item->SetTitle(setting);
  item->SetWithLock(false);
  item->SetControlType(type);
  // The parent's resource file is read at the time of this call, so it should be set before
  // children are added.
  item->SetResourceFile(parent.GetResourceFile());
  parent.Append(item.Get());
  return item;
}

KELSmartPtr<KELAfrPrefItemGroup> KELModelTest::AddGroup(KELAfrModelBase &parent, const char *repository) {
  KELSmartPtr<KELBaseUnknown> made = KELObjectModel::Get().CreateInstance("KELAfrPrefItemGroup");
  KELSmartPtr<KELAfrPrefItemGroup> group(dynamic_cast<KELAfrPrefItemGroup *>(made.Get()));
  group->SetRepositoryName(repository);
  group->SetResource(parent.GetResourceFile());
  parent.Append(group.Get());
  return group;
}

KELSmartPtr<KELAfrMorePreferences> KELModelTest::AddSection(KELAfrModelBase &parent, const char *name) {
  KELSmartPtr<KELBaseUnknown> made = KELObjectModel::Get().CreateInstance("KELAfrMorePreferences");
  KELSmartPtr<KELAfrMorePreferences> section(dynamic_cast<KELAfrMorePreferences *>(made.Get()));
  section->SetName(name);
  section->SetResourceFile(parent.GetResourceFile());
  parent.Append(section.Get());
  return section;
}

std::vector<std::string> &KELModelTest::Listen(KELSYPObject &object) {
  // Every listened object reports into the same vector, by property name alone, so notices of
  // several objects appear mixed in the order they arrive.
  int id = object.AddPropertyListener([this](const KELString &property) { notices.push_back(property.Str()); });
  listened.emplace_back(KELSmartPtr<KELSYPObject>(&object), id);
  return notices;
}
