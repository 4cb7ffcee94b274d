//===- KELVidWidget.cpp - A widget of the headless toolkit ----------------===//
#include "KELVidWidget.h"

#include "KELVidFraWindowManager.h"
#include "KELVidLay.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

// Forms the widget tree: a parent holds counted references to its children, and each child points
// back with a plain pointer. AddChild and RemoveChild keep both sides in step, and the layout is
// itself one of the children. User input is checked up the parent chain before it reaches
// OnUserInput, while layout updates and snapshots run down the tree. Where a callback or a removal
// could drop the last reference, the methods hold one for the duration.
KEL_IMPLEMENT_CLASS(KELVidWidget, KELBaseUnknown, "VisualizationBase")

namespace {
constexpr std::size_t kPropertiesReserved = 8;

// Searching and inserting must use this same order, or the binary search would miss properties
// that are held.
bool NameBefore(const std::pair<KELString, KELUnicodeString> &held, std::string_view wanted) {
  return held.first.View() < wanted;
}
} // namespace

KELVidWidget::KELVidWidget(KELString name) : _name(std::move(name)) {}

KELVidWidget::KELVidWidget(KELVidWidget *parent, KELString name) : _name(std::move(name)) {
  if (parent)
    parent->AddChild(this);
}

KELVidWidget::~KELVidWidget() {
  // Children referenced elsewhere outlive this widget and must not keep a pointer to it.
  for (auto &child : _children)
    child->_parent = nullptr;
}

const KELUnicodeString *KELVidWidget::FindProperty(std::string_view name) const {
  auto found = std::lower_bound(_properties.begin(), _properties.end(), name, NameBefore);
  // The search gives the first name not before the wanted one, so equality still has to be
  // checked. The returned pointer holds only until a property is inserted.
  return found != _properties.end() && found->first.View() == name ? &found->second : nullptr;
}

KELUnicodeString &KELVidWidget::PropertyFor(const KELString &name) {
  // Properties given in name order, as views set them, go to the end.
  if (!_properties.empty() && NameBefore(_properties.back(), name.View()))
    return _properties.emplace_back(name, KELUnicodeString()).second;
  // With "a" and "c" held, "d" has already been appended above, while "b" gets the slot of "c".
  auto slot = std::lower_bound(_properties.begin(), _properties.end(), name.View(), NameBefore);
  if (slot != _properties.end() && slot->first == name)
    return slot->second;
  // The first property makes room for the few most widgets hold, unless
  // room was made for what the widget will take (ReserveProperties).
  if (_properties.capacity() == 0) {
    _properties.reserve(kPropertiesReserved);
    // Reserving invalidates iterators; a vector without capacity is empty, so its start is the
    // right slot.
    slot = _properties.begin();
  }
  return _properties.emplace(slot, name, KELUnicodeString())->second;
}

void KELVidWidget::SetProperty(const KELString &name, const KELUnicodeString &value) {
  // A name not held yet gets an entry even when the value is empty, so it then appears in
  // snapshots.
  if (KELUnicodeString &held = PropertyFor(name); held != value)
    held = value;
}

void KELVidWidget::SetProperty(const KELString &name, KELUnicodeString &&value) {
  if (KELUnicodeString &held = PropertyFor(name); held != value)
    held = std::move(value);
}

KELUnicodeString KELVidWidget::GetProperty(const KELString &name) const {
  const KELUnicodeString *found = FindProperty(name.View());
  return found ? *found : KELUnicodeString();
}

KELVidDimension KELVidWidget::GetPreferredSize() const {
  KELVidDimension size = _dimension;
  // The content decides only when neither side is set: a width of 100 with height 0 keeps height 0
  // until the minimum is applied. Minimum sizes round up, so 10.2 becomes 11.
  if (size.width <= 0 && size.height <= 0)
    size = GetContentSize();
  size.width = std::max(size.width, static_cast<int>(std::ceil(_minimumSize.x)));
  size.height = std::max(size.height, static_cast<int>(std::ceil(_minimumSize.y)));
  return size;
}

KELVidDimension KELVidWidget::GetArrangedSize() const {
  return _arrangedSize.width > 0 || _arrangedSize.height > 0 ? _arrangedSize : GetPreferredSize();
}

KELVidDimension KELVidWidget::GetLayoutArea() const { return GetArrangedSize(); }

void KELVidWidget::UpdateLayouts() {
  // The layout is also a child, so it must know its offered size before the loop below reaches it
  // and it arranges itself. Parents go first, so children work with sizes already arranged.
  if (_layout)
    _layout->SetOfferedSize(GetLayoutArea());
  if (auto *layout = dynamic_cast<KELVidLay *>(this))
    layout->Arrange();
  for (const auto &child : _children)
    child->UpdateLayouts();
}

KELVidDimension KELVidWidget::GetContentSize() const {
  return _layout ? _layout->GetPreferredSize() : KELVidDimension();
}

void KELVidWidget::AddChild(KELVidWidget *child) {
  if (!child || child == this)
    return;
  // The former parent may hold the last reference. Adding a present child again moves it to the
  // end.
  KELSmartPtr<KELVidWidget> keep(child);
  if (child->_parent)
    child->_parent->RemoveChild(child);
  child->_parent = this;
  _children.emplace_back(child);
}

bool KELVidWidget::RemoveChild(KELVidWidget *child) {
  auto found =
      std::find_if(_children.begin(), _children.end(), [child](const auto &held) { return held.Get() == child; });
  if (found == _children.end())
    return false;
  // Keeps the child alive past the erase, because OnChildRemoved still receives it, by then
  // detached.
  KELSmartPtr<KELVidWidget> keep(child);
  child->_parent = nullptr;
  _children.erase(found);
  if (child == _layout)
    _layout = nullptr;
  OnChildRemoved(*child);
  return true;
}

void KELVidWidget::RemoveAllChildren() {
  std::vector<KELSmartPtr<KELVidWidget>> removed;
  // The list is emptied before the hooks run, so they see no children, and a child added by a hook
  // is not caught up in this loop.
  removed.swap(_children);
  _layout = nullptr;
  for (auto &child : removed) {
    child->_parent = nullptr;
    OnChildRemoved(*child);
  }
}

void KELVidWidget::OnChildRemoved(KELVidWidget &) {}

KELVidWidget *KELVidWidget::FindDescendant(const KELString &name) const {
  for (const auto &child : _children) {
    if (child->GetName() == name)
      return child.Get();
    if (KELVidWidget *found = child->FindDescendant(name))
      return found;
  }
  return nullptr;
}

KELVidWidget *KELVidWidget::GetTopLevel() {
  KELVidWidget *top = this;
  while (top->_parent)
    top = top->_parent;
  return top;
}

void KELVidWidget::SetLayout(KELVidLay *layout) {
  if (layout == _layout)
    return;
  // RemoveChild also resets _layout, which is all that a null argument needs.
  if (_layout)
    RemoveChild(_layout);
  if (layout) {
    AddChild(layout);
    // Set only after AddChild: if the layout is already a child here, AddChild first removes it,
    // and RemoveChild would clear _layout again.
    _layout = layout;
  }
}

void KELVidWidget::Destroy() {
  if (_destroyed)
    return;
  KELSmartPtr<KELVidWidget> keepAlive(this);
  // Set before the hook, so a nested Destroy call returns at once. OnDestroy still finds the
  // parent, children and callbacks in place; the children are then detached, not destroyed
  // themselves.
  _destroyed = true;
  OnDestroy();
  if (_parent)
    _parent->RemoveChild(this);
  RemoveAllChildren();
  _callbacks.clear();
  _visible = false;
}

void KELVidWidget::OnDestroy() {}

void KELVidWidget::RequestDelayedDestruction() {
  KELVidFraWindowManager::GetInstance()->RequestDelayedDestruction(this);
}

int KELVidWidget::AddCallback(const KELString &eventId, Callback callback) {
  // Ids count up and are not reused after a removal, so an old id does not remove a newer
  // callback.
  int id = _nextCallbackId++;
  _callbacks.push_back({id, eventId, std::move(callback)});
  return id;
}

void KELVidWidget::RemoveCallback(int callbackId) {
  std::erase_if(_callbacks, [callbackId](const RegisteredCallback &held) { return held.id == callbackId; });
}

void KELVidWidget::DispatchCallbacks(const KELString &eventId, const KELUnicodeString &value) {
  KELSmartPtr<KELVidWidget> keepAlive(this);
  // Calls copies, so a callback may add or remove callbacks or destroy the widget. One removed
  // during the round is still called in it; one added waits for the next event.
  std::vector<Callback> toCall;
  for (const auto &held : _callbacks)
    if (held.eventId == eventId)
      toCall.push_back(held.callback);
  for (auto &callback : toCall)
    callback(*this, eventId, value);
}

HRESULT KELVidWidget::HandleUserInput(const KELString &eventId, const KELUnicodeString &value) {
  // The widget and all its ancestors must be visible and enabled, so hiding a parent blocks input
  // to everything below it.
  for (const KELVidWidget *widget = this; widget; widget = widget->_parent)
    if (!widget->_visible || !widget->_enabled)
      return E_ACCESSDENIED;
  if (!KELVidFraWindowManager::GetInstance()->AcceptsInput(*this))
    return E_ACCESSDENIED;
  KELSmartPtr<KELVidWidget> keepAlive(this);
  return OnUserInput(eventId, value);
}

// S_FALSE counts as success in COM, so callers testing only for failure do not see that nothing
// was done.
HRESULT KELVidWidget::OnUserInput(const KELString &, const KELUnicodeString &) { return S_FALSE; }

void KELVidWidget::WriteOwnSnapshot(nlohmann::json &) const {}

void KELVidWidget::DecorateChildSnapshot(const KELVidWidget &, nlohmann::json &) const {}

void KELVidWidget::WriteSnapshotOf(nlohmann::json &out, bool shownOnly) const {
  out["class"] = GetClassName();
  out["name"] = _name.Str();
  out["text"] = GetText().ConvertToUTF8();
  nlohmann::json properties = nlohmann::json::object();
  for (const auto &[name, value] : _properties)
    properties[name.Str()] = value.ConvertToUTF8();
  out["properties"] = std::move(properties);
  out["width"] = _dimension.width;
  out["height"] = _dimension.height;
  KELVidDimension preferred = GetPreferredSize();
  out["preferredWidth"] = preferred.width;
  out["preferredHeight"] = preferred.height;
  KELVidDimension arranged = GetArrangedSize();
  out["arrangedWidth"] = arranged.width;
  out["arrangedHeight"] = arranged.height;
  out["x"] = _position.x;
  out["y"] = _position.y;
  out["visible"] = _visible;
  out["enabled"] = _enabled;
  if (_destroyed)
    out["destroyed"] = true;
  // Runs after the common fields, so a derived class can replace them; "children" is written later
  // and would overwrite its own.
  WriteOwnSnapshot(out);
  nlohmann::json children = nlohmann::json::array();
  // A hidden widget shows none of its children.
  if (!shownOnly || _visible)
    for (const auto &child : _children) {
      nlohmann::json entry;
      child->WriteSnapshotOf(entry, shownOnly);
      // Runs once the child's entry is complete, so the parent can add to it or change it.
      DecorateChildSnapshot(*child, entry);
      children.push_back(std::move(entry));
    }
  out["children"] = std::move(children);
}
