//===- KELCAfrViewBinding.h - A view that follows its model -----*- C++ -*-===//
#pragma once

#include "KELISYPIntrospectable.h"
#include "KELSYPEventHandler.h"
#include "KELSmartPtr.h"
#include "KELString.h"
#include "KELVidWidget.h"

#include <vector>

class KELAfrModelBase;

/// Ties the widgets of one model node's view to the node: a change notice
/// of a bound property writes the property's new value into the widgets
/// bound to it ("Visible" and "Enabled" set the widget's flags, any other
/// name a text property). The root widget always follows "Visibility" and
/// "EnableFlag". A check button's "Checked" bound to a writable property is
/// two-way: the user's check writes the property. Events of the view reach the node's handlers through weak
/// references. The node owns the binding; the binding leaves the node's
/// listeners when it goes.
class KELCAfrViewBinding {
public:
  /// `entries`: how many properties the view will bind, room made at once.
  explicit KELCAfrViewBinding(KELAfrModelBase &model, std::size_t entries = 0);
  ~KELCAfrViewBinding();
  KELCAfrViewBinding(const KELCAfrViewBinding &) = delete;
  KELCAfrViewBinding &operator=(const KELCAfrViewBinding &) = delete;

  void SetRoot(KELVidWidget *root);
  void Bind(KELVidWidget *widget, const KELString &widgetProperty, const KELString &modelProperty);
  /// Routes `eventId` to the model's handler `handlerName` when `reporter`
  /// reports it and, for a route of the whole view (`ofWholeView`), when the
  /// component fires it (RouteEvent).
  void AddEventRoute(const KELString &eventId, const KELString &handlerName, KELVidWidget *reporter, bool ofWholeView);

  /// Writes every bound property into its widgets.
  void RefreshAll();
  /// Writes the bound property `modelProperty` into its widgets.
  void OnPropertyChanged(const KELString &modelProperty);
  /// Calls the handlers routed from `eventId`; S_FALSE when none is routed.
  HRESULT RouteEvent(const KELString &eventId, KELSYPEventArgs &args) const;

private:
  /// What a bound property writes into its widget.
  enum class Target { Text, Visible, Enabled, Checked };
  struct Entry {
    KELSmartPtr<KELVidWidget> widget;
    KELString widgetProperty;
    KELString modelProperty;
    Target target = Target::Text;
  };
  static Target TargetOf(const KELString &widgetProperty);
  /// The model's introspection, asked for once for the binding's life.
  KELISYPIntrospectable *Introspection() const;
  void Apply(const Entry &entry) const;
  /// Writes `entry` from the model's properties as `introspectable` reads them.
  void ApplyWith(KELISYPIntrospectable *introspectable, const Entry &entry) const;
  void WriteBackCheckState(const Entry &entry);
  struct Callback {
    KELSmartPtr<KELVidWidget> widget;
    int id;
  };

  KELAfrModelBase &_model;
  mutable KELSmartPtr<KELISYPIntrospectable> _introspection;
  int _listenerId = 0;
  std::vector<Entry> _entries;
  std::vector<std::pair<KELString, KELSYPEventHandler>> _routes;
  std::vector<Callback> _callbacks;
};
