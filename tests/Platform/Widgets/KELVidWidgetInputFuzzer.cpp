//===- KELVidWidgetInputFuzzer.cpp - User input driving a widget tree -----===//
// Each input line is "<widget number> <event>\t<value>"; the line is handed
// to that widget of a small window, delayed destructions are processed after
// each action as the event seam does, and the window's snapshot is written at
// the end.
#include "KELVidCtlButton.h"
#include "KELVidCtlLineEditor.h"
#include "KELVidCtlListView.h"
#include "KELVidCtlTreeView.h"
#include "KELVidCtlTweaker.h"
#include "KELVidFraDialog.h"
#include "KELVidFraWindowManager.h"
#include "KELVidGPLabel.h"
#include "KELVidLayGrid.h"
#include "KELVidMdlCompletionProxy.h"
#include "KELVidTextUtilities.h"
#include "KELVidTweakerKinds.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {
// Feeds arbitrary bytes as user events to a dialog that holds a tree, buttons, an editor, a list,
// a label and one tweaker per kind. LLVMFuzzerTestOneInput builds a new Window for each input,
// splits the bytes at line breaks and passes the lines to Deliver, which picks the widget by
// number. The Window keeps its own references, so a widget destroyed by an event can still be
// addressed by later lines, and the dialog can still be laid out and written at the end.
struct Window {
  KELSmartPtr<KELVidFraDialog> dialog = KELSmartPtr<KELVidFraDialog>::Adopt(new KELVidFraDialog("FuzzPanel", true));
  KELSmartPtr<KELVidMdlTree> tree = KELSmartPtr<KELVidMdlTree>::Adopt(new KELVidMdlTree("MainPreferences"));
  KELSmartPtr<KELVidMdlCompletionProxy> proxy =
      KELSmartPtr<KELVidMdlCompletionProxy>::Adopt(new KELVidMdlCompletionProxy());
  std::vector<KELSmartPtr<KELVidWidget>> widgets;

  Window() {
    dialog->SetStandardButtons(KELVidFraDialog::OkButton | KELVidFraDialog::CancelButton);
    dialog->SetAutoClose(true);
    // Rejecting only requests the destruction. The dialog goes when Deliver calls
    // ProcessDelayedDestructions, after HandleUserInput has returned, and not in the middle of the
    // event.
    dialog->AddCallback(
        KELVidFraDialog::RejectEvent,
        [](KELVidWidget &sender, const KELString &, const KELUnicodeString &) { sender.RequestDelayedDestruction(); });
    tree->GetRoot()->AddChild("General")->AddChild("Display", "Display settings");
    tree->GetRoot()->AddChild("Drafting");
    auto view = KELSmartPtr<KELVidCtlTreeView>::Adopt(new KELVidCtlTreeView("Tree"));
    view->SetModel(tree.Get());
    view->SetCompletionProxy(proxy.Get());
    Add(view.Get());
    // The temporary pointer lives to the end of the statement, long enough for Add to take its own
    // reference.
    Add(KELSmartPtr<KELVidWidget>::Adopt(new KELVidCtlButton("Check", KELVidCtlButton::Type::Check)).Get());
    Add(KELSmartPtr<KELVidWidget>::Adopt(new KELVidCtlButton("RadioA", KELVidCtlButton::Type::Radio)).Get());
    Add(KELSmartPtr<KELVidWidget>::Adopt(new KELVidCtlButton("RadioB", KELVidCtlButton::Type::Radio)).Get());
    auto editor = KELSmartPtr<KELVidCtlLineEditor>::Adopt(new KELVidCtlLineEditor("Editor"));
    editor->SetAutoCompleteMode(KELVidCtlLineEditor::AutoCompleteInline);
    editor->SetCompletionList({"Display", "Drafting"});
    Add(editor.Get());
    auto list = KELSmartPtr<KELVidCtlListView>::Adopt(new KELVidCtlListView("List"));
    list->SetItems({"One", "Two"});
    Add(list.Get());
    auto label = KELSmartPtr<KELVidGPLabel>::Adopt(new KELVidGPLabel("Label"));
    label->SetText("Grid spacing");
    Add(label.Get());
    for (const auto &kind : KELVidTweakerKinds::GetKinds()) {
      auto tweaker = KELSmartPtr<KELVidCtlTweaker>::Adopt(KELVidTweakerKinds::Create(kind.className));
      tweaker->Build();
      Add(tweaker.Get());
    }
    // The dialog goes in last but at the front. Add uses the list size as the grid row, so
    // inserting the dialog first would shift the rows. This way the tree sits in row 0 as widget
    // 1, and the dialog is widget 0.
    widgets.insert(widgets.begin(), KELSmartPtr<KELVidWidget>(dialog.Get()));
  }

  void Add(KELVidWidget *widget) {
    dialog->GetGrid()->AddWidget(widget, {static_cast<int>(widgets.size()), 0});
    widgets.emplace_back(widget);
  }

  ~Window() {
    dialog->Destroy();
    KELVidFraWindowManager::GetInstance()->ProcessDelayedDestructions();
  }
};

void Deliver(Window &window, const std::string &line) {
  std::size_t blank = line.find(' ');
  std::size_t tab = line.find('\t');
  if (blank == std::string::npos || blank == 0)
    return;
  std::size_t number = 0;
  // Any byte yields a digit from 0 to 9, so no number is refused: "12" gives 12, and "a" gives (97
  // - 48) % 10 = 9. Overflow wraps because the type is unsigned, and the modulo below brings the
  // number into the range of the list.
  for (std::size_t i = 0; i < blank; ++i)
    number = number * 10 + static_cast<unsigned char>(line[i] - '0') % 10;
  KELVidWidget *widget = window.widgets[number % window.widgets.size()].Get();
  std::string event = line.substr(blank + 1, tab == std::string::npos ? std::string::npos : tab - blank - 1);
  std::string value = tab == std::string::npos ? std::string() : line.substr(tab + 1);
  KELUnicodeString text{std::string_view(value)};
  widget->HandleUserInput(KELString(event), text);
  // Start and length are taken from the text sizes, so an empty value gives a start of -3 and a
  // long one can start past the end of the label.
  if (auto *label = dynamic_cast<KELVidGPLabel *>(widget))
    label->SetHighlight(static_cast<int>(value.size()) - 3, static_cast<int>(event.size()));
  KELVidTextUtilities::GetDefaultStringSize(text);
  KELVidFraWindowManager::GetInstance()->ProcessDelayedDestructions();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  Window window;
  std::string input(reinterpret_cast<const char *>(data), size);
  std::size_t start = 0;
  while (start < input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string::npos)
      end = input.size();
    Deliver(window, input.substr(start, end - start));
    // Steps over the line break. After a last line without one, the start lands past the size and
    // ends the loop.
    start = end + 1;
  }
  window.dialog->UpdateLayouts();
  nlohmann::json snapshot;
  window.dialog->WriteSnapshot(snapshot);
  // The text is thrown away. The call is made because dump throws on strings that are not valid
  // UTF-8.
  snapshot.dump();
  return 0;
}
