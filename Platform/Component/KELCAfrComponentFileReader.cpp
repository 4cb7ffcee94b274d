//===- KELCAfrComponentFileReader.cpp - Reads the XML of a component file -===//
#include "KELCAfrComponentFileReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// Deeper nesting than this is refused rather than read recursively.
constexpr int kMaxDepth = 200;

bool Is(const pugi::xml_node &node, const char *name) { return std::strcmp(node.name(), name) == 0; }
} // namespace

KELCAfrComponentFileReader::KELCAfrComponentFileReader(KELCAfrComponentFile &file, const std::string &text, bool warn)
    : _file(file), _warn(warn) {
  _lineStarts.push_back(0);
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
    _lineStarts.push_back(at + 1);
}

KELString KELCAfrComponentFileReader::Place(std::ptrdiff_t offset, bool withColumn) const {
  std::size_t at = offset < 0 ? 0 : static_cast<std::size_t>(offset);
  auto next = std::upper_bound(_lineStarts.begin(), _lineStarts.end(), at);
  std::size_t line = static_cast<std::size_t>(next - _lineStarts.begin());
  KELString place = KELString(_file._path) + ":" + KELString::Format("%zu", line);
  if (withColumn)
    place += KELString::Format(":%zu", at - _lineStarts[line - 1] + 1);
  return place;
}

int KELCAfrComponentFileReader::LineOf(const pugi::xml_node &node) const {
  std::size_t at = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, node.offset_debug()));
  return static_cast<int>(std::upper_bound(_lineStarts.begin(), _lineStarts.end(), at) - _lineStarts.begin());
}

// The first message stays, and the false result lets every reading method return the call directly
// and so end the read.
bool KELCAfrComponentFileReader::Fail(const pugi::xml_node &node, const std::string &message) {
  if (_error.IsEmpty())
    _error = Place(node.offset_debug()) + ": " + KELString(message);
  return false;
}

void KELCAfrComponentFileReader::WarnOfConditionValue(const pugi::xml_node &node,
                                                      const KELCAfrElementTemplate &element) const {
  // A value other than "0" or "1" matters only where a variable or a switch is compared with it.
  // It is a warning, not an error, so the file still loads.
  if (!_warn || element.ifValue == "0" || element.ifValue == "1" ||
      (element.ifVariable.IsEmpty() && element.ifSwitch.IsEmpty()))
    return;
  // Variables and switches are only ever "0" or "1": such a condition never
  // holds, and the window would lack the element (a whole tree) unexplained.
  std::fprintf(stderr, "%s: the condition value \"%s\" is neither \"0\" nor \"1\": the element <%s> is never shown\n",
               Place(node.offset_debug(), true).ConvertToChar(), element.ifValue.ConvertToChar(), node.name());
}

// A missing attribute and an empty one are refused alike, and `out` is left unchanged then.
bool KELCAfrComponentFileReader::Required(const pugi::xml_node &node, const char *attribute, KELString &out) {
  pugi::xml_attribute found = node.attribute(attribute);
  if (!found || !*found.value())
    return Fail(node, std::string("element <") + node.name() + "> needs the attribute " + attribute);
  out = found.value();
  return true;
}

bool KELCAfrComponentFileReader::Read(const pugi::xml_document &document, KELString &error) {
  pugi::xml_node root = document.document_element();
  bool ok = true;
  // A document without a root element has no node to take a position from, so the document itself
  // stands in for it.
  if (!root || !Is(root, "CAfrComponents"))
    ok = Fail(root ? root : static_cast<const pugi::xml_node &>(document), "the root element must be <CAfrComponents>");
  // The loop ends at the first element that fails. Comments and other nodes that are not elements
  // are passed over, here and in the methods below.
  for (pugi::xml_node node = root.first_child(); ok && node; node = node.next_sibling()) {
    if (node.type() != pugi::node_element)
      continue;
    if (Is(node, "Class"))
      ok = ReadClass(node);
    else if (Is(node, "ViewTemplate"))
      ok = ReadViewTemplate(node);
    else
      ok = Fail(node, std::string("unexpected element <") + node.name() + "> in <CAfrComponents>");
  }
  if (!ok)
    error = _error;
  return ok;
}

bool KELCAfrComponentFileReader::ReadClass(const pugi::xml_node &node) {
  KELString name;
  if (!Required(node, "Name", name))
    return false;
  // Checked before the content is read, because `emplace` would otherwise keep the first
  // declaration and silently drop the second.
  if (_file._classes.count(name))
    return Fail(node, "class \"" + name.Str() + "\" is declared twice");
  pugi::xml_node element;
  // The children are only looked over here, to find the single root component; its content is read
  // after the shape of the class is known to be right.
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element)
      continue;
    if (!Is(child, "Component"))
      return Fail(child, std::string("unexpected element <") + child.name() + "> in <Class>");
    if (element)
      return Fail(child, "class \"" + name.Str() + "\" has more than one root component");
    element = child;
  }
  if (!element)
    return Fail(node, "class \"" + name.Str() + "\" has no <Component>");
  KELCAfrElementTemplate root;
  if (!ReadElement(element, root, 0))
    return false;
  // The class is stored only once its whole tree was read, so a failure inside it leaves no
  // partial class behind.
  _file._classes.emplace(name, std::move(root));
  return true;
}

// Reads one component and, by recursion, those inside it. The root has depth 0, so depth 200 is
// still read and 201 is refused.
bool KELCAfrComponentFileReader::ReadElement(const pugi::xml_node &node, KELCAfrElementTemplate &element, int depth) {
  if (depth > kMaxDepth)
    return Fail(node, "components are nested too deeply");
  // The line is kept so that the builder can name it in its own messages, long after the XML
  // document is gone.
  element.line = LineOf(node);
  if (!Required(node, "Class", element.componentClass))
    return false;
  // An attribute that is not written reads as an empty text, which the builder takes as not given.
  element.name = node.attribute("Name").value();
  element.modelClass = node.attribute("Model").value();
  element.ifVariable = node.attribute("IfVariable").value();
  element.ifSwitch = node.attribute("IfSwitch").value();
  // Without the attribute the template keeps its default value, and no warning is considered. An
  // empty value that is written does replace the default.
  if (pugi::xml_attribute value = node.attribute("IfValue")) {
    element.ifValue = value.value();
    WarnOfConditionValue(node, element);
  }
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element)
      continue;
    if (Is(child, "Property")) {
      element.properties.emplace_back();
      if (!ReadProperty(child, element.properties.back()))
        return false;
    } else if (Is(child, "Component")) {
      element.children.emplace_back();
      // The child is filled in place in the list. The reference stays valid because the recursion
      // adds only to the child's own lists.
      if (!ReadElement(child, element.children.back(), depth + 1))
        return false;
    } else {
      return Fail(child, std::string("unexpected element <") + child.name() + "> in <Component>");
    }
  }
  return true;
}

bool KELCAfrComponentFileReader::ReadProperty(const pugi::xml_node &node, KELCAfrPropertyTemplate &property) {
  property.line = LineOf(node);
  if (!Required(node, "Name", property.name))
    return false;
  pugi::xml_attribute value = node.attribute("Value");
  pugi::xml_attribute message = node.attribute("Msg");
  // Only presence is tested, so an empty Value is allowed. Both attributes may be written, and the
  // value is then passed along when the builder resolves the message.
  if (!value && !message)
    return Fail(node, "property \"" + property.name.Str() + "\" needs the attribute Value or Msg");
  property.value = KELUnicodeString(value.value());
  if (message) {
    std::string error;
    // Parsing the reference now reports a malformed one with its line when the file is read,
    // rather than when a component is made.
    std::optional<KELCAfrMessageReference> reference = KELCAfrMessageReference::Parse(message.value(), error);
    if (!reference)
      return Fail(node, "property \"" + property.name.Str() + "\": " + error);
    property.message = *reference;
  }
  std::string target = node.attribute("Target").value();
  if (!target.empty() && target != "Component" && target != "Model")
    return Fail(node, "property \"" + property.name.Str() + "\" has the unknown target \"" + target + "\"");
  // No target and "Model" mean the same here; the builder still sets such a property on the
  // component when there is no model.
  property.onComponent = target == "Component";
  return true;
}

bool KELCAfrComponentFileReader::ReadViewTemplate(const pugi::xml_node &node) {
  // A view template shows a model class, or a component class for the
  // components that have no model.
  KELString model = node.attribute("Model").value();
  // Model wins when both attributes are written.
  if (model.IsEmpty())
    model = node.attribute("Component").value();
  if (model.IsEmpty())
    return Fail(node, "element <ViewTemplate> needs the attribute Model or Component");
  KELString representation = node.attribute("Representation").value();
  if (representation.IsEmpty())
    representation = "Undef";
  KELCAfrWidgetTemplate root;
  bool haveRoot = false;
  std::vector<KELCAfrViewTemplate::EventRoute> events;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element)
      continue;
    if (Is(child, "Widget")) {
      if (haveRoot)
        return Fail(child, "a view template has one root <Widget>");
      if (!ReadWidget(child, root, 0))
        return false;
      haveRoot = true;
    } else if (Is(child, "On")) {
      KELCAfrViewTemplate::EventRoute route;
      // The event and the handler are needed, while the widget name may be missing and is then
      // kept empty.
      if (!Required(child, "Event", route.eventId) || !Required(child, "Handler", route.handlerName))
        return false;
      route.widgetName = child.attribute("Widget").value();
      events.push_back(route);
    } else {
      return Fail(child, std::string("unexpected element <") + child.name() + "> in <ViewTemplate>");
    }
  }
  if (!haveRoot)
    return Fail(node, "the view template of \"" + model.Str() + "\" has no <Widget>");
  // The template is added only after all of its content was accepted, and the list keeps the order
  // of the file.
  _file._views.push_back(
      std::make_shared<KELCAfrViewTemplate>(model, representation, std::move(root), std::move(events)));
  return true;
}

bool KELCAfrComponentFileReader::ReadWidget(const pugi::xml_node &node, KELCAfrWidgetTemplate &widget, int depth) {
  if (depth > kMaxDepth)
    return Fail(node, "widgets are nested too deeply");
  // A missing or empty class leaves the default of the widget template in place.
  if (pugi::xml_attribute widgetClass = node.attribute("Class"); widgetClass && *widgetClass.value())
    widget.widgetClass = widgetClass.value();
  widget.name = node.attribute("Name").value();
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element)
      continue;
    if (Is(child, "Set")) {
      KELString property;
      if (!Required(child, "Property", property))
        return false;
      // A missing Value is not an error: the property is recorded with an empty text.
      widget.properties.emplace_back(property, KELUnicodeString(child.attribute("Value").value()));
    } else if (Is(child, "Bind")) {
      KELCAfrWidgetTemplate::Binding binding;
      if (!Required(child, "Property", binding.widgetProperty) || !Required(child, "Source", binding.modelProperty))
        return false;
      widget.bindings.push_back(binding);
    } else if (Is(child, "Widget")) {
      widget.children.emplace_back();
      // Nested widgets follow the same depth limit as components, counted from 0 at the root
      // widget of each view template.
      if (!ReadWidget(child, widget.children.back(), depth + 1))
        return false;
    } else {
      return Fail(child, std::string("unexpected element <") + child.name() + "> in <Widget>");
    }
  }
  return true;
}
