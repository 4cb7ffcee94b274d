//===- KELAfrModelRoot.cpp - The root class of model nodes ----------------===//
#include "KELAfrModelRoot.h"

#include "KELObjectModel.h"
#include "KELSYPMetaClassBuilder.h"

KEL_IMPLEMENT_CLASS(KELAfrModelRoot, KELAfrModelBase, "Component")

namespace {
using Node = KELAfrModelBase;
using Root = KELAfrModelRoot;

// Setters of the class descriptions: each checks the value's type and
// answers E_INVALIDARG for a value of another type.
template <typename Class, typename Store>
std::function<HRESULT(Class &, const KELSYPValue &)> StringSetter(Store store) {
  return [store](Class &node, const KELSYPValue &value) -> HRESULT {
    KELString text;
    if (!value.GetString(text))
      return E_INVALIDARG;
    store(node, text);
    return S_OK;
  };
}

template <typename Class, typename Store>
std::function<HRESULT(Class &, const KELSYPValue &)> UnicodeSetter(Store store) {
  return [store](Class &node, const KELSYPValue &value) -> HRESULT {
    KELUnicodeString text;
    if (!value.GetUnicode(text))
      return E_INVALIDARG;
    store(node, text);
    return S_OK;
  };
}

template <typename Class, typename Store>
std::function<HRESULT(Class &, const KELSYPValue &)> BoolSetter(Store store) {
  return [store](Class &node, const KELSYPValue &value) -> HRESULT {
    int flag = 0;
    if (!value.GetInt(flag))
      return E_INVALIDARG;
    store(node, flag != 0);
    return S_OK;
  };
}

void DescribeModelBase(KELSYPMetaClass &meta) {
  meta.AddTypedProperty<Node>("Name", "KELString", [](Node &n) { return KELSYPValue::String(n.GetName()); },
                              StringSetter<Node>([](Node &n, const KELString &v) { n.SetName(v); }));
  meta.AddTypedProperty<Node>("Resource", "KELString", [](Node &n) { return KELSYPValue::String(n.GetResourceFile()); },
                              StringSetter<Node>([](Node &n, const KELString &v) { n.SetResourceFile(v); }));
  meta.AddTypedProperty<Node>("Title", "KELUnicodeString", [](Node &n) { return KELSYPValue::Unicode(n.GetTitle()); },
                              UnicodeSetter<Node>([](Node &n, const KELUnicodeString &v) { n.SetTitle(v); }));
  meta.AddTypedProperty<Node>("RepresentationType", "KELString",
                              [](Node &n) { return KELSYPValue::String(n.GetRepresentationType()); },
                              StringSetter<Node>([](Node &n, const KELString &v) { n.SetRepresentationType(v); }));
  meta.AddTypedProperty<Node>("Visibility", "bool", [](Node &n) { return KELSYPValue::Int(n.GetVisibility()); },
                              BoolSetter<Node>([](Node &n, bool v) { n.SetVisibility(v); }));
  meta.AddTypedProperty<Node>("EnableFlag", "bool", [](Node &n) { return KELSYPValue::Int(n.GetEnableFlag()); },
                              BoolSetter<Node>([](Node &n, bool v) { n.SetEnableFlag(v); }));
  meta.AddTypedProperty<Node>("Items", "KELISYPCollection",
                              [](Node &n) { return KELSYPValue::Object(static_cast<KELSYPObject *>(&n)); });
}

void DescribeModelRoot(KELSYPMetaClass &meta) {
  meta.AddTypedProperty<Root>("Display", "KELUnicodeString", [](Root &n) { return KELSYPValue::Unicode(n.GetDisplay()); },
                              UnicodeSetter<Root>([](Root &n, const KELUnicodeString &v) { n.SetDisplay(v); }));
  meta.AddTypedProperty<Root>("Tooltip", "KELUnicodeString", [](Root &n) { return KELSYPValue::Unicode(n.GetTooltip()); },
                              UnicodeSetter<Root>([](Root &n, const KELUnicodeString &v) { n.SetTooltip(v); }));
  meta.AddTypedProperty<Root>("Icon", "KELUnicodeString", [](Root &n) { return KELSYPValue::Unicode(n.GetIcon()); },
                              UnicodeSetter<Root>([](Root &n, const KELUnicodeString &v) { n.SetIcon(v); }));
}
} // namespace

void KELAfrModelRoot::SetDisplay(const KELUnicodeString &display) {
  if (display == _display)
    return;
  _display = display;
  Announce("Display");
}

void KELAfrModelRoot::SetTooltip(const KELUnicodeString &tooltip) {
  if (tooltip == _tooltip)
    return;
  _tooltip = tooltip;
  Announce("Tooltip");
}

void KELAfrModelRoot::SetIcon(const KELUnicodeString &icon) {
  if (icon == _icon)
    return;
  _icon = icon;
  Announce("Icon");
}

void KELAfrModelRoot::Register(KELObjectModel &model) {
  model.RegisterFactory("KELAfrModelRoot", []() -> KELBaseUnknown * { return static_cast<KELSYPObject *>(new KELAfrModelRoot()); });
  model.RegisterImplementation<KELAfrModelBase, KELISYPCollection>("KELAfrModelBase");
  KELSYPMetaClassBuilder::Register(model, "KELAfrModelBase", "", DescribeModelBase);
  KELSYPMetaClassBuilder::Register(model, "KELAfrModelRoot", "KELAfrModelBase", DescribeModelRoot);
}
