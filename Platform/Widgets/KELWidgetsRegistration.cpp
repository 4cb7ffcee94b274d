//===- KELWidgetsRegistration.cpp - Registrations of one service -------------===//
#include "KELWidgetsRegistration.h"

#include "KELObjectModel.h"
#include "KELVidCtlButton.h"
#include "KELVidCtlDlgContainer.h"
#include "KELVidCtlLineEditor.h"
#include "KELVidCtlListView.h"
#include "KELVidCtlTreeView.h"
#include "KELVidCtlTweakerChoice.h"
#include "KELVidCtlTweakerColor.h"
#include "KELVidCtlTweakerFlag.h"
#include "KELVidCtlTweakerKELUnicodeString.h"
#include "KELVidCtlTweakerNumber.h"
#include "KELVidFraDialog.h"
#include "KELVidGPLabel.h"
#include "KELVidLayFlow.h"
#include "KELVidLayGrid.h"
#include "KELVidMdlCompletionProxy.h"
#include "KELVidMdlTree.h"
#include "KELVidTweakerKinds.h"

namespace {
/// Registers the factory of a class made by its default constructor, under its class name.
template <typename Class> void RegisterWidget(KELObjectModel &model) {
  // The lambda captures nothing, since the template argument alone fixes which class it makes. The
  // cast gives every factory the same return type, whatever class is behind it. It compiles only
  // for a class that can be made without arguments; KELVidWidget qualifies because its name
  // argument has a default.
  model.RegisterFactory(Class::ClassMetaObject()->GetName(), [] { return static_cast<KELBaseUnknown *>(new Class()); });
}
} // namespace

// Each line instantiates its own factory, and the key comes from the class's meta object, so no
// name is spelled out here that could drift from the class. A class left out of this list gets no
// factory from it.
void KELWidgetsRegisterClasses(KELObjectModel &model) {
  RegisterWidget<KELVidWidget>(model);
  RegisterWidget<KELVidCtl>(model);
  RegisterWidget<KELVidGPLabel>(model);
  RegisterWidget<KELVidCtlButton>(model);
  RegisterWidget<KELVidCtlListView>(model);
  RegisterWidget<KELVidLayFlow>(model);
  RegisterWidget<KELVidLayGrid>(model);
  RegisterWidget<KELVidFraDialog>(model);
  RegisterWidget<KELVidCtlDlgContainer>(model);
  RegisterWidget<KELVidCtlLineEditor>(model);
  RegisterWidget<KELVidCtlTreeView>(model);
  RegisterWidget<KELVidMdlTree>(model);
  RegisterWidget<KELVidMdlCompletionProxy>(model);
  RegisterWidget<KELVidCtlTweaker>(model);
  RegisterWidget<KELVidCtlTweakerKELUnicodeString>(model);
  RegisterWidget<KELVidCtlTweakerNumber>(model);
  RegisterWidget<KELVidCtlTweakerChoice>(model);
  RegisterWidget<KELVidCtlTweakerColor>(model);
  RegisterWidget<KELVidCtlTweakerFlag>(model);
  // Passes the same model on, so these factories are added after the ones above.
  KELVidTweakerKinds::RegisterFactories(model);
}
