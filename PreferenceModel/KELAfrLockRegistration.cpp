//===- KELAfrLockRegistration.cpp - Registrations of the lock node --------===//
#include "KELAfrLockRegistration.h"

#include "KELAfrLock.h"
#include "KELISYPPresenter.h"
#include "KELObjectModel.h"
#include "KELSYPClassDescriber.h"
#include "KELSYPMetaClassBuilder.h"

namespace {
using Lock = KELAfrLock;

// Maps the property names to the lock's accessors. EnableWidget, Mode and ToolTip are read-only
// because InitLock and ApplyLockMode decide them; writing ActivationWidget goes through
// SetActivationWidget, so a toggled view locks or unlocks the setting.
void DescribeLock(KELSYPMetaClass &meta) {
  KELSYPClassDescriber<Lock>(meta)
      .ReadOnly("EnableWidget", "int", &Lock::GetEnableWidget)
      .ReadOnly("Mode", "int", &Lock::GetMode)
      .Property("ActivationWidget", "int", &Lock::GetActivationWidget, &Lock::SetActivationWidget)
      .Property("Name", "KELUnicodeString", &Lock::GetSettingName, &Lock::SetSettingName)
      .Property("NormalIcon", "KELUnicodeString", &Lock::GetNormalIcon, &Lock::SetNormalIcon)
      .Property("ControlIcon", "KELUnicodeString", &Lock::GetControlIcon, &Lock::SetControlIcon)
      .ReadOnly("ToolTip", "KELUnicodeString", &Lock::GetToolTip);
}
} // namespace

void KELAfrLockRegisterClasses(KELObjectModel &model) {
  // The cast names the base through which the new lock is handed out as a KELBaseUnknown.
  model.RegisterFactory("KELAfrLock",
                        []() -> KELBaseUnknown * { return static_cast<KELSYPObject *>(new KELAfrLock()); });
  model.RegisterImplementation<KELAfrLock, KELISYPPresenter>("KELAfrLock");
  // DescribeLock is handed over as a function that fills the class description.
  KELSYPMetaClassBuilder::Register(model, "KELAfrLock", "KELAfrModelRoot", DescribeLock);
}
