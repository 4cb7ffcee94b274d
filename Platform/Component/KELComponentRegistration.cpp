//===- KELComponentRegistration.cpp - Registrations of one service --------===//
#include "KELComponentRegistration.h"

#include "KELAdapterCAfrComponentController.h"
#include "KELAfrModelRoot.h"
#include "KELCAfrFormItem.h"
#include "KELCAfrTree.h"
#include "KELCAfrWindow.h"
#include "KELObjectModel.h"

// Makes the component classes known to the object model, starting with what KELAfrModelRoot
// registers itself. Each later call ties an implementation to one interface under its class name;
// the tree is registered for KELICAfrList and the form item for KELICAfrFormItemBehaviors, not for
// KELICAfrComponent.
void KELComponentRegisterClasses(KELObjectModel &model) {
  KELAfrModelRoot::Register(model);
  model.RegisterImplementation<KELCAfrComponent, KELICAfrComponent>("KELCAfrComponent");
  model.RegisterImplementation<KELCAfrWindow, KELICAfrWindow>("KELCAfrWindow");
  model.RegisterImplementation<KELCAfrTree, KELICAfrList>("KELCAfrTree");
  model.RegisterImplementation<KELCAfrFormItem, KELICAfrFormItemBehaviors>("KELCAfrFormItem");
  model.RegisterImplementation<KELAdapterCAfrComponentController, KELICAfrComponentController>(
      "KELAdapterCAfrComponentController");
}
