//===- KELCommand.cpp - An object that publishes and subscribes -----------===//
#include "KELCommand.h"

#include "KELNotification.h"

#include <algorithm>
#include <deque>

// Links commands into a father tree, lets them publish and subscribe to events, and queues them
// for later release. Dispatch runs through the command's own callback manager, while AddCallback
// registers with a publisher's manager and remembers it, so that RemoveCallbacks can end the
// subscriptions from the subscriber's side. Father and child pointers carry no reference, so
// SetFather and the destructor keep both ends in step.
KEL_IMPLEMENT_CLASS(KELCommand, KELBaseUnknown, "System")

namespace {
std::deque<KELCommand *> &DelayedQueue() {
  // The queue is allocated once and never deleted, so it stays usable while static objects are
  // destroyed at exit.
  static std::deque<KELCommand *> *queue = new std::deque<KELCommand *>();
  return *queue;
}
} // namespace

KELCommand::KELCommand(KELCommand *father, const KELString &name) : _name(name) { SetFather(father); }

KELCommand::~KELCommand() {
  RemoveCallbacks();
  // The children's links are cleared directly because SetFather would erase from the very list
  // this loop walks.
  for (KELCommand *child : _children)
    child->_father = nullptr;
  _children.clear();
  SetFather(nullptr);
}

void KELCommand::SetFather(KELCommand *father) {
  if (father == _father || father == this)
    return;
  if (_father)
    std::erase(_father->_children, this);
  _father = father;
  if (_father)
    _father->_children.push_back(this);
}

KELCallbackManager *KELCommand::GetCallbackManager() {
  if (!_callbackManager)
    _callbackManager = KELSmartPtr<KELCallbackManager>::Adopt(new KELCallbackManager());
  return _callbackManager.Get();
}

int KELCommand::DispatchCallbacks(const KELString &eventName, KELNotification *notification) {
  // A callback may drop the last reference to this command while later ones
  // still receive it as sender; a command already being destroyed (no
  // reference left) must not be revived.
  KELSmartPtr<KELCommand> keepAlive = GetRefCount() > 0 ? KELSmartPtr<KELCommand>(this) : KELSmartPtr<KELCommand>();
  KELCallbackManager *manager = GetCallbackManager();
  return manager ? manager->DispatchCallbacks(eventName, notification, this) : 0;
}

KELCallbackManager::CallbackId KELCommand::AddCallback(KELCommand *publisher, const KELString &eventName,
                                                       KELCallbackManager::Callback callback) {
  return publisher ? AddCallback(publisher->GetCallbackManager(), eventName, std::move(callback)) : 0;
}

KELCallbackManager::CallbackId KELCommand::AddCallback(KELCallbackManager *manager, const KELString &eventName,
                                                       KELCallbackManager::Callback callback) {
  // Refusing here keeps a command that waits in the queue from regaining subscriptions that its
  // destruction request has just removed.
  if (!manager || _destructionRequested)
    return 0;
  KELCallbackManager::CallbackId id = manager->AddCallback(this, eventName, std::move(callback));
  // One held reference per manager is enough, since RemoveSubscriberCallbacks drops all of this
  // command's entries at once; it also keeps the manager valid after its publisher has gone.
  if (id && std::find(_subscribedManagers.begin(), _subscribedManagers.end(), manager) == _subscribedManagers.end())
    _subscribedManagers.emplace_back(manager);
  return id;
}

void KELCommand::RemoveCallbacks() {
  // Swapped out first: a removal may release a manager whose last holder we are.
  std::vector<KELSmartPtr<KELCallbackManager>> managers;
  managers.swap(_subscribedManagers);
  for (auto &manager : managers)
    manager->RemoveSubscriberCallbacks(this);
}

HRESULT KELCommand::RequestDelayedDestruction() {
  // A repeated request takes no reference, so the queue releases the command once and the caller
  // keeps the reference it came with.
  if (_destructionRequested)
    return S_FALSE;
  _destructionRequested = true;
  RemoveCallbacks();
  DelayedQueue().push_back(this);
  return S_OK;
}

int KELCommand::ProcessDelayedDestructions() {
  std::deque<KELCommand *> &queue = DelayedQueue();
  int dropped = 0;
  while (!queue.empty()) {
    KELCommand *command = queue.front();
    // The entry leaves the queue before its release, because a destructor may queue more commands.
    // If releasing A queues B, the loop finds B next and the call returns 2.
    queue.pop_front();
    command->Release();
    ++dropped;
  }
  return dropped;
}

int KELCommand::CountPendingDestructions() { return static_cast<int>(DelayedQueue().size()); }
