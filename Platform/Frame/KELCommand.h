//===- KELCommand.h - An object that publishes and subscribes ---*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELCallbackManager.h"
#include "KELSmartPtr.h"
#include "KELString.h"

#include <vector>

/// A command of the application frame: a named object with a father (the
/// command it belongs to), events it publishes through its callback manager
/// and subscriptions it holds on other commands.
///
/// Father links do not own: a father forgets a child that goes, and the
/// children of a father that goes lose their father. A command removes its
/// own subscriptions when it is destroyed, so a publisher never calls a
/// command that is gone.
///
/// Delayed destruction: RequestDelayedDestruction() hands the caller's
/// reference to the frame's queue and takes the command out of every
/// subscription at once; ProcessDelayedDestructions() (the application's
/// idle step) drops those references. A command that someone still holds
/// lives on until the last holder releases it.
class KELCommand : public virtual KELBaseUnknown {
  KEL_DECLARE_CLASS(KELCommand)
public:
  explicit KELCommand(KELCommand *father = nullptr, const KELString &name = KELString());

  const KELString &GetName() const { return _name; }
  void SetName(const KELString &name) { _name = name; }

  /// Makes `father` this command's father (null: none).
  void SetFather(KELCommand *father);
  KELCommand *GetFather() const { return _father; }
  const std::vector<KELCommand *> &GetChildren() const { return _children; }

  /// The publisher side: the callback manager of this command, made at first use.
  virtual KELCallbackManager *GetCallbackManager();

  /// Dispatches `eventName` to the subscribers of this command, with this
  /// command as sender; returns how many callbacks ran.
  int DispatchCallbacks(const KELString &eventName, KELNotification *notification = nullptr);

  /// The subscriber side: subscribes `callback` to `eventName` of
  /// `publisher`. The subscription ends with RemoveCallbacks, with a delayed
  /// destruction request, or when this command is destroyed; a command whose
  /// destruction was requested subscribes to nothing more (the result is 0).
  KELCallbackManager::CallbackId AddCallback(KELCommand *publisher, const KELString &eventName,
                                             KELCallbackManager::Callback callback);
  /// The same on a callback manager that is not a command's.
  KELCallbackManager::CallbackId AddCallback(KELCallbackManager *manager, const KELString &eventName,
                                             KELCallbackManager::Callback callback);
  /// Removes every subscription this command holds.
  void RemoveCallbacks();

  /// Gives the caller's reference to the delayed-destruction queue; a
  /// second request for the same command is ignored (S_FALSE).
  HRESULT RequestDelayedDestruction();
  bool IsDestructionRequested() const { return _destructionRequested; }

  /// Releases the queued references; returns how many were dropped. Commands
  /// queued while this runs are dropped by the same call.
  static int ProcessDelayedDestructions();
  /// Number of commands waiting in the queue.
  static int CountPendingDestructions();

protected:
  ~KELCommand() override;

private:
  KELString _name;
  KELCommand *_father = nullptr;
  std::vector<KELCommand *> _children;
  KELSmartPtr<KELCallbackManager> _callbackManager;
  std::vector<KELSmartPtr<KELCallbackManager>> _subscribedManagers;
  bool _destructionRequested = false;
};
