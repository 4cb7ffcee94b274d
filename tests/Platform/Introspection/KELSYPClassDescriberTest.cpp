//===- KELSYPClassDescriberTest.cpp - Properties one line each, set and announce -===//
#include "KELSYPClassDescriber.h"
#include "KELCheckFailure.h"
#include "KELISYPIntrospectable.h"
#include "KELObjectModel.h"
#include "KELSYPIntrospectionAdapter.h"
#include "KELSYPMetaClassBuilder.h"
#include "KELSYPMetaClassRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Checks that a class can be described with one line per property, and that the accessors made
// from those lines convert, refuse and announce as they should. DescribeDial ties names and types
// to members of Dial and its base, and the fixture registers it and hands each test a new Dial
// with its adapter. Reads and writes then go through the adapter, while the tests look at the
// object itself to see what arrived. The last two tests cover the store-and-announce helper, with
// and without an adapter.
class Panel : public KELSYPObject {
  KEL_DECLARE_CLASS(Panel)
public:
  const KELUnicodeString &GetCaption() const { return _caption; }
  void SetCaption(const KELUnicodeString &caption) { _caption = caption; }

private:
  KELUnicodeString _caption;
};
KEL_IMPLEMENT_CLASS(Panel, KELSYPObject, "Test")

// A class with one property of each kind the describer takes; every setter
// counts its calls, so a refused value can be seen not to reach it.
class Dial : public Panel {
  KEL_DECLARE_CLASS(Dial)
public:
  int GetLevel() const { return _level; }
  void SetLevel(int level) {
    // Counted before the helper compares, so a call with an unchanged level counts as well.
    ++setterCalls;
    KELSYPIntrospectionAdapter::SetAndAnnounce(this, _level, level, "Level", "Dial");
  }
  bool GetOn() const { return _on; }
  void SetOn(bool on) {
    ++setterCalls;
    _on = on;
  }
  double GetRatio() const { return _ratio; }
  void SetRatio(double ratio) {
    ++setterCalls;
    _ratio = ratio;
  }
  const KELString &GetKind() const { return _kind; }
  void SetKind(const KELString &kind) {
    ++setterCalls;
    _kind = kind;
  }
  // A flag kept as an int, described as a "bool".
  int GetShown() const { return _shown; }
  // Keeps the int as given. That 5 is read back as 1 is the work of the describer, which treats
  // the property as a bool.
  void SetShown(int shown) {
    ++setterCalls;
    _shown = shown;
  }
  KELUnicodeString GetSummary() const { return KELUnicodeString(_kind) + "/" + GetCaption(); }
  void Turned(KELSYPEventArgs &args) { turnedWith.push_back(args.GetEventName().Str()); }

  int setterCalls = 0;
  std::vector<std::string> turnedWith;

private:
  int _level = 0;
  bool _on = false;
  double _ratio = 0.5;
  KELString _kind = "dial";
  int _shown = 1;
};
KEL_IMPLEMENT_CLASS(Dial, Panel, "Test")

// Described nowhere: it has no introspection adapter.
class Bare : public KELSYPObject {
  KEL_DECLARE_CLASS(Bare)
public:
  KELString tag;
};
KEL_IMPLEMENT_CLASS(Bare, KELSYPObject, "Test")

void DescribeDial(KELSYPMetaClass &meta) {
  // The order of the lines is the order in which the properties are listed. GetCaption and
  // SetCaption are members of Panel, so their pointers have the type of the base class and the
  // describer must accept that for a Dial. Items names no getter or type; both are supplied by the
  // describer.
  KELSYPClassDescriber<Dial>(meta)
      .Property("Level", "int", &Dial::GetLevel, &Dial::SetLevel)
      .Property("On", "bool", &Dial::GetOn, &Dial::SetOn)
      .Property("Ratio", "double", &Dial::GetRatio, &Dial::SetRatio)
      .Property("Kind", "KELString", &Dial::GetKind, &Dial::SetKind)
      .Property("Caption", "KELUnicodeString", &Dial::GetCaption, &Dial::SetCaption)
      .Property("Shown", "bool", &Dial::GetShown, &Dial::SetShown)
      .ReadOnly("Summary", "KELUnicodeString", &Dial::GetSummary)
      .ReadOnly("Constant", "int", [](Dial &) { return 7; })
      .Collection("Items")
      .Handler("TurnedCB", &Dial::Turned);
}

class KELSYPClassDescriberTest : public testing::Test {
protected:
  void SetUp() override {
    KELObjectModel &model = KELObjectModel::Get();
    // Registration comes before the query below, since an object without a description has no
    // adapter.
    KELSYPMetaClassBuilder::Register(model, "Dial", "", DescribeDial);
    dial = KELSmartPtr<Dial>::Adopt(new Dial());
    introspectable = KELQueryInterface<KELISYPIntrospectable>(dial.Get());
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the pointer
    // unchecked.
    ASSERT_TRUE(introspectable);
  }

  // Keeps the object alive for the test; holding the adapter alone would not.
  KELSmartPtr<Dial> dial;
  KELSmartPtr<KELISYPIntrospectable> introspectable;
};

TEST_F(KELSYPClassDescriberTest, ListsEachPropertyOnceInTheOrderWritten) {
  const KELSYPMetaClass *meta = KELSYPMetaClassRegistry::Get().Find("Dial");
  ASSERT_NE(meta, nullptr);
  std::vector<std::string> lines;
  for (const KELSYPPropertyDescription &property : meta->GetOwnProperties())
    lines.push_back(property.name.Str() + " " + property.typeName.Str() + (property.readOnly ? " ro" : " rw"));
  EXPECT_EQ(lines,
            (std::vector<std::string>{"Level int rw", "On bool rw", "Ratio double rw", "Kind KELString rw",
                                      "Caption KELUnicodeString rw", "Shown bool rw", "Summary KELUnicodeString ro",
                                      "Constant int ro", "Items KELISYPCollection ro"}));
  // The size is asserted before the list is indexed. DescribeDial does not write the argument
  // type, so the describer has to supply it.
  ASSERT_EQ(meta->GetOwnEventHandlers().size(), 1u);
  EXPECT_EQ(meta->GetOwnEventHandlers()[0].name, "TurnedCB");
  EXPECT_EQ(meta->GetOwnEventHandlers()[0].argumentType, "KELSYPEventArgs");
}

TEST_F(KELSYPClassDescriberTest, SetsAndReadsEachValueKind) {
  struct Case {
    const char *property;
    KELSYPValue given;
    KELSYPValue read;
  };
  // Some values change kind or size on the way: a bool turns 9 into 1, a double takes the int 3 as
  // 3.0, and a KELString takes Unicode text. The rows share one object, so the last Kind and
  // Caption rows also decide the summary checked at the end.
  const Case cases[] = {
      {"Level", KELSYPValue::Int(-4), KELSYPValue::Int(-4)},
      {"On", KELSYPValue::Int(9), KELSYPValue::Int(1)},
      {"On", KELSYPValue::Int(0), KELSYPValue::Int(0)},
      {"Ratio", KELSYPValue::Double(0.25), KELSYPValue::Double(0.25)},
      {"Ratio", KELSYPValue::Int(3), KELSYPValue::Double(3)},
      {"Kind", KELSYPValue::String("knob"), KELSYPValue::String("knob")},
      {"Kind", KELSYPValue::Unicode("slider"), KELSYPValue::String("slider")},
      {"Caption", KELSYPValue::Unicode("Volume \xC3\xA9"), KELSYPValue::Unicode("Volume \xC3\xA9")},
      {"Shown", KELSYPValue::Int(5), KELSYPValue::Int(1)},
      {"Shown", KELSYPValue::Int(0), KELSYPValue::Int(0)},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(introspectable->SetPropertyValue(c.property, c.given), S_OK) << c.property;
    KELSYPValue read;
    ASSERT_EQ(introspectable->GetPropertyValue(c.property, read), S_OK) << c.property;
    EXPECT_EQ(read, c.read) << c.property << " given " << c.given.ToText().ConvertToUTF8();
  }
  KELSYPValue summary;
  ASSERT_EQ(introspectable->GetPropertyValue("Summary", summary), S_OK);
  EXPECT_EQ(summary, KELSYPValue::Unicode("slider/Volume \xC3\xA9"))
      << "a getter of a base class reads the same object";
}

TEST_F(KELSYPClassDescriberTest, RefusesAValueOfAnotherTypeBeforeTheSetterRuns) {
  struct Case {
    const char *property;
    KELSYPValue given;
  };
  // No text is parsed here, so the string "3" is not a level. Widening goes one way only: an int
  // is good for a double, but 3.0 is refused for an int even though it is whole.
  const Case cases[] = {
      {"Level", KELSYPValue::String("3")}, {"Level", KELSYPValue::Double(3)}, {"On", KELSYPValue::Unicode("1")},
      {"Ratio", KELSYPValue::String("1")}, {"Kind", KELSYPValue::Int(1)},     {"Caption", KELSYPValue()},
      {"Shown", KELSYPValue::Double(1)},
  };
  for (const Case &c : cases) {
    KELSYPValue before;
    ASSERT_EQ(introspectable->GetPropertyValue(c.property, before), S_OK);
    EXPECT_EQ(introspectable->SetPropertyValue(c.property, c.given), E_INVALIDARG) << c.property;
    KELSYPValue after;
    ASSERT_EQ(introspectable->GetPropertyValue(c.property, after), S_OK);
    // This comparison is what covers Caption, whose setter belongs to Panel and does not count its
    // calls.
    EXPECT_EQ(after, before) << c.property;
  }
  EXPECT_EQ(dial->setterCalls, 0);
}

TEST_F(KELSYPClassDescriberTest, ReadOnlyPropertiesReadButRefuseWrites) {
  KELSYPValue value;
  ASSERT_EQ(introspectable->GetPropertyValue("Constant", value), S_OK);
  EXPECT_EQ(value, KELSYPValue::Int(7));
  // 8 is a valid int, so the refusal comes from the missing setter and not from the value.
  EXPECT_EQ(introspectable->SetPropertyValue("Constant", KELSYPValue::Int(8)), E_ACCESSDENIED);
  EXPECT_EQ(introspectable->SetPropertyFromText("Summary", "x"), E_ACCESSDENIED);
}

TEST_F(KELSYPClassDescriberTest, CollectionIsTheObjectAndHandlersReachTheMember) {
  KELSYPValue items;
  ASSERT_EQ(introspectable->GetPropertyValue("Items", items), S_OK);
  EXPECT_EQ(items.GetObject(), static_cast<KELBaseUnknown *>(dial.Get()));

  KELSYPEventArgs args(nullptr, "Turn");
  EXPECT_EQ(introspectable->InvokeEventHandler("TurnedCB", args), S_OK);
  // The handler is found by "TurnedCB", while the event's own name travels in the arguments and
  // arrives unchanged.
  EXPECT_EQ(dial->turnedWith, (std::vector<std::string>{"Turn"}));
}

TEST_F(KELSYPClassDescriberTest, SetAndAnnounceTellsListenersOnlyOfAChange) {
  std::vector<std::string> heard;
  int id = introspectable->BindListener([&](const KELString &property) { heard.push_back(property.Str()); });
  ASSERT_NE(id, 0);
  dial->SetLevel(3);
  dial->SetLevel(3);
  // The level starts at 0, so of the three calls the first and this one are changes, which makes
  // two notices.
  dial->SetLevel(0);
  EXPECT_EQ(heard, (std::vector<std::string>{"Level", "Level"}));
  EXPECT_EQ(dial->GetLevel(), 0);
  introspectable->UnbindListener(id);
}

TEST_F(KELSYPClassDescriberTest, SetAndAnnounceWithoutAdapterStoresAndReportsTheCheckFailure) {
  auto bare = KELSmartPtr<Bare>::Adopt(new Bare());
  ASSERT_FALSE(KELQueryInterface<KELISYPIntrospectable>(bare.Get()));
  bare->tag = "old";
  int before = KELCheckFailureCount();
  testing::internal::CaptureStdout();
  EXPECT_FALSE(KELSYPIntrospectionAdapter::SetAndAnnounce(bare.Get(), bare->tag, "old", "Tag", "Bare"));
  EXPECT_EQ(KELCheckFailureCount(), before) << "an unchanged value announces nothing";
  // The result tells whether the value changed, not whether anyone was told: it is true although
  // the announcement fails.
  EXPECT_TRUE(KELSYPIntrospectionAdapter::SetAndAnnounce(bare.Get(), bare->tag, "new", "Tag", "Bare"));
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(bare->tag, "new");
  EXPECT_EQ(KELCheckFailureCount(), before + 1);
  EXPECT_EQ(KELLastCheckFailure(), "Bad Introspectable implementation! (Bare)");
  // The capture spans both calls, so an exact match of one line also shows that the unchanged
  // value printed nothing.
  EXPECT_EQ(printed, "Check failure: Bad Introspectable implementation! (Bare)\n");
}
} // namespace
