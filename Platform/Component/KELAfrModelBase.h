//===- KELAfrModelBase.h - A node of a component's model --------*- C++ -*-===//
#pragma once

#include "KELISYPCollection.h"
#include "KELMathPoint2Df.h"
#include "KELSYPEventArgs.h"
#include "KELSYPIntrospectionAdapter.h"
#include "KELSYPObject.h"
#include "KELSmartPtr.h"
#include "KELString.h"
#include "KELUnicodeString.h"
#include "KELVidWidget.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <type_traits>
#include <vector>

class KELCAfrViewBinding;

/// A node of the model behind components: name, resource file (the catalog
/// of its texts), title, representation type (which view template shows it),
/// visibility, enable flag, a point-valued field and ordered children. The
/// node builds its view on request (GenericRepCreation) from the view
/// template of its class and representation type, bound to its properties so
/// that a change notice updates the view.
///
/// A parent holds a reference to each child; a child knows its parent
/// without holding it.
class KELAfrModelBase : public KELSYPObject, public KELISYPCollection {
  KEL_DECLARE_CLASS(KELAfrModelBase)
public:
  KELAfrModelBase();

  const KELString &GetName() const { return _name; }
  void SetName(const KELString &name);
  const KELString &GetResourceFile() const { return _resourceFile; }
  void SetResourceFile(const KELString &resourceFile);
  const KELUnicodeString &GetTitle() const { return _title; }
  void SetTitle(const KELUnicodeString &title);
  const KELString &GetRepresentationType() const { return _representationType; }
  /// Stores the type; a view built already keeps its template until rebuilt.
  void SetRepresentationType(const KELString &type);
  virtual void SetVisibility(bool visible);
  bool GetVisibility() const { return _visible; }
  void SetEnableFlag(bool enabled);
  bool GetEnableFlag() const { return _enabled; }
  const KELMathPoint2Df &GetPoint() const { return _point; }
  void SetPoint(const KELMathPoint2Df &point) { _point = point; }

  /// Appends `child` (taking it from its former parent). When this node's
  /// view exists and is finalised, the child's view is built into it.
  HRESULT Append(KELAfrModelBase *child);
  /// Removes `child`; E_FAIL when it is not a child of this node.
  HRESULT RemoveChild(KELAfrModelBase *child);
  /// Takes this node out of its parent, with its view.
  void Remove();
  KELAfrModelBase *GetParent() const { return _parent; }
  KELAfrModelBase *GetFirstChild() const;
  KELAfrModelBase *GetNextSibling() const;
  /// The direct child named `name`, or null.
  KELAfrModelBase *GetChildElement(const KELString &name) const;
  const std::vector<KELSmartPtr<KELAfrModelBase>> &GetChildren() const { return _children; }

  int GetItemCount() const override { return static_cast<int>(_children.size()); }
  KELBaseUnknown *GetItem(int position) const override;

  /// Builds the node's view once (and the views of its children inside it),
  /// puts it into `container` (a KELVidWidget, may be null) and returns it;
  /// null when no view was made.
  virtual KELBaseUnknown *GenericRepCreation(KELBaseUnknown *container);
  /// Drops the views of the node and of its children and their bindings.
  virtual void GenericRepDeletion();
  KELVidWidget *GetModelView() const { return _modelView.Get(); }
  /// True once the view and the views of the children are built.
  bool GetFinalizeViewFlag() const { return _finalizeView; }
  /// Calls the handlers that the view template routes from `eventId`;
  /// S_FALSE when there is no view or no route.
  HRESULT RouteViewEvent(const KELString &eventId, KELSYPEventArgs &args) const;
  /// Adds the node's own state to its entry of a window snapshot, read from
  /// its fields (a getter may change state when read).
  virtual void WriteOwnSnapshot(nlohmann::json &out) const;
  /// True for the nodes whose title is the message "<name>.Title" of their
  /// resource file (or of the nearest node above with one), in the
  /// user-interface language; the title written in the file stays when no
  /// language has the message.
  virtual bool TakesTitleFromCatalog() const { return false; }
  /// Gives this node and the nodes below it their catalog titles, `catalog`
  /// being the resource file of the nearest node above that has one.
  void LocaliseTitles(const KELString &catalog);

protected:
  ~KELAfrModelBase() override;
  /// Announces the property `name` through the node's introspection adapter.
  void Announce(const char *name);
  /// Stores `value` in `field` and announces `name` when it changed; true
  /// when it did.
  template <typename Value>
  bool SetAndAnnounce(Value &field, const std::type_identity_t<Value> &value, const char *name) {
    return KELSYPIntrospectionAdapter::SetAndAnnounce(this, field, value, name, GetClassName());
  }

private:
  void DropView();

  KELString _name;
  KELString _resourceFile;
  KELUnicodeString _title;
  KELString _representationType = "Undef";
  bool _visible = true;
  bool _enabled = true;
  KELMathPoint2Df _point;
  KELAfrModelBase *_parent = nullptr;
  std::vector<KELSmartPtr<KELAfrModelBase>> _children;
  KELSmartPtr<KELVidWidget> _modelView;
  std::unique_ptr<KELCAfrViewBinding> _binding;
  bool _finalizeView = false;
};
