//===- KELAfrPrefDumpModel.cpp - Pages of the model as dumps see them -----===//
#include "KELAfrPrefDumpModel.h"

#include "KELAfrMorePreferences.h"
#include "KELAfrPrefItem.h"
#include "KELAfrPrefItemGroup.h"
#include "KELAfrPreferencePaths.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrForm.h"
#include "KELCAfrPreferencePage.h"
#include "KELICAfrComponent.h"

namespace {
namespace Paths = KELAfrPreferencePaths;

// Null for a null component, for one without a model and for one whose model is no preference
// page, so callers need a single test.
KELCAfrPreferencePage *PageModelOf(const KELICAfrComponent *component) {
  return component ? dynamic_cast<KELCAfrPreferencePage *>(component->GetModel()) : nullptr;
}

// The leading children of a form that hold pages, in order.
std::vector<KELCAfrPreferencePage *> FormPages(KELICAfrComponent &form) {
  std::vector<KELCAfrPreferencePage *> pages;
  // The first child without a page ends the list, even if pages follow: page, page, other, page
  // gives two pages.
  for (const auto &child : form.GetChildren()) {
    KELCAfrPreferencePage *page = PageModelOf(child.Get());
    if (!page)
      break;
    pages.push_back(page);
  }
  return pages;
}

KELAfrPrefDumpNode ItemNode(const KELAfrPrefItem &item) {
  KELAfrPrefDumpNode node;
  node.name = item.GetSettingName().ConvertToChar();
  node.value = item.GetControlValue().ConvertToChar();
  node.title = item.GetTitle();
  node.controlType = item.GetControlType();
  node.sensitivity = item.GetEnableFlag() ? 1 : 0;
  node.visibility = item.GetItemVisibility();
  node.choices = item.GetValueTexts();
  return node;
}
} // namespace

// Siblings are walked by the loop and children by recursion, so the result keeps the model's order
// and nesting. A null `first` gives an empty list, which ends the recursion at empty containers.
std::vector<KELAfrPrefDumpNode> KELAfrPrefDumpModel::Nodes(KELAfrModelBase *first) {
  std::vector<KELAfrPrefDumpNode> nodes;
  for (KELAfrModelBase *node = first; node; node = node->GetNextSibling()) {
    if (auto *item = dynamic_cast<KELAfrPrefItem *>(node)) {
      nodes.push_back(ItemNode(*item));
      continue;
    }
    KELAfrPrefDumpNode container;
    if (dynamic_cast<KELAfrMorePreferences *>(node))
      container.kind = KELAfrPrefDumpNodeKind::MoreOptions;
    else if (dynamic_cast<KELAfrPrefItemGroup *>(node))
      container.kind = KELAfrPrefDumpNodeKind::ItemGroup;
    else
      container.kind = KELAfrPrefDumpNodeKind::Other;
    // A node of another kind keeps its place in the list, but what lies below it is not collected.
    if (container.kind != KELAfrPrefDumpNodeKind::Other)
      container.children = Nodes(node->GetFirstChild());
    nodes.push_back(std::move(container));
  }
  return nodes;
}

KELAfrPrefDumpPage KELAfrPrefDumpModel::Page(KELCAfrPreferencePage &page, const KELString &path) {
  KELAfrPrefDumpPage dumped;
  dumped.name = page.GetName();
  dumped.title = page.GetTitle();
  dumped.path = path;
  dumped.children = Nodes(page.GetFirstChild());
  return dumped;
}

// Not a pure query: the last page returned is left marked as expanded, and CheckpointPage looks
// for that flag later.
std::vector<KELCAfrPreferencePage *> KELAfrPrefDumpModel::CommandPages(KELICAfrComponent *component) {
  std::vector<KELCAfrPreferencePage *> written;
  if (!component)
    return written;
  if (KELCAfrPreferencePage *page = PageModelOf(component)) {
    page->SetExpandFlag(true);
    written.push_back(page);
    return written;
  }
  if (!dynamic_cast<KELCAfrForm *>(component))
    return written;
  // Collects up to and including the first expanded page. With pages A, B and C and B expanded,
  // the result is A and B; with none expanded it is all three, and C then becomes the expanded
  // one.
  for (KELCAfrPreferencePage *page : FormPages(*component)) {
    written.push_back(page);
    if (page->GetExpandFlag())
      break;
  }
  if (!written.empty())
    written.back()->SetExpandFlag(true);
  return written;
}

// Tries the component of that name first and the container's child second; within the component
// the first rule that finds a page wins.
KELCAfrPreferencePage *KELAfrPrefDumpModel::CheckpointPage(const KELString &identifier, KELICAfrComponent *container) {
  KELSmartPtr<KELICAfrComponent> component = KELCAfrComponentServices::KELCAfrGetComponent(identifier);
  if (component) {
    if (KELCAfrPreferencePage *page = PageModelOf(component.Get())) {
      page->SetExpandFlag(true);
      return page;
    }
    if (dynamic_cast<KELCAfrForm *>(component.Get())) {
      // Prefers the expanded page and falls back to the last, the same page CommandPages would end
      // with, but leaves the flags as they are.
      std::vector<KELCAfrPreferencePage *> pages = FormPages(*component);
      for (KELCAfrPreferencePage *page : pages)
        if (page->GetExpandFlag())
          return page;
      if (!pages.empty())
        return pages.back();
    }
    // Reached by a form with no leading page and by components of other kinds. All children are
    // searched here, so a page behind a child without one is still found.
    for (const auto &child : component->GetChildren())
      if (KELCAfrPreferencePage *page = PageModelOf(child.Get()))
        return page;
  }
  // Also used when the component exists but yielded no page.
  return container ? PageModelOf(container->FindChild(identifier).Get()) : nullptr;
}

KELString KELAfrPrefDumpModel::PageIdentifier(const KELString &pagePath, bool preferenceSearch) {
  // Only this copy gets its separators changed, to find the last one: "a\b\X.xml" becomes
  // "a/b/X.xml" and leaves "X.xml". The identifier is built from `pagePath` as given.
  KELString file = pagePath;
  file.ReplaceAll("\\", "/");
  KELString baseName = Paths::WithoutXmlExtension(file.SubString(file.SearchLast("/") + 1));
  Paths::TrimPositionPrefix(baseName);
  return Paths::PageComponentIdentifier(preferenceSearch, pagePath, baseName);
}
