//===- KELVidWidget.h - A widget of the headless toolkit --------*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELSmartPtr.h"
#include "KELString.h"
#include "KELUnicodeString.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <vector>

/// The width and height of a widget, in pixels.
struct KELVidDimension {
  int width = 0;
  int height = 0;
  bool operator==(const KELVidDimension &) const = default;
};

/// A widget of the headless toolkit: a node of a view tree kept in memory, with
/// a name, text properties by name (the "Text" property among them), a
/// dimension, visibility, enablement and children. Views are drawn from a
/// JSON snapshot of this tree; nothing here needs a display.
class KELVidWidget : public virtual KELBaseUnknown {
  KEL_DECLARE_CLASS(KELVidWidget)
public:
  explicit KELVidWidget(KELString name = KELString());

  const KELString &GetName() const { return _name; }

  /// Properties by name; an unset property reads as an empty text.
  void SetProperty(const KELString &name, const KELUnicodeString &value);
  KELUnicodeString GetProperty(const KELString &name) const;
  bool HasProperty(const KELString &name) const { return _properties.count(name) != 0; }

  void SetText(const KELUnicodeString &text) { SetProperty("Text", text); }
  KELUnicodeString GetText() const { return GetProperty("Text"); }

  void SetDimension(KELVidDimension dimension) { _dimension = dimension; }
  KELVidDimension GetDimension() const { return _dimension; }

  void SetVisible(bool visible) { _visible = visible; }
  bool IsVisible() const { return _visible; }
  void SetEnabled(bool enabled) { _enabled = enabled; }
  bool IsEnabled() const { return _enabled; }

  /// Adds `child` at the end (holding a reference) and becomes its parent.
  void AddChild(KELVidWidget *child);
  /// Removes `child`; returns false when it is not a child.
  bool RemoveChild(KELVidWidget *child);
  void RemoveAllChildren();
  const std::vector<KELSmartPtr<KELVidWidget>> &GetChildren() const { return _children; }
  KELVidWidget *GetParent() const { return _parent; }
  /// The first descendant named `name`, depth first, or null.
  KELVidWidget *FindDescendant(const KELString &name) const;

  /// Writes this widget and its children into `out`: class, name, properties,
  /// dimension, flags and "children".
  virtual void WriteSnapshot(nlohmann::json &out) const;

protected:
  ~KELVidWidget() override;

private:
  KELString _name;
  std::map<KELString, KELUnicodeString> _properties;
  KELVidDimension _dimension;
  bool _visible = true;
  bool _enabled = true;
  KELVidWidget *_parent = nullptr;
  std::vector<KELSmartPtr<KELVidWidget>> _children;
};
