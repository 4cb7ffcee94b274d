//===- KELCAfrTree.h - A tree node component --------------------*- C++ -*-===//
#pragma once

#include "KELCAfrComponent.h"
#include "KELCAfrTreeRows.h"
#include "KELICAfrList.h"
#include "KELVidMdlCompletionProxy.h"

#include <unordered_set>

/// A node of a tree: its model is the node (a KELAfrModelRoot named like the
/// node), its child components are the nodes below. As a list it hides and
/// shows its elements and keeps the selection of the tree below it. It has
/// the properties "MdlCompletionProxy" (the view model that filters its
/// rows, none at first) and "SelectableFlag".
///
/// A completion proxy put in "MdlCompletionProxy" filters the nodes below:
/// the tree gives it its rows (KELCAfrTreeRows) as source, and a node whose
/// row the proxy does not show (neither it nor a node below it passes the
/// filter) is drawn hidden and written hidden in the snapshot, as a hidden
/// node is. The nodes keep their own visibility, so that every node they
/// allow comes back when the proxy's filter is disabled or its text emptied
/// (the proxy announces it through its Reset) or the proxy is removed.
class KELCAfrTree : public KELCAfrComponent, public KELICAfrList {
  KEL_DECLARE_CLASS(KELCAfrTree)
public:
  static constexpr const char *CompletionProxyProperty = "MdlCompletionProxy";

  explicit KELCAfrTree(KELString componentClass = "KELCAfrTree");

  /// "MdlCompletionProxy" takes a completion proxy, or an empty value or a
  /// null object to remove it; anything else, or a proxy over rows of another
  /// model than a tree's, is refused with E_INVALIDARG.
  HRESULT SetProperty(const KELString &name, const KELSYPValue &value) override;

  /// A tree that filters decides once, for the whole refresh or snapshot,
  /// which nodes below it are hidden.
  void RefreshView() override;
  void WriteSnapshot(nlohmann::json &out) const override;

  HRESULT SetElementVisibility(const KELString &name, bool visible) override;
  HRESULT SetListVisibility(bool visible) override;
  /// The elements whose own visibility is on (a filter proxy above does not
  /// change it).
  KELListValKELString GetVisibleElements() const override;
  HRESULT SetSelection(const std::vector<KELSmartPtr<KELBaseUnknown>> &models) override;
  std::vector<KELSmartPtr<KELBaseUnknown>> GetSelection() const override { return _selection; }

  /// True when the filter proxy of a tree above hides this node's row.
  bool IsFilteredOut() const;

protected:
  ~KELCAfrTree() override;
  HRESULT PrepareEvent(KELCAfrComponentControllerArg &arg) override;
  void DecorateView(KELVidWidget &view) override;
  void WriteOwnSnapshot(nlohmann::json &out) const override;

private:
  /// The model of the component named `name` below this one, depth first.
  KELAfrModelBase *FindNodeModel(const KELString &name) const;
  bool IsModelBelow(const KELBaseUnknown *model) const;

  HRESULT InstallProxy(KELVidMdlCompletionProxy *proxy);
  void ForgetProxy();
  /// The proxy installed here while it filters this tree's rows, else null.
  KELVidMdlCompletionProxy *FilteringProxy() const;
  using Nodes = std::unordered_set<const KELICAfrComponent *>;
  /// Whether the proxy installed here shows the row of `node`, a node below.
  bool ShowsRow(const KELICAfrComponent &node) const;
  /// The nodes below whose rows the proxy installed here hides.
  Nodes HiddenRows() const;
  void CollectHidden(const KELICAfrComponent &node, const KELVidMdlCompletionProxy &proxy, bool parentHidden,
                     Nodes &hidden) const;
  /// Runs `work` with the hidden rows decided once, when this tree filters.
  template <typename Work> void WithHiddenRowsDecided(Work &&work) const;

  std::vector<KELSmartPtr<KELBaseUnknown>> _selection;
  KELSmartPtr<KELVidMdlCompletionProxy> _proxy;
  int _proxyObserver = 0;
  /// Made with the first proxy; they follow the nodes when a proxy is
  /// installed and again each time the tree asks it about a row, since nodes
  /// come and go without the tree being told.
  KELSmartPtr<KELCAfrTreeRows> _rows;
  /// While this tree refreshes or writes itself: the nodes hidden below.
  mutable const Nodes *_hiddenRows = nullptr;
};
