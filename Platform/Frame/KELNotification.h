//===- KELNotification.h - A notice sent to subscribers ---------*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELSmartPtr.h"
#include "KELString.h"

class KELObjectModel;

/// A notice that a callback manager hands to its subscribers together with
/// the sender. Notification classes are known by name: a library registers
/// each of its events once (RegisterClass), after which the object model
/// makes notices of that class by name and IsA/IsAKindOf answer for it, the
/// way they do for compiled classes.
class KELNotification : public virtual KELBaseUnknown {
  KEL_DECLARE_CLASS(KELNotification)
public:
  KELNotification();

  /// Registers a notification class called `className` whose parent is
  /// `parentName` (a class registered before, or "KELNotification"), with
  /// the object model's factory under the same name. Registering a known
  /// name again keeps the first registration. E_INVALIDARG for an empty
  /// name or an unknown parent.
  static HRESULT RegisterClass(KELObjectModel &model, const KELString &className,
                               const KELString &parentName = "KELNotification", const char *framework = "System");

  /// The run-time class registered under `className`, or null.
  static const KELMetaObject *FindClass(std::string_view className);

  /// A new notice of the registered class `className`, or null when no
  /// notification class has that name.
  static KELSmartPtr<KELNotification> Create(std::string_view className);

protected:
  /// A notice whose run-time class is `meta` (a registered class).
  explicit KELNotification(const KELMetaObject *meta);
  ~KELNotification() override = default;

private:
  const KELMetaObject *_meta;
};
