//===- KELCAfrComponentControllerArg.h - One event for a controller -*- C++ -*-===//
#pragma once

#include "KELSYPValue.h"
#include "KELSmartPtr.h"
#include "KELString.h"

#include <vector>

class KELICAfrComponent;

/// What a component controller receives for one event: the property id
/// (for a form item, the field that changed), the ids of the items concerned
/// (tree node names, field names), the value (a boxed value for form item
/// fields, a text otherwise), the component that reported it, the event id
/// and the selected elements (model nodes) of a list.
class KELCAfrComponentControllerArg {
public:
  KELCAfrComponentControllerArg(KELICAfrComponent *component, KELString eventId);

  const KELString &GetPropertyID() const { return _propertyId; }
  void SetPropertyID(const KELString &id) { _propertyId = id; }
  const KELListValKELString &GetItemsId() const { return _itemIds; }
  void SetItemsId(const KELListValKELString &ids) { _itemIds = ids; }
  const KELSYPValue &GetValue() const { return _value; }
  void SetValue(const KELSYPValue &value) { _value = value; }
  /// The component, without an added reference.
  KELICAfrComponent *GetComponent() const { return _component.Get(); }
  const KELString &GetEventID() const { return _eventId; }
  const std::vector<KELSmartPtr<KELBaseUnknown>> &GetSelectedElements() const { return _selected; }
  void SetSelectedElements(std::vector<KELSmartPtr<KELBaseUnknown>> selected) { _selected = std::move(selected); }

private:
  KELString _propertyId;
  KELListValKELString _itemIds;
  KELSYPValue _value;
  KELSmartPtr<KELICAfrComponent> _component;
  KELString _eventId;
  std::vector<KELSmartPtr<KELBaseUnknown>> _selected;
};
