//===- KELAfrLockRegistration.cpp - Registrations of the lock node --------===//
#include "KELAfrLockRegistration.h"

#include "KELAfrLock.h"
#include "KELISYPPresenter.h"
#include "KELObjectModel.h"
#include "KELSYPMetaClassBuilder.h"

#include <functional>

namespace {
using Lock = KELAfrLock;

std::function<HRESULT(Lock &, const KELSYPValue &)> IntSetter(void (Lock::*store)(int)) {
  return [store](Lock &lock, const KELSYPValue &value) -> HRESULT {
    int number = 0;
    if (!value.GetInt(number))
      return E_INVALIDARG;
    (lock.*store)(number);
    return S_OK;
  };
}

std::function<HRESULT(Lock &, const KELSYPValue &)> TextSetter(void (Lock::*store)(const KELUnicodeString &)) {
  return [store](Lock &lock, const KELSYPValue &value) -> HRESULT {
    KELUnicodeString text;
    if (!value.GetUnicode(text))
      return E_INVALIDARG;
    (lock.*store)(text);
    return S_OK;
  };
}

void DescribeLock(KELSYPMetaClass &meta) {
  meta.AddTypedProperty<Lock>("EnableWidget", "int", [](Lock &l) { return KELSYPValue::Int(l.GetEnableWidget()); });
  meta.AddTypedProperty<Lock>("Mode", "int", [](Lock &l) { return KELSYPValue::Int(l.GetMode()); });
  meta.AddTypedProperty<Lock>("ActivationWidget", "int", [](Lock &l) { return KELSYPValue::Int(l.GetActivationWidget()); },
                              IntSetter(&Lock::SetActivationWidget));
  meta.AddTypedProperty<Lock>("Name", "KELUnicodeString", [](Lock &l) { return KELSYPValue::Unicode(l.GetSettingName()); },
                              TextSetter(&Lock::SetSettingName));
  meta.AddTypedProperty<Lock>("NormalIcon", "KELUnicodeString",
                              [](Lock &l) { return KELSYPValue::Unicode(l.GetNormalIcon()); },
                              TextSetter(&Lock::SetNormalIcon));
  meta.AddTypedProperty<Lock>("ControlIcon", "KELUnicodeString",
                              [](Lock &l) { return KELSYPValue::Unicode(l.GetControlIcon()); },
                              TextSetter(&Lock::SetControlIcon));
  meta.AddTypedProperty<Lock>("ToolTip", "KELUnicodeString", [](Lock &l) { return KELSYPValue::Unicode(l.GetToolTip()); });
}
} // namespace

void KELAfrLockRegisterClasses(KELObjectModel &model) {
  model.RegisterFactory("KELAfrLock", []() -> KELBaseUnknown * { return static_cast<KELSYPObject *>(new KELAfrLock()); });
  model.RegisterImplementation<KELAfrLock, KELISYPPresenter>("KELAfrLock");
  KELSYPMetaClassBuilder::Register(model, "KELAfrLock", "KELAfrModelRoot", DescribeLock);
}
