//===- KELVidWidget.h - A widget of the headless toolkit --------*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELMathPoint2Df.h"
#include "KELSmartPtr.h"
#include "KELString.h"
#include "KELUnicodeString.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

class KELVidLay;

/// The width and height of a widget, in pixels.
struct KELVidDimension {
  int width = 0;
  int height = 0;
  bool operator==(const KELVidDimension &) const = default;
};

/// The place of a widget inside its parent, in pixels, set by layouts.
struct KELVidPosition {
  int x = 0;
  int y = 0;
  bool operator==(const KELVidPosition &) const = default;
};

/// A widget of the headless toolkit: a node of a view tree kept in memory, with
/// a name, text properties by name (the "Text" property among them), a
/// dimension, visibility, enablement and children. Views are drawn from a
/// JSON snapshot of this tree; nothing here needs a display.
///
/// User actions enter through HandleUserInput(eventId, value): the widget
/// changes its state and then calls the callbacks registered for the events
/// it reports. Widgets are reference counted; a parent holds a reference to
/// each child.
class KELVidWidget : public virtual KELBaseUnknown {
  KEL_DECLARE_CLASS(KELVidWidget)
public:
  /// Called with the widget that reports, the event name and its value text.
  using Callback = std::function<void(KELVidWidget &sender, const KELString &eventId, const KELUnicodeString &value)>;

  explicit KELVidWidget(KELString name = KELString());
  /// Makes the widget and adds it to `parent` (when given), which then holds a
  /// reference besides the creator's.
  KELVidWidget(KELVidWidget *parent, KELString name);

  const KELString &GetName() const { return _name; }
  void SetName(const KELString &name) { _name = name; }

  /// Properties by name; an unset property reads as an empty text. Setting
  /// the value a property holds already changes nothing.
  void SetProperty(const KELString &name, const KELUnicodeString &value);
  void SetProperty(const KELString &name, KELUnicodeString &&value);
  KELUnicodeString GetProperty(const KELString &name) const;
  /// Makes room for `count` more properties at once, for a widget about to
  /// take several (a field's widget takes a dozen when first shown).
  void ReserveProperties(std::size_t count) { _properties.reserve(_properties.size() + count); }
  bool HasProperty(const KELString &name) const { return FindProperty(name.View()) != nullptr; }

  void SetText(const KELUnicodeString &text) { SetProperty("Text", text); }
  KELUnicodeString GetText() const { return GetProperty("Text"); }

  void SetDimension(KELVidDimension dimension) { _dimension = dimension; }
  KELVidDimension GetDimension() const { return _dimension; }
  /// The smallest size the widget accepts; layouts never make it smaller.
  void SetMinimumSize(KELMathPoint2Df size) { _minimumSize = size; }
  KELMathPoint2Df GetMinimumSize() const { return _minimumSize; }
  /// The size a layout gives the widget: its dimension when one is set (either
  /// side above 0), else the size of its content, never below the minimum size.
  KELVidDimension GetPreferredSize() const;
  void SetPosition(KELVidPosition position) { _position = position; }
  KELVidPosition GetPosition() const { return _position; }
  /// The size the parent's layout gave the widget (its preferred size until a
  /// layout arranges it).
  void SetArrangedSize(KELVidDimension size) { _arrangedSize = size; }
  KELVidDimension GetArrangedSize() const;
  /// Arranges every layout of this widget's tree, outermost first, each in
  /// the layout area of its owner; views call it before taking a snapshot.
  void UpdateLayouts();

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
  /// The outermost ancestor (the widget itself when it has no parent).
  KELVidWidget *GetTopLevel();

  /// Makes `layout` the widget's layout: it becomes a child that arranges the
  /// widgets added to it. A previous layout is removed. Null removes it.
  void SetLayout(KELVidLay *layout);
  KELVidLay *GetLayout() const { return _layout; }

  /// Takes the widget out of its tree now: it leaves its parent, drops its
  /// children and callbacks and hides. References held elsewhere stay valid.
  void Destroy();
  /// Destroys the widget later, when the window manager processes delayed
  /// destructions (after the current user action), so that a widget can ask
  /// for its own end from inside one of its callbacks. The window manager
  /// keeps it alive until then.
  void RequestDelayedDestruction();
  bool IsDestroyed() const { return _destroyed; }

  /// Registers `callback` for the event `eventId`; returns an id for removal.
  int AddCallback(const KELString &eventId, Callback callback);
  void RemoveCallback(int callbackId);

  /// The entry of a user action. A hidden or disabled widget, or one outside
  /// the modal dialog that holds the input, refuses it (E_ACCESSDENIED); an
  /// event the widget does not know gives S_FALSE; a value the widget cannot
  /// take gives E_INVALIDARG and leaves its state unchanged.
  HRESULT HandleUserInput(const KELString &eventId, const KELUnicodeString &value = KELUnicodeString());

  /// Writes this widget and its children into `out`: class, name, text,
  /// properties, dimension, position, flags, what each widget kind adds, and
  /// "children".
  void WriteSnapshot(nlohmann::json &out) const { WriteSnapshotOf(out, false); }
  /// As WriteSnapshot, with a hidden widget written without its children.
  void WriteShownSnapshot(nlohmann::json &out) const { WriteSnapshotOf(out, true); }

protected:
  ~KELVidWidget() override;

  /// The widget's own reaction to a user action (see HandleUserInput).
  virtual HRESULT OnUserInput(const KELString &eventId, const KELUnicodeString &value);
  /// The size of the content, used when no dimension is set.
  virtual KELVidDimension GetContentSize() const;
  /// The space the widget's layout may fill: its arranged size (a dialog
  /// keeps its margins and button row out of it).
  virtual KELVidDimension GetLayoutArea() const;
  /// Adds what this widget kind shows to its snapshot entry.
  virtual void WriteOwnSnapshot(nlohmann::json &out) const;
  /// Adds to a child's snapshot entry what this widget knows of that child
  /// (a grid its cell, for instance).
  virtual void DecorateChildSnapshot(const KELVidWidget &child, nlohmann::json &entry) const;
  /// Writes the snapshot; with `shownOnly`, a hidden widget without its children.
  void WriteSnapshotOf(nlohmann::json &out, bool shownOnly) const;
  /// Called by Destroy() before the widget leaves its tree.
  virtual void OnDestroy();
  /// Called after `child` has been removed from this widget.
  virtual void OnChildRemoved(KELVidWidget &child);

  /// Calls the callbacks of `eventId`. The widget stays alive during the
  /// calls, and callbacks added or removed meanwhile take effect afterwards.
  void DispatchCallbacks(const KELString &eventId, const KELUnicodeString &value);
  void RemoveAllCallbacks() { _callbacks.clear(); }

private:
  struct RegisteredCallback {
    int id;
    KELString eventId;
    Callback callback;
  };

  using Property = std::pair<KELString, KELUnicodeString>;
  /// The property named `name`, or null.
  const KELUnicodeString *FindProperty(std::string_view name) const;
  /// The property named `name`, added empty when the widget has none.
  KELUnicodeString &PropertyFor(const KELString &name);

  KELString _name;
  /// Sorted by name: a widget holds a dozen properties at most, which a
  /// sorted vector keeps in one block and finds by bisection.
  std::vector<Property> _properties;
  KELVidDimension _dimension;
  KELMathPoint2Df _minimumSize;
  KELVidPosition _position;
  KELVidDimension _arrangedSize;
  bool _visible = true;
  bool _enabled = true;
  bool _destroyed = false;
  KELVidWidget *_parent = nullptr;
  KELVidLay *_layout = nullptr;
  std::vector<KELSmartPtr<KELVidWidget>> _children;
  std::vector<RegisteredCallback> _callbacks;
  int _nextCallbackId = 1;
};
