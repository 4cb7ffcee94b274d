//===- KELSYPEventArgs.h - Arguments of an event handler --------*- C++ -*-===//
#pragma once

#include "KELSYPValue.h"
#include "KELString.h"

/// What an event handler of a model node receives: the object that sent the
/// event (a component, a widget or a node; may be null), the event's name,
/// the ids of the items it concerns and its value.
class KELSYPEventArgs {
public:
  KELSYPEventArgs() = default;
  KELSYPEventArgs(KELBaseUnknown *sender, KELString eventName, KELSYPValue value = {})
      : _sender(sender), _eventName(std::move(eventName)), _value(std::move(value)) {}

  KELBaseUnknown *GetSender() const { return _sender.Get(); }
  const KELString &GetEventName() const { return _eventName; }
  const KELSYPValue &GetValue() const { return _value; }
  const KELListValKELString &GetItemIds() const { return _itemIds; }
  void SetItemIds(KELListValKELString ids) { _itemIds = std::move(ids); }

private:
  KELSmartPtr<KELBaseUnknown> _sender;
  KELString _eventName;
  KELSYPValue _value;
  KELListValKELString _itemIds;
};
