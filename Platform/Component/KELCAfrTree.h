//===- KELCAfrTree.h - A tree node component --------------------*- C++ -*-===//
#pragma once

#include "KELCAfrComponent.h"
#include "KELICAfrList.h"

/// A node of a tree: its model is the node (a KELAfrModelRoot named like the
/// node), its child components are the nodes below. As a list it hides and
/// shows its elements and keeps the selection of the tree below it. It has
/// the properties "MdlCompletionProxy" (the view model that filters its
/// rows, none at first) and "SelectableFlag".
class KELCAfrTree : public KELCAfrComponent, public KELICAfrList {
  KEL_DECLARE_CLASS(KELCAfrTree)
public:
  explicit KELCAfrTree(KELString componentClass = "KELCAfrTree");

  HRESULT SetElementVisibility(const KELString &name, bool visible) override;
  HRESULT SetListVisibility(bool visible) override;
  KELListValKELString GetVisibleElements() const override;
  HRESULT SetSelection(const std::vector<KELSmartPtr<KELBaseUnknown>> &models) override;
  std::vector<KELSmartPtr<KELBaseUnknown>> GetSelection() const override { return _selection; }

protected:
  ~KELCAfrTree() override = default;
  HRESULT PrepareEvent(KELCAfrComponentControllerArg &arg) override;
  void WriteOwnSnapshot(nlohmann::json &out) const override;

private:
  /// The model of the component named `name` below this one, depth first.
  KELAfrModelBase *FindNodeModel(const KELString &name) const;
  bool IsModelBelow(const KELBaseUnknown *model) const;

  std::vector<KELSmartPtr<KELBaseUnknown>> _selection;
};
