//===- KELComponentTestModels.cpp - Small model classes for the tests -----===//
#include "KELComponentTestModels.h"

#include "KELCAfrComponentServices.h"
#include "KELObjectModel.h"
#include "KELSYPMetaClassBuilder.h"

// Supplies the model classes and the recording controller that the component tests work with.
// KELRegisterTestModels gives the shared object model a factory and a description for the
// sections, so that component files can name them as models. Property writes and the reset handler
// go through SetCount, which announces real changes, while KELTestController turns each event it
// receives into a record the test can read later. Registration has to run before a component that
// names one of these models is made.
KEL_IMPLEMENT_CLASS(KELTestSection, KELAfrModelRoot, "Test")
KEL_IMPLEMENT_CLASS(KELTestTitledSection, KELTestSection, "Test")
KEL_IMPLEMENT_CLASS(KELTestController, KELBaseUnknown, "Test")

KELTestSection::KELTestSection() : fileAtConstruction(KELCAfrComponentServices::GetCurrentXMLFile()) {}

// Setting the present value ends early, so a new section, whose Count is 0, announces nothing for
// SetCount(0).
void KELTestSection::SetCount(int count) {
  if (count == _count)
    return;
  // Stored before the announcement, so a listener that reads GetCount during the notice gets the
  // new number.
  _count = count;
  Announce("Count");
}

HRESULT KELTestController::OnComponentEvent(KELCAfrComponentControllerArg *arg) {
  Seen seen;
  seen.eventId = arg->GetEventID().Str();
  seen.propertyId = arg->GetPropertyID().Str();
  for (const KELString &id : arg->GetItemsId())
    seen.itemIds.push_back(id.Str());
  seen.value = arg->GetValue();
  seen.component = arg->GetComponent();
  // Elements that are not KELAfrModelBase are left out, so selected can be shorter than the
  // event's own selection.
  for (const auto &element : arg->GetSelectedElements())
    if (auto *node = dynamic_cast<KELAfrModelBase *>(element.Get()))
      seen.selected.push_back(node->GetName().Str());
  events.push_back(seen);
  // The test chooses this result beforehand through answer, for example to play a controller that
  // fails.
  return answer;
}

void KELRegisterTestModels() {
  KELObjectModel &model = KELObjectModel::Get();
  // This one name stands for the whole set: once it has a factory, a repeated call changes
  // nothing.
  if (model.HasFactory("KELTestSection"))
    return;
  model.RegisterFactory("KELTestSection",
                        []() -> KELBaseUnknown * { return static_cast<KELSYPObject *>(new KELTestSection()); });
  KELSYPMetaClassBuilder::Register(model, "KELTestSection", "KELAfrModelRoot", [](KELSYPMetaClass &meta) {
    meta.AddTypedProperty<KELTestSection>(
        "Count", "int", [](KELTestSection &s) { return KELSYPValue::Int(s.GetCount()); },
        [](KELTestSection &s, const KELSYPValue &v) -> HRESULT {
          // Read into a local first, so a value that is not an int is refused and leaves Count as
          // it was.
          int count = 0;
          if (!v.GetInt(count))
            return E_INVALIDARG;
          s.SetCount(count);
          return S_OK;
        });
    // Ratio is written straight into the field; unlike Count, a change makes no announcement here.
    meta.AddTypedProperty<KELTestSection>(
        "Ratio", "double", [](KELTestSection &s) { return KELSYPValue::Double(s.ratio); },
        [](KELTestSection &s, const KELSYPValue &v) -> HRESULT { return v.GetDouble(s.ratio) ? S_OK : E_INVALIDARG; });
    meta.AddTypedProperty<KELTestSection>("Kind", "KELString",
                                          [](KELTestSection &) { return KELSYPValue::String("section"); });
    meta.AddTypedEventHandler<KELTestSection>("ResetCB", [](KELTestSection &s, KELSYPEventArgs &) {
      // Counts each call, even when Count is already 0 and SetCount therefore stays silent.
      ++s.resets;
      s.SetCount(0);
    });
  });
  model.RegisterFactory("KELTestTitledSection",
                        []() -> KELBaseUnknown * { return static_cast<KELSYPObject *>(new KELTestTitledSection()); });
  KELSYPMetaClassBuilder::Register(model, "KELTestTitledSection", "KELTestSection", [](KELSYPMetaClass &) {});
  // The lock node of the control templates comes with the preference model;
  // these tests stand in a plain node for it.
  if (!model.HasFactory("KELAfrLock"))
    model.RegisterFactory("KELAfrLock",
                          []() -> KELBaseUnknown * { return static_cast<KELSYPObject *>(new KELTestSection()); });
}
