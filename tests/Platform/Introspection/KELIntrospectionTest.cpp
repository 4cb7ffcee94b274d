//===- KELIntrospectionTest.cpp - Class descriptions and the adapter ------===//
#include "KELCheckFailure.h"
#include "KELISYPIntrospectable.h"
#include "KELObjectModel.h"
#include "KELSYPIntrospectionAdapter.h"
#include "KELSYPMetaClassBuilder.h"
#include "KELSYPMetaClassRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {
// Checks that an object can be read, written and watched through property names alone.
// RegisterGauges describes two small classes, one derived from the other, in a shared registry; an
// adapter queried from an object then finds a property by name, checks or parses the value and
// runs the described getter or setter. A setter that announces its change reaches the bound
// listeners. The tests move from parsing text, through lookup and refusal codes, to listeners that
// change during a notice and to objects that are undescribed or already gone.
class Gauge : public KELSYPObject {
  KEL_DECLARE_CLASS(Gauge)
public:
  int level = 0;
  KELUnicodeString label;
  void SetLevel(int value) {
    if (value == level)
      return;
    level = value;
    // The store comes first, so a listener that reads the level during the notice sees the new
    // value.
    KELSYPIntrospectionAdapter::Announce(this, "Level", "Gauge");
  }
};
KEL_IMPLEMENT_CLASS(Gauge, KELSYPObject, "Test")

class TwinGauge : public Gauge {
  KEL_DECLARE_CLASS(TwinGauge)
public:
  double ratio = 0.5;
};
KEL_IMPLEMENT_CLASS(TwinGauge, Gauge, "Test")

// An object without a description: it has no introspection adapter.
class Undescribed : public KELSYPObject {
  KEL_DECLARE_CLASS(Undescribed)
};
KEL_IMPLEMENT_CLASS(Undescribed, KELSYPObject, "Test")

void RegisterGauges() {
  KELObjectModel &model = KELObjectModel::Get();
  KELSYPMetaClassBuilder::Register(model, "Gauge", "", [](KELSYPMetaClass &meta) {
    // Writes by name go through SetLevel and so announce like direct calls. The value is read into
    // a local first, which leaves the gauge untouched when it is refused.
    meta.AddTypedProperty<Gauge>(
        "Level", "int", [](Gauge &g) { return KELSYPValue::Int(g.level); },
        [](Gauge &g, const KELSYPValue &v) -> HRESULT {
          int level = 0;
          if (!v.GetInt(level))
            return E_INVALIDARG;
          g.SetLevel(level);
          return S_OK;
        });
    // Label is stored straight into the member, so writing it by name announces nothing.
    meta.AddTypedProperty<Gauge>(
        "Label", "KELUnicodeString", [](Gauge &g) { return KELSYPValue::Unicode(g.label); },
        [](Gauge &g, const KELSYPValue &v) -> HRESULT { return v.GetUnicode(g.label) ? S_OK : E_INVALIDARG; });
    // Without a setter the property is read-only, and a write is answered with E_ACCESSDENIED.
    meta.AddTypedProperty<Gauge>("Kind", "KELString", [](Gauge &) { return KELSYPValue::String("gauge"); });
  });
  KELSYPMetaClassBuilder::Register(model, "TwinGauge", "Gauge", [](KELSYPMetaClass &meta) {
    meta.AddTypedProperty<TwinGauge>(
        "Ratio", "double", [](TwinGauge &g) { return KELSYPValue::Double(g.ratio); },
        [](TwinGauge &g, const KELSYPValue &v) -> HRESULT { return v.GetDouble(g.ratio) ? S_OK : E_INVALIDARG; });
  });
}

class KELIntrospection : public testing::Test {
protected:
  // Registration is repeated before each test in the same registry, so registering a name again
  // must not list its properties twice; the names test expects exactly four.
  void SetUp() override { RegisterGauges(); }
};

TEST(KELSYPValue, ReadsTextByPropertyType) {
  struct Case {
    const char *type;
    const char *text;
    bool accepted;
    const char *asText;
  };
  // Surrounding blanks are dropped, but characters left over after the number refuse the whole
  // text, as in "12abc". 99999999999 is above 2147483647, the largest 32-bit int, and must be
  // refused rather than wrapped. A bool is written back as 1 or 0, so "true" returns as "1". The
  // asText of a refused row is not compared.
  const Case cases[] = {
      {"int", " 42 ", true, "42"},
      {"int", "-7", true, "-7"},
      {"int", "1.5", false, ""},
      {"int", "12abc", false, ""},
      {"int", "", false, ""},
      {"int", "99999999999", false, ""},
      {"bool", "true", true, "1"},
      {"bool", "0", true, "0"},
      {"bool", "2", false, ""},
      {"double", "2.5", true, "2.5"},
      {"double", "1e3", true, "1000"},
      {"double", "nan", false, ""},
      {"double", "1,5", false, ""},
      {"KELString", "a b", true, "a b"},
      {"KELUnicodeString", "\xC3\xA9t\xC3\xA9", true, "\xC3\xA9t\xC3\xA9"},
      {"KELISYPCollection", "x", false, ""},
  };
  for (const Case &c : cases) {
    KELSYPValue value;
    bool accepted = KELSYPValue::FromText(c.type, c.text, value);
    EXPECT_EQ(accepted, c.accepted) << c.type << " <- \"" << c.text << "\"";
    if (accepted) {
      EXPECT_EQ(value.ToText().ConvertToUTF8(), c.asText) << c.type << " <- \"" << c.text << "\"";
    }
  }
}

TEST_F(KELIntrospection, DescriptionsComeFromBuildersAndInheritTheirParents) {
  const KELSYPMetaClass *twin = KELSYPMetaClassRegistry::Get().Find("TwinGauge");
  ASSERT_NE(twin, nullptr);
  ASSERT_NE(twin->GetParent(), nullptr);
  EXPECT_EQ(twin->GetParent()->GetName(), "Gauge");
  // Parents come first: the three names of Gauge in the order they were added, then the child's
  // own.
  EXPECT_EQ(twin->GetAllPropertyNames(), (KELListValKELString{"Level", "Label", "Kind", "Ratio"}));
  ASSERT_NE(twin->FindProperty("Level"), nullptr) << "a parent's property is found through the child";
  EXPECT_TRUE(twin->FindProperty("Kind")->readOnly);
  ASSERT_EQ(twin->GetParent()->GetPropertiesOfType("KELUnicodeString").size(), 1u);
  EXPECT_EQ(twin->GetParent()->GetPropertiesOfType("KELUnicodeString")[0]->name, "Label");
  EXPECT_EQ(KELSYPMetaClassRegistry::Get().Find("NoSuchClass"), nullptr);
}

TEST_F(KELIntrospection, AdapterReadsAndWritesPropertiesByName) {
  auto gauge = KELSmartPtr<TwinGauge>::Adopt(new TwinGauge());
  auto introspectable = KELQueryInterface<KELISYPIntrospectable>(gauge.Get());
  ASSERT_TRUE(introspectable);

  EXPECT_EQ(introspectable->SetPropertyFromText("Level", "12"), S_OK);
  EXPECT_EQ(gauge->level, 12);
  EXPECT_EQ(introspectable->SetPropertyFromText("Ratio", "0.25"), S_OK);
  EXPECT_DOUBLE_EQ(gauge->ratio, 0.25);
  KELSYPValue value;
  ASSERT_EQ(introspectable->GetPropertyValue("Level", value), S_OK);
  EXPECT_EQ(value.ToText(), KELUnicodeString("12"));

  EXPECT_EQ(introspectable->SetPropertyFromText("Level", "twelve"), E_INVALIDARG);
  // Only the text call parses: a Unicode "12" handed over as a value is not an int and is refused,
  // although SetPropertyFromText took the same characters.
  EXPECT_EQ(introspectable->SetPropertyValue("Level", KELSYPValue::Unicode("12")), E_INVALIDARG);
  EXPECT_EQ(gauge->level, 12) << "a refused value changes nothing";
  // A known property that cannot be written gives E_ACCESSDENIED and an unknown one E_FAIL, so a
  // caller can tell both from a bad value.
  EXPECT_EQ(introspectable->SetPropertyFromText("Kind", "other"), E_ACCESSDENIED);
  EXPECT_EQ(introspectable->SetPropertyFromText("Missing", "1"), E_FAIL);
  EXPECT_EQ(introspectable->GetPropertyValue("Missing", value), E_FAIL);
  EXPECT_EQ(introspectable->GetPropertyType("Ratio"), "double");
}

TEST_F(KELIntrospection, ChangeNoticesReachBoundListenersUntilUnbound) {
  auto gauge = KELSmartPtr<Gauge>::Adopt(new Gauge());
  auto introspectable = KELQueryInterface<KELISYPIntrospectable>(gauge.Get());
  ASSERT_TRUE(introspectable);
  std::vector<std::string> heard;
  int id = introspectable->BindListener([&](const KELString &property) { heard.push_back(property.Str()); });
  ASSERT_NE(id, 0);

  gauge->SetLevel(3);
  gauge->SetLevel(3); // unchanged: no notice
  introspectable->SetPropertyFromText("Level", "4");
  EXPECT_EQ(heard, (std::vector<std::string>{"Level", "Level"}));

  introspectable->UnbindListener(id);
  gauge->SetLevel(5);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(KELIntrospection, AnnouncingWithoutAdapterReportsTheCheckFailureAndGoesOn) {
  auto undescribed = KELSmartPtr<Undescribed>::Adopt(new Undescribed());
  EXPECT_FALSE(KELQueryInterface<KELISYPIntrospectable>(undescribed.Get()));
  int before = KELCheckFailureCount();
  testing::internal::CaptureStdout();
  KELSYPIntrospectionAdapter::Announce(undescribed.Get(), "Visibility", "KELAfrPrefItem");
  // Capture ends before the expectations, so that a failed one still prints its message.
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(KELCheckFailureCount(), before + 1);
  // The name in brackets is the one the caller passed, not the object's class, which is
  // Undescribed.
  EXPECT_EQ(KELLastCheckFailure(), "Bad Introspectable implementation! (KELAfrPrefItem)");
  EXPECT_NE(printed.find("Bad Introspectable implementation!"), std::string::npos);
  EXPECT_NE(printed.find("KELAfrPrefItem"), std::string::npos);
}

// Whether an object is described is remembered from its first
// announcement: later ones, heard or not, must behave as the first.
TEST_F(KELIntrospection, AnnouncementsBeforeAndAfterAListenerBindsAndOfAnUndescribedObjectEachTime) {
  auto twin = KELSmartPtr<TwinGauge>::Adopt(new TwinGauge());
  // If the lack of a listener were remembered from this first announcement, the notices expected
  // below would be lost.
  twin->SetLevel(1); // nobody listens yet
  std::vector<std::string> heard;
  KELSmartPtr<KELISYPIntrospectable> introspectable = KELQueryInterface<KELISYPIntrospectable>(twin.Get());
  ASSERT_TRUE(introspectable);
  int id = introspectable->BindListener([&](const KELString &property) { heard.push_back(property.Str()); });
  twin->SetLevel(2);
  introspectable->SetPropertyFromText("Level", "3");
  EXPECT_EQ(heard, (std::vector<std::string>{"Level", "Level"}));
  EXPECT_EQ(twin->level, 3);
  EXPECT_EQ(introspectable->SetPropertyFromText("Level", "three"), E_INVALIDARG);
  EXPECT_EQ(introspectable->SetPropertyFromText("Kind", "dial"), E_ACCESSDENIED);
  EXPECT_EQ(introspectable->SetPropertyFromText("Nothing", "1"), E_FAIL);
  EXPECT_EQ(twin->level, 3);
  introspectable->UnbindListener(id);
  twin->SetLevel(4);
  EXPECT_EQ(heard.size(), 2u);

  auto undescribed = KELSmartPtr<Undescribed>::Adopt(new Undescribed());
  int before = KELCheckFailureCount();
  testing::internal::CaptureStdout();
  // Remembering that there is no adapter must not silence the report: three announcements add
  // three failures.
  for (int i = 0; i < 3; ++i)
    KELSYPIntrospectionAdapter::Announce(undescribed.Get(), "Visibility", "Undescribed");
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(KELCheckFailureCount(), before + 3) << "an undescribed object is reported at every announcement";
}

// Listeners added or removed while a notice is told: a removed one hears no
// more, from the moment it is removed; an added one hears the next notices;
// a notice told from a listener reaches every listener bound at that time.
TEST_F(KELIntrospection, ListenersChangedDuringANoticeTakeEffectAsTheyChange) {
  struct Case {
    const char *what;
    std::function<void(Gauge &, std::vector<std::string> &, std::map<std::string, int> &)> duringA;
    // What is heard in the notice during which A acts, and in the next one, when A only listens.
    std::vector<std::string> first, second;
    int countAfterFirst;
  };
  // Listeners A, B and C are bound in that order; A acts at the first notice
  // ("Level") only; an added listener is D.
  const std::vector<Case> cases = {
      {"nothing", [](Gauge &, auto &, auto &) {}, {"A", "B", "C"}, {"A", "B", "C"}, 3},
      {"A removes B",
       [](Gauge &g, auto &, auto &ids) { g.RemovePropertyListener(ids["B"]); },
       {"A", "C"},
       {"A", "C"},
       2},
      {"A removes itself",
       [](Gauge &g, auto &, auto &ids) { g.RemovePropertyListener(ids["A"]); },
       {"A", "B", "C"},
       {"B", "C"},
       2},
      {"A removes every listener",
       [](Gauge &g, auto &, auto &ids) {
         // A is removed between the other two while it is still running. B and C are then skipped
         // in the same notice, and the next one reaches nobody.
         for (const char *name : {"C", "A", "B"})
           g.RemovePropertyListener(ids[name]);
       },
       {"A"},
       {},
       0},
      {"A adds D",
       [](Gauge &g, auto &heard, auto &ids) {
         // D is bound after the notice began, so it misses this one and comes last in the next.
         ids["D"] = g.AddPropertyListener([&heard](const KELString &p) { heard.push_back("D:" + p.Str()); });
       },
       {"A", "B", "C"},
       {"A", "B", "C", "D"},
       4},
      {"A adds D and removes it",
       [](Gauge &g, auto &heard, auto &ids) {
         ids["D"] = g.AddPropertyListener([&heard](const KELString &p) { heard.push_back("D:" + p.Str()); });
         g.RemovePropertyListener(ids["D"]);
       },
       {"A", "B", "C"},
       {"A", "B", "C"},
       3},
      {"A adds D and removes C",
       [](Gauge &g, auto &heard, auto &ids) {
         // The count is 3 + 1 - 1 = 3, but the members differ: C drops out of the running notice
         // at once, while D waits for the next.
         ids["D"] = g.AddPropertyListener([&heard](const KELString &p) { heard.push_back("D:" + p.Str()); });
         g.RemovePropertyListener(ids["C"]);
       },
       {"A", "B"},
       {"A", "B", "D"},
       3},
      {"A tells another notice",
       [](Gauge &g, auto &, auto &) { g.NotifyPropertyListeners("Label"); },
       {"A", "A:Label", "B:Label", "C:Label", "B", "C"},
       {"A", "B", "C"},
       3},
      {"A adds D and tells another notice",
       [](Gauge &g, auto &heard, auto &ids) {
         // The inner notice starts after D is bound, so D hears Label, but the outer Level notice
         // started earlier and passes D by. The inner one finishes first, then the outer goes on
         // with B and C.
         ids["D"] = g.AddPropertyListener([&heard](const KELString &p) { heard.push_back("D:" + p.Str()); });
         g.NotifyPropertyListeners("Label");
       },
       {"A", "A:Label", "B:Label", "C:Label", "D:Label", "B", "C"},
       {"A", "B", "C", "D"},
       4},
      {"A removes C and tells another notice",
       [](Gauge &g, auto &, auto &ids) {
         // C is gone before either notice reaches it: Label goes to A and B, then the outer Level
         // goes on to B alone.
         g.RemovePropertyListener(ids["C"]);
         g.NotifyPropertyListeners("Label");
       },
       {"A", "A:Label", "B:Label", "B"},
       {"A", "B"},
       2},
  };
  for (const Case &change : cases) {
    SCOPED_TRACE(change.what);
    auto gauge = KELSmartPtr<Gauge>::Adopt(new Gauge());
    std::vector<std::string> heard;
    std::map<std::string, int> ids;
    // Limits the change to the first notice; otherwise A would add or remove again in the second.
    bool acted = false;
    // No expected count is negative, so a remaining -1 would show that A did not act.
    int countDuring = -1;
    // The ids are read only when a notice runs, by which time A, B and C have all been given
    // theirs.
    ids["A"] = gauge->AddPropertyListener([&](const KELString &property) {
      heard.push_back(property == "Level" ? "A" : "A:" + property.Str());
      if (property == "Level" && !acted) {
        acted = true;
        change.duringA(*gauge, heard, ids);
        // When A has just removed itself, this line still uses the captures of the running
        // listener, so the callable must stay alive until it returns.
        countDuring = gauge->GetPropertyListenerCount();
      }
    });
    // The name is captured by value because the loop variable moves on; it points to a string
    // literal, which lives as long as the program.
    for (const char *name : {"B", "C"})
      ids[name] = gauge->AddPropertyListener([&heard, name](const KELString &property) {
        heard.push_back(property == "Level" ? std::string(name) : std::string(name) + ":" + property.Str());
      });
    gauge->NotifyPropertyListeners("Level");
    EXPECT_EQ(heard, change.first);
    EXPECT_EQ(countDuring, change.countAfterFirst) << "the count follows each change at once";
    EXPECT_EQ(gauge->GetPropertyListenerCount(), change.countAfterFirst);
    heard.clear();
    gauge->NotifyPropertyListeners("Level");
    // D writes the property name each time, while A, B and C shorten Level; folding "D:Level" to
    // "D" lets the table use one form.
    for (std::string &entry : heard)
      if (entry == "D:Level")
        entry = "D";
    EXPECT_EQ(heard, change.second);
  }
}

// An accessor of a base class reads objects of every class below it, and
// refuses an object of another class, whatever classes it met before.
TEST_F(KELIntrospection, AccessorsTakeEveryDerivedClassAndRefuseOthersInAnyOrder) {
  const KELSYPPropertyDescription *level = KELSYPMetaClassRegistry::Get().Find("Gauge")->FindProperty("Level");
  ASSERT_NE(level, nullptr);
  auto gauge = KELSmartPtr<Gauge>::Adopt(new Gauge());
  auto twin = KELSmartPtr<TwinGauge>::Adopt(new TwinGauge());
  auto other = KELSmartPtr<Undescribed>::Adopt(new Undescribed());
  gauge->level = 1;
  twin->level = 2;
  struct Read {
    KELSYPObject *object;
    HRESULT status;
    int level;
  };
  // The refused class comes before, between and after the accepted ones, and each class is met
  // again after a different neighbour, so an answer wrongly kept from an earlier object would
  // show. A null object is refused with the same code.
  const Read reads[] = {{other.Get(), E_NOINTERFACE, 0}, {gauge.Get(), S_OK, 1},     {twin.Get(), S_OK, 2},
                        {other.Get(), E_NOINTERFACE, 0}, {twin.Get(), S_OK, 2},      {gauge.Get(), S_OK, 1},
                        {other.Get(), E_NOINTERFACE, 0}, {nullptr, E_NOINTERFACE, 0}};
  for (const Read &read : reads) {
    KELSYPValue value;
    EXPECT_EQ(level->getter(read.object, value), read.status);
    // A refused read leaves the value without an int, so GetInt answers false and got stays 0, as
    // the refused rows expect.
    int got = 0;
    EXPECT_EQ(value.GetInt(got), read.status == S_OK);
    EXPECT_EQ(got, read.level);
  }
  EXPECT_EQ(level->setter(other.Get(), KELSYPValue::Int(9)), E_NOINTERFACE);
  EXPECT_EQ(level->setter(twin.Get(), KELSYPValue::Int(9)), S_OK);
  EXPECT_EQ(twin->level, 9);
}

TEST_F(KELIntrospection, AdapterKeptLongerThanItsObjectAnswersFailure) {
  auto *gauge = new Gauge();
  auto introspectable = KELQueryInterface<KELISYPIntrospectable>(gauge);
  ASSERT_TRUE(introspectable);
  // This drops the only strong reference and ends the gauge although the adapter is still held, so
  // an adapter must not own its object.
  gauge->Release();
  KELSYPValue value;
  // Level is a described property, so E_FAIL here comes from the missing object; the code is the
  // same as for an unknown name.
  EXPECT_EQ(introspectable->GetPropertyValue("Level", value), E_FAIL);
  EXPECT_EQ(introspectable->SetPropertyFromText("Level", "1"), E_FAIL);
  EXPECT_EQ(introspectable->DispatchPropertyChange("Level"), E_FAIL);
}
} // namespace
