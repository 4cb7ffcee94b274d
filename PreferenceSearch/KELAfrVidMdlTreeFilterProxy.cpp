//===- KELAfrVidMdlTreeFilterProxy.cpp - A preference tree's filtering view model -===//
#include "KELAfrVidMdlTreeFilterProxy.h"

#include "KELCheckFailure.h"
#include "KELISYPIntrospectable.h"
#include "KELObjectModel.h"
#include "KELSYPMetaClassBuilder.h"
#include "KELSYPValue.h"

// Filters a preference tree by an integer property of each row's element. GetRowFilterText turns
// that property into decimal text, and the row decision is left to the completion proxy once a
// filter text is set. Without a filter text the filter reports itself disabled and rows pass.
KEL_IMPLEMENT_CLASS(KELAfrVidMdlTreeFilterProxy, KELVidMdlCompletionProxy, "AfrProperties")

KELBaseUnknown *fctCreateKELAfrVidMdlTreeFilterProxySYPMetaClassBuilder() {
  // The class and base names repeat those of KEL_IMPLEMENT_CLASS above and must change with them.
  return new KELSYPMetaClassBuilder("KELAfrVidMdlTreeFilterProxy", "KELVidMdlCompletionProxy", nullptr);
}

KELAfrVidMdlTreeFilterProxy::KELAfrVidMdlTreeFilterProxy() { SetFilterDisabledFlag(false); }

void KELAfrVidMdlTreeFilterProxy::Register(KELObjectModel &model) {
  model.RegisterFactory("KELAfrVidMdlTreeFilterProxy",
                        []() -> KELBaseUnknown * { return new KELAfrVidMdlTreeFilterProxy(); });
  model.RegisterFactory("KELAfrVidMdlTreeFilterProxySYPMetaClassBuilder",
                        fctCreateKELAfrVidMdlTreeFilterProxySYPMetaClassBuilder);
}

// Calls the adapter's Reset directly, so a Reset of the completion proxy between them is not run.
void KELAfrVidMdlTreeFilterProxy::Reset() { KELVidMdlAdapter::Reset(); }

bool KELAfrVidMdlTreeFilterProxy::GetFilterDisabledState() const {
  return KELVidMdlCompletionProxy::GetFilterDisabledState() || GetFilterText().IsEmpty();
}

KELUnicodeString KELAfrVidMdlTreeFilterProxy::GetRowFilterText(const KELVidMdlIndex &index) const {
  const KELUnicodeString &property = GetFilteredPropertyName();
  if (property.IsEmpty()) {
    Check_TRUE_Failed__("!filteredPropertyName.IsNull()", "KELAfrVidMdlTreeFilterProxy");
    return KELUnicodeString();
  }
  KELVidMdlAdapter *source = GetSourceModel();
  KELBaseUnknown *element = source ? source->GetElement(index) : nullptr;
  // Each step needs the one before: no source gives no element, and no element is never queried
  // for the interface.
  KELSmartPtr<KELISYPIntrospectable> described = element ? KELQueryInterface<KELISYPIntrospectable>(element) : nullptr;
  if (!described)
    return KELUnicodeString();
  KELSYPValue value;
  int number = 0;
  // A failed read and a value that is no integer both give "0", so such rows match like rows whose
  // property really is 0.
  if (FAILED(described->GetPropertyValue(property.ConvertToChar(), value)) || !value.GetInt(number))
    number = 0;
  return KELUnicodeString(KELString::Format("%d", number));
}

bool KELAfrVidMdlTreeFilterProxy::FilterAcceptsRow(const KELVidMdlIndex &index, const KELUnicodeString &filterText,
                                                   bool &descend) const {
  // Answers before the base is asked, so `descend` keeps the caller's value.
  if (filterText.IsEmpty())
    return true;
  return KELVidMdlCompletionProxy::FilterAcceptsRow(index, filterText, descend);
}
