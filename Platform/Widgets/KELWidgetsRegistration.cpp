//===- KELWidgetsRegistration.cpp - Registrations of one service -------------===//
#include "KELWidgetsRegistration.h"

#include "KELObjectModel.h"
#include "KELVidCtlButton.h"
#include "KELVidCtlDlgContainer.h"
#include "KELVidCtlListView.h"
#include "KELVidFraDialog.h"
#include "KELVidGPLabel.h"
#include "KELVidLayFlow.h"
#include "KELVidLayGrid.h"

namespace {
template <typename Widget> void RegisterWidget(KELObjectModel &model) {
  model.RegisterFactory(Widget::ClassMetaObject()->GetName(), [] { return static_cast<KELBaseUnknown *>(new Widget()); });
}
} // namespace

void KELWidgetsRegisterClasses(KELObjectModel &model) {
  RegisterWidget<KELVidWidget>(model);
  RegisterWidget<KELVidGPLabel>(model);
  RegisterWidget<KELVidCtlButton>(model);
  RegisterWidget<KELVidCtlListView>(model);
  RegisterWidget<KELVidLayFlow>(model);
  RegisterWidget<KELVidLayGrid>(model);
  RegisterWidget<KELVidFraDialog>(model);
  RegisterWidget<KELVidCtlDlgContainer>(model);
}
