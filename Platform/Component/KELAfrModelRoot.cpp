//===- KELAfrModelRoot.cpp - The root class of model nodes ----------------===//
#include "KELAfrModelRoot.h"

#include "KELObjectModel.h"
#include "KELSYPClassDescriber.h"
#include "KELSYPMetaClassBuilder.h"

// Describes the two base classes of model nodes for introspection and gives the tree node texts
// their setters. Register makes both classes known to an object model; the describers pair each
// property name with a getter and a setter, so access by name and access from C++ share one path
// with its change notice.
KEL_IMPLEMENT_CLASS(KELAfrModelRoot, KELAfrModelBase, "Component")

namespace {
using Node = KELAfrModelBase;
using Root = KELAfrModelRoot;

void DescribeModelBase(KELSYPMetaClass &meta) {
  KELSYPClassDescriber<Node>(meta)
      .Property("Name", "KELString", &Node::GetName, &Node::SetName)
      .Property("Resource", "KELString", &Node::GetResourceFile, &Node::SetResourceFile)
      .Property("Title", "KELUnicodeString", &Node::GetTitle, &Node::SetTitle)
      .Property("RepresentationType", "KELString", &Node::GetRepresentationType, &Node::SetRepresentationType)
      .Property("Visibility", "bool", &Node::GetVisibility, &Node::SetVisibility)
      .Property("EnableFlag", "bool", &Node::GetEnableFlag, &Node::SetEnableFlag)
      .Collection("Items");
}

void DescribeModelRoot(KELSYPMetaClass &meta) {
  KELSYPClassDescriber<Root>(meta)
      .Property("Display", "KELUnicodeString", &Root::GetDisplay, &Root::SetDisplay)
      .Property("Tooltip", "KELUnicodeString", &Root::GetTooltip, &Root::SetTooltip)
      .Property("Icon", "KELUnicodeString", &Root::GetIcon, &Root::SetIcon);
}
} // namespace

// Like the two setters below, announces only when the text differs from the stored one, under the
// name that DescribeModelRoot gives the property.
void KELAfrModelRoot::SetDisplay(const KELUnicodeString &display) { SetAndAnnounce(_display, display, "Display"); }

void KELAfrModelRoot::SetTooltip(const KELUnicodeString &tooltip) { SetAndAnnounce(_tooltip, tooltip, "Tooltip"); }

void KELAfrModelRoot::SetIcon(const KELUnicodeString &icon) { SetAndAnnounce(_icon, icon, "Icon"); }

void KELAfrModelRoot::Register(KELObjectModel &model) {
  model.RegisterFactory("KELAfrModelRoot",
                        []() -> KELBaseUnknown * { return static_cast<KELSYPObject *>(new KELAfrModelRoot()); });
  // Only the derived class gets a factory here; the base is registered as an implementation and
  // cannot be created by name through this method.
  model.RegisterImplementation<KELAfrModelBase, KELISYPCollection>("KELAfrModelBase");
  KELSYPMetaClassBuilder::Register(model, "KELAfrModelBase", "", DescribeModelBase);
  // Names KELAfrModelBase as its parent, which is described just before.
  KELSYPMetaClassBuilder::Register(model, "KELAfrModelRoot", "KELAfrModelBase", DescribeModelRoot);
}
