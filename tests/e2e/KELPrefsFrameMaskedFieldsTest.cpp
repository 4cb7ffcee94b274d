//===- KELPrefsFrameMaskedFieldsTest.cpp - Values a record must not hold ---===//
#include "KELPrefsFrameMaskedFields.h"

#include "KELBoxingOfKELUnicodeString.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrEventSeam.h"
#include "KELCAfrFormItem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {
// Without the environment variable the fixture is looked for below the current folder.
std::string Fixture() {
  const char *data = std::getenv("KEL_TEST_DATA");
  return (std::filesystem::path(data ? data : ".") / "fixtures" / "ControlIndex.xml").string();
}

/// A control instance whose form item holds a password field and a text field.
class KELPrefsFrameMaskedFieldsTest : public testing::Test {
protected:
  void SetUp() override {
    KELICAfrComponent *made = nullptr;
    ASSERT_GE(KELCAfrComponentServices::KELCAfrInstantiateComponent(Fixture(), "ControlTemplate", Instance, &made), 0);
    // The component comes back through a raw pointer; adopting it at once leaves its release to
    // the smart pointer, also when a later assertion ends the set-up.
    _control = KELSmartPtr<KELICAfrComponent>::Adopt(made);
    KELSmartPtr<KELICAfrComponent> form = _control->FindChild("ControlFrom");
    ASSERT_TRUE(form);
    KELICAfrComponent *child = nullptr;
    ASSERT_GE(form->CreateChild("KELCAfrFormItem", "StringControlLogin", nullptr, &child), 0);
    auto item = KELSmartPtr<KELICAfrComponent>::Adopt(child);
    auto *formItem = dynamic_cast<KELCAfrFormItem *>(item.Get());
    ASSERT_TRUE(formItem);
    auto empty = KELSmartPtr<KELBoxingOfKELUnicodeString>::Adopt(new KELBoxingOfKELUnicodeString());
    ASSERT_TRUE(formItem->AddField("String_Password", "KELUnicodeString", "", empty.Get()));
    ASSERT_TRUE(formItem->AddField("String_User", "KELUnicodeString", "", empty.Get()));
    // The two fields have the same type and the same empty value. This class is all that marks one
    // of them as a password, so the masking has to go by it and not by the type.
    formItem->SetTweakerClass("String_Password", "KELAfrCtlTweakerPasswordText");
  }
  // The instance has a fixed name, so it is deleted after each test and the next set-up can make
  // it anew.
  void TearDown() override { KELCAfrComponentServices::KELCAfrDeleteComponent(Instance); }

  // The default value is a word that occurs nowhere else in the event, so finding it in a record
  // proves that the value leaked.
  static nlohmann::json Event(const nlohmann::json &items, const char *value = "s3cret") {
    return {{"window", Instance},
            {"component", "ControlFrom/StringControlLogin"},
            {"event", "ValueChanged"},
            {"items", items},
            {"value", value}};
  }

  /// The event delivered through the seam, as the host records it.
  static nlohmann::json Recorded(const nlohmann::json &event) {
    // The event is dispatched first, because Recordable takes the seam's answer along with the
    // event.
    KELCAfrEventSeam::Answer answer;
    KELCAfrEventSeam::DispatchEvent(nullptr, event.dump(), answer);
    return KELPrefsFrameMaskedFields::Recordable(event, answer);
  }

  static constexpr const char *Instance = "MaskedFieldsTestInstance";
  KELSmartPtr<KELICAfrComponent> _control;
};
} // namespace

TEST_F(KELPrefsFrameMaskedFieldsTest, AChangeOfAPasswordFieldIsRecordedWithoutItsValue) {
  // An event may name its items as an array or as a single string; both forms must be recognised
  // as the password field.
  for (const nlohmann::json &items : {nlohmann::json::array({"String_Password"}), nlohmann::json("String_Password")}) {
    SCOPED_TRACE(items.dump());
    nlohmann::json event = Event(items);
    nlohmann::json recorded = Recorded(event);
    EXPECT_FALSE(recorded.contains("value"));
    // Searching the whole text also catches a copy of the value under some other key.
    EXPECT_EQ(recorded.dump().find("s3cret"), std::string::npos);
    // The record itself still tells that a value was taken out, and which field and component it
    // belonged to, although the value is gone.
    EXPECT_TRUE(KELPrefsFrameMaskedFields::WasMasked(recorded));
    EXPECT_EQ(recorded["items"], items);
    EXPECT_EQ(recorded["component"], event["component"]);
  }
  nlohmann::json refused = Event({"String_Password"});
  // An array in place of the text makes this a change the seam refuses. The value must be kept out
  // of the record on that path as well.
  refused["value"] = nlohmann::json::array({"s3cret"});
  EXPECT_EQ(Recorded(refused).dump().find("s3cret"), std::string::npos)
      << "a change the seam refuses is recorded without its value too";
}

TEST_F(KELPrefsFrameMaskedFieldsTest, OtherEventsAreRecordedAsTheyCame) {
  // In turn: a plain text field, an item that does not exist, an unknown component, an unknown
  // instance, the parent form instead of the form item, a password change that carries no value to
  // mask, and an event that is not an object. None may be altered on its way into the record.
  const nlohmann::json others[] = {
      Event({"String_User"}),
      Event({"Missing"}),
      {{"window", Instance}, {"component", "ControlFrom/Nothing"}, {"items", {"String_Password"}}, {"value", "v"}},
      {{"window", "NoSuchInstance"}, {"component", "ControlFrom/StringControlLogin"}, {"items", {"String_Password"}}},
      {{"window", Instance}, {"component", "ControlFrom"}, {"items", {"String_Password"}}, {"value", "v"}},
      {{"window", Instance}, {"component", "ControlFrom/StringControlLogin"}, {"items", {"String_Password"}}},
      nlohmann::json::array(),
  };
  for (const nlohmann::json &event : others) {
    SCOPED_TRACE(event.dump());
    nlohmann::json recorded = Recorded(event);
    EXPECT_EQ(recorded, event);
    // WasMasked is given an empty object in place of the array event, so it is asked about objects
    // only.
    EXPECT_FALSE(KELPrefsFrameMaskedFields::WasMasked(recorded.is_object() ? recorded : nlohmann::json::object()));
  }
}
