//===- KELFrmContext.cpp - The workbench and workshop in use --------------===//
#include "KELFrmContext.h"

#include "KELApplicationFrame.h"
#include "KELSmartPtr.h"

// Creates a context and makes it the application frame's current one; the returned pointer is
// borrowed, as the local smart pointer drops its reference on return.
KEL_IMPLEMENT_CLASS(KELFrmContext, KELBaseUnknown, "System")

KELFrmContext *KELFrmContext::CreateCurrent() {
  auto context = KELSmartPtr<KELFrmContext>::Adopt(new KELFrmContext());
  KELApplicationFrame::GetFrame()->SetCurrentFrmContext(context.Get());
  return context.Get();
}
