//===- KELModelClassDescriptionsTest.cpp - The registered model class descriptions -===//
#include "KELAfrPreferencesRegistration.h"
#include "KELISYPCollection.h"
#include "KELISYPIntrospectable.h"
#include "KELObjectModel.h"
#include "KELSYPMetaClass.h"
#include "KELSYPMetaClassRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
/// One class description as component files and views see it: parent, then
/// one line per own property ("<name> <type> rw|ro", in the order they are
/// listed) and per event handler ("handler <name> <argument type>").
struct ExpectedDescription {
  // The class name is the key for the registry lookup and also names the row in failure messages.
  const char *className;
  const char *parentName;
  // Compared with the output of LinesOf as a whole vector, so a missing, extra or moved property
  // fails, not just a changed one.
  std::vector<std::string> lines;
};

// Each entry lists only what the class itself describes. A class may describe a name again with
// another type: Name is a KELString in KELAfrModelBase and a KELUnicodeString in KELAfrLock. Both
// entries keep their own line, and the descendant's is the one that counts for an instance.
const ExpectedDescription kDescriptions[] = {
    {"KELAfrModelBase",
     "",
     {"Name KELString rw", "Resource KELString rw", "Title KELUnicodeString rw", "RepresentationType KELString rw",
      "Visibility bool rw", "EnableFlag bool rw", "Items KELISYPCollection ro"}},
    {"KELAfrModelRoot",
     "KELAfrModelBase",
     {"Display KELUnicodeString rw", "Tooltip KELUnicodeString rw", "Icon KELUnicodeString rw"}},
    {"KELAfrLock",
     "KELAfrModelRoot",
     {"EnableWidget int ro", "Mode int ro", "ActivationWidget int rw", "Name KELUnicodeString rw",
      "NormalIcon KELUnicodeString rw", "ControlIcon KELUnicodeString rw", "ToolTip KELUnicodeString ro"}},
    {"KELAfrMorePreferences",
     "KELAfrModelRoot",
     {"Name KELString rw", "Items KELISYPCollection ro", "Visibility bool rw", "EnableFlag bool rw",
      "MoreLabel KELUnicodeString rw", "MoreTooltip KELUnicodeString rw", "handler MoreButtonClickCB KELSYPEventArgs"}},
    {"KELCAfrPreferencePage",
     "KELAfrModelRoot",
     {"Name KELString rw", "Resource KELString rw", "Items KELISYPCollection ro", "ExpandFlag bool rw",
      "SearchStatus bool rw", "Title KELUnicodeString rw", "RepositoryName KELUnicodeString rw",
      "CurrentPageName KELUnicodeString ro", "IconName KELUnicodeString rw", "PageTreePath KELUnicodeString ro",
      "handler ComeOutOfSearchContextCB KELSYPEventArgs"}},
    {"KELAfrPrefItem",
     "KELAfrModelRoot",
     {"Resource KELString rw", "UserDefinedCtr KELString rw", "MoreInfo KELString rw", "IconName KELString rw",
      "Lock bool rw", "WithoutLockAndIcon bool rw", "WithoutLockOnlyIcon bool rw", "Align bool rw",
      "Visibility bool rw", "EnableFlag bool rw", "Indent int rw", "ValueChanged bool ro", "ChangeAfterLoad bool ro",
      "UnitRange int rw", "Name KELUnicodeString rw", "RepositoryName KELUnicodeString rw",
      "ControlValue KELUnicodeString rw", "Unit KELUnicodeString rw"}},
    {"KELAfrPrefItemGroup",
     "KELAfrModelRoot",
     {"Name KELString rw", "Resource KELString rw", "Items KELISYPCollection ro", "Align int rw", "Border int rw",
      "Visibility bool rw", "EnableFlag bool rw", "EnableWidget int ro", "Mode int ro", "ContainerSencitivity int ro",
      "ActivationWidget int rw", "Lock bool rw", "Title KELUnicodeString rw", "RepositoryName KELUnicodeString rw",
      "IconName KELUnicodeString rw", "ToolTip KELUnicodeString ro", "NormalIcon KELUnicodeString ro",
      "handler ComeOutOfSearchContextCB KELSYPEventArgs"}},
};

// Turns a description into the form used in the table above, with the properties first and the
// handlers after them. A read-only int property called Mode becomes "Mode int ro".
std::vector<std::string> LinesOf(const KELSYPMetaClass &meta) {
  std::vector<std::string> lines;
  // The views are turned into std::string first, as a string and a string_view cannot simply be
  // joined with "+".
  for (const KELSYPPropertyDescription &property : meta.GetOwnProperties())
    lines.push_back(std::string(property.name.View()) + " " + std::string(property.typeName.View()) +
                    (property.readOnly ? " ro" : " rw"));
  for (const KELSYPEventHandlerDescription &handler : meta.GetOwnEventHandlers())
    lines.push_back("handler " + std::string(handler.name.View()) + " " + std::string(handler.argumentType.View()));
  return lines;
}

// The classes that have a factory, with the descriptions an instance answers
// by (the node base has none of its own: a root node stands for it).
const char *const kInstantiable[] = {"KELAfrModelRoot",       "KELAfrLock",     "KELAfrMorePreferences",
                                     "KELCAfrPreferencePage", "KELAfrPrefItem", "KELAfrPrefItemGroup"};

// A value of a type other than `typeName`, one that no setter of that type
// may take.
KELSYPValue ValueOfAnotherType(std::string_view typeName) {
  // A bool property takes any int, as BoolPropertiesStoreZeroOrOne shows, so an int would not be
  // refused there and a string has to be used for both types. For the other writable types in the
  // table, which are texts, the int below is the wrong type.
  if (typeName == "int" || typeName == "bool")
    return KELSYPValue::String("1");
  return KELSYPValue::Int(1);
}

class KELModelClassDescriptions : public testing::Test {
protected:
  // Runs before each test, so registering the classes again in the same process has to return S_OK
  // as well.
  void SetUp() override { ASSERT_EQ(KELAfrPreferencesRegisterClasses(), S_OK); }

  // A new node of `className`, kept for the test (its adapter follows it
  // weakly), seen through its adapter.
  KELSmartPtr<KELISYPIntrospectable> Instance(const char *className) {
    nodes.push_back(KELObjectModel::Get().CreateInstance(className));
    return KELQueryInterface<KELISYPIntrospectable>(nodes.back().Get());
  }

  // Grows with each Instance call and is released with the fixture. The last element is the node
  // behind the most recent adapter.
  std::vector<KELSmartPtr<KELBaseUnknown>> nodes;
};

TEST_F(KELModelClassDescriptions, EachClassListsItsPropertiesAndHandlers) {
  for (const ExpectedDescription &expected : kDescriptions) {
    // The description is looked up by name, without an instance, which is how KELAfrModelBase can
    // be checked too: it is not among the classes created below.
    const KELSYPMetaClass *meta = KELSYPMetaClassRegistry::Get().Find(expected.className);
    ASSERT_NE(meta, nullptr) << expected.className;
    EXPECT_EQ(meta->GetParentName(), expected.parentName) << expected.className;
    EXPECT_EQ(LinesOf(*meta), expected.lines) << expected.className;
  }
}

TEST_F(KELModelClassDescriptions, WritablePropertiesTakeTheirOwnTypeAndRefuseOthers) {
  for (const char *className : kInstantiable) {
    KELSmartPtr<KELISYPIntrospectable> object = Instance(className);
    ASSERT_TRUE(object) << className;
    // Climbs from the class to its parents, so inherited properties are tried on each descendant
    // and not just on the class that describes them.
    for (const KELSYPMetaClass *meta = object->GetMetaClass(); meta; meta = meta->GetParent())
      for (const KELSYPPropertyDescription &property : meta->GetOwnProperties()) {
        // FindProperty returns the description that counts for this object, and comparing
        // addresses tells it from a replaced one. For KELAfrLock the Name of KELAfrModelBase is
        // skipped, since its type is no longer the one the setter takes.
        if (object->GetMetaClass()->FindProperty(property.name.View()) != &property)
          continue; // replaced by a descendant's property of the same name
        std::string where = std::string(className) + "." + std::string(property.name.View());
        KELSYPValue current;
        ASSERT_EQ(object->GetPropertyValue(property.name, current), S_OK) << where;
        if (property.readOnly) {
          // The value written is the property's own, so its type is right and the refusal can only
          // be due to the property being read-only. A wrong type would give E_INVALIDARG instead.
          EXPECT_EQ(object->SetPropertyValue(property.name, current), E_ACCESSDENIED) << where;
          continue;
        }
        // The value read above is kept for the next step, so what is written back there is known
        // to have the right type.
        EXPECT_EQ(object->SetPropertyValue(property.name, ValueOfAnotherType(property.typeName.View())), E_INVALIDARG)
            << where;
        EXPECT_EQ(object->SetPropertyValue(property.name, current), S_OK) << where << " takes back its own value";
        KELSYPValue after;
        ASSERT_EQ(object->GetPropertyValue(property.name, after), S_OK) << where;
        // Reading again catches a setter that returns S_OK but stores something else or nothing.
        EXPECT_EQ(after, current) << where << " reads back what it took";
      }
  }
}

TEST_F(KELModelClassDescriptions, BoolPropertiesStoreZeroOrOne) {
  struct Case {
    const char *className;
    const char *property;
  };
  // Among them the item's "Visibility", whose accessors take an int.
  const Case cases[] = {{"KELAfrPrefItem", "Visibility"},
                        {"KELAfrPrefItem", "Lock"},
                        {"KELAfrPrefItemGroup", "Visibility"},
                        {"KELAfrModelRoot", "EnableFlag"},
                        {"KELCAfrPreferencePage", "SearchStatus"}};
  for (const Case &c : cases) {
    KELSmartPtr<KELISYPIntrospectable> object = Instance(c.className);
    ASSERT_TRUE(object) << c.className;
    // Any value but zero has to become 1. The -2 is even and negative, so neither keeping the
    // lowest bit nor testing for a value above zero would pass.
    for (int given : {0, 7, -2}) {
      ASSERT_EQ(object->SetPropertyValue(c.property, KELSYPValue::Int(given)), S_OK)
          << c.className << "." << c.property;
      KELSYPValue stored;
      ASSERT_EQ(object->GetPropertyValue(c.property, stored), S_OK);
      // The comparison yields a bool that becomes 0 or 1: 7 is expected back as 1, not as 7.
      EXPECT_EQ(stored, KELSYPValue::Int(given != 0)) << c.className << "." << c.property << " given " << given;
    }
  }
}

TEST_F(KELModelClassDescriptions, CollectionPropertyIsTheNodeItself) {
  for (const char *className :
       {"KELAfrModelRoot", "KELCAfrPreferencePage", "KELAfrPrefItemGroup", "KELAfrMorePreferences"}) {
    KELSmartPtr<KELISYPIntrospectable> object = Instance(className);
    ASSERT_TRUE(object) << className;
    KELSYPValue items;
    ASSERT_EQ(object->GetPropertyValue("Items", items), S_OK) << className;
    // nodes.back() is the node that Instance made just above, so no other instance may be created
    // in between. The property must hand out that very node and not a separate list object.
    EXPECT_EQ(items.GetObject(), nodes.back().Get()) << className;
    // The same object must also answer for the collection interface, or a view could not walk
    // through the items it was given.
    EXPECT_TRUE(KELQueryInterface<KELISYPCollection>(items.GetObject())) << className;
  }
}
} // namespace
