//===- KELCAfrForm.cpp - A form component ---------------------------------===//
#include "KELCAfrForm.h"

#include "KELCAfrComponentControllerArg.h"

KEL_IMPLEMENT_CLASS(KELCAfrForm, KELCAfrComponent, "Component")

HRESULT KELCAfrForm::PrepareEvent(KELCAfrComponentControllerArg &arg) {
  // An event without items keeps the tab remembered before and still succeeds. The list counts
  // from one, so [1] is its first item.
  if (arg.GetEventID() == "TabPageSelected" && !arg.GetItemsId().IsEmpty())
    SetOwnProperty("SelectedTab", KELSYPValue::String(arg.GetItemsId()[1]));
  return S_OK;
}
