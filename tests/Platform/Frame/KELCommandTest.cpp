//===- KELCommandTest.cpp - Commands, callbacks and notices ---------------===//
#include "KELCommand.h"
#include "KELCallbackManager.h"
#include "KELNotification.h"
#include "KELObjectModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
/// A command that counts its own destruction.
class KELTestCommand : public KELCommand {
public:
  // The counter may be null when a test does not care. Otherwise it must outlive the command,
  // since the destructor writes to it.
  KELTestCommand(KELCommand *father, const KELString &name, int *destroyed)
      : KELCommand(father, name), _destroyed(destroyed) {}

protected:
  // Being protected, the destructor keeps tests from deleting a command or placing one on the
  // stack, so its life ends through Release.
  ~KELTestCommand() override {
    if (_destroyed)
      ++*_destroyed;
  }

private:
  int *_destroyed;
};

// Adopt takes over the reference that new created without adding another, so dropping the returned
// pointer destroys the command unless someone else holds it.
KELSmartPtr<KELTestCommand> MakeCommand(const char *name, int *destroyed = nullptr, KELCommand *father = nullptr) {
  return KELSmartPtr<KELTestCommand>::Adopt(new KELTestCommand(father, name, destroyed));
}

class KELCommandTest : public ::testing::Test {
protected:
  // The queue of pending destructions is static and thus shared by the tests. Emptying it keeps
  // one test's leftovers out of the exact counts another expects.
  void TearDown() override { KELCommand::ProcessDelayedDestructions(); }
};

TEST_F(KELCommandTest, NoticesReachSubscribersInOrderWithSenderAndNotice) {
  KELObjectModel &model = KELObjectModel::Get();
  // SUCCEEDED also accepts S_FALSE, the result for a name already registered, so running this test
  // again in one process still passes.
  ASSERT_TRUE(SUCCEEDED(KELNotification::RegisterClass(model, "KELTestCommandOpenedEvt")));
  auto publisher = MakeCommand("Publisher");
  auto first = MakeCommand("First");
  auto second = MakeCommand("Second");
  std::vector<std::string> heard;
  // The inner lambda copies who because this parameter is gone by the time a callback runs. The
  // vector and the publisher outlive the dispatch and are taken by reference.
  auto record = [&](const char *who) {
    return [&heard, who, &publisher](KELBaseUnknown *sender, KELNotification *notice) {
      EXPECT_EQ(sender, publisher.Get());
      // A fatal assertion returns from the callback only, not from the test, so a failed one shows
      // up again as a missing entry in heard.
      ASSERT_NE(notice, nullptr);
      EXPECT_TRUE(notice->IsA("KELTestCommandOpenedEvt"));
      heard.push_back(who);
    };
  };
  first->AddCallback(publisher.Get(), "Opened", record("first"));
  second->AddCallback(publisher.Get(), "Opened", record("second"));
  second->AddCallback(publisher.Get(), "Closed", record("wrong event"));

  KELSmartPtr<KELNotification> notice = KELNotification::Create("KELTestCommandOpenedEvt");
  // The result counts the callbacks that ran. The one for "Closed" is neither called nor counted.
  EXPECT_EQ(publisher->DispatchCallbacks("Opened", notice.Get()), 2);
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
}

TEST_F(KELCommandTest, RemovalStopsNoticesForThatSubscriberOnly) {
  auto publisher = MakeCommand("Publisher");
  auto kept = MakeCommand("Kept");
  auto removed = MakeCommand("Removed");
  int keptHeard = 0, removedHeard = 0;
  kept->AddCallback(publisher.Get(), "Changed", [&](KELBaseUnknown *, KELNotification *) { ++keptHeard; });
  removed->AddCallback(publisher.Get(), "Changed", [&](KELBaseUnknown *, KELNotification *) { ++removedHeard; });
  removed->AddCallback(publisher.Get(), "Other", [&](KELBaseUnknown *, KELNotification *) { ++removedHeard; });

  // Without arguments the removal covers every event this subscriber listens to, here both
  // "Changed" and "Other", and leaves the other subscriber's entry alone.
  removed->RemoveCallbacks();
  publisher->DispatchCallbacks("Changed");
  publisher->DispatchCallbacks("Other");
  EXPECT_EQ(keptHeard, 1);
  EXPECT_EQ(removedHeard, 0);
  EXPECT_EQ(publisher->GetCallbackManager()->CountCallbacks("Other"), 0);
}

TEST_F(KELCommandTest, ASubscriberRemovedDuringDispatchIsNotCalledAgain) {
  auto publisher = MakeCommand("Publisher");
  auto remover = MakeCommand("Remover");
  auto victim = MakeCommand("Victim");
  auto self = MakeCommand("Self");
  int victimHeard = 0, selfHeard = 0;
  // The remover runs first and takes the victim out of the running dispatch.
  remover->AddCallback(publisher.Get(), "Tick",
                       [&](KELBaseUnknown *, KELNotification *) { victim->RemoveCallbacks(); });
  // The victim is subscribed before the dispatch starts, so skipping it means the running dispatch
  // must notice removals made after its start.
  victim->AddCallback(publisher.Get(), "Tick", [&](KELBaseUnknown *, KELNotification *) { ++victimHeard; });
  // One subscriber removes itself from inside its own callback.
  self->AddCallback(publisher.Get(), "Tick", [&](KELBaseUnknown *, KELNotification *) {
    ++selfHeard;
    // This removes the very callback that is running. It still counts as called, but the next
    // dispatch does not reach it.
    self->RemoveCallbacks();
  });

  // Of three subscribers the remover and self run while the victim is skipped, giving 2. The
  // second dispatch finds only the remover, which is also the one callback left at the end.
  EXPECT_EQ(publisher->DispatchCallbacks("Tick"), 2);
  publisher->DispatchCallbacks("Tick");
  EXPECT_EQ(victimHeard, 0);
  EXPECT_EQ(selfHeard, 1);
  EXPECT_EQ(publisher->GetCallbackManager()->CountCallbacks("Tick"), 1);
}

TEST_F(KELCommandTest, ASubscriberDestroyedDuringDispatchIsNotCalled) {
  auto publisher = MakeCommand("Publisher");
  int destroyed = 0, laterHeard = 0;
  // A raw pointer is used because the killer's callback gives up the only reference. A smart
  // pointer here would release it a second time.
  KELTestCommand *doomed = new KELTestCommand(nullptr, "Doomed", &destroyed);
  auto killer = MakeCommand("Killer");
  killer->AddCallback(publisher.Get(), "Tick", [&](KELBaseUnknown *, KELNotification *) { doomed->Release(); });
  doomed->AddCallback(publisher.Get(), "Tick", [&](KELBaseUnknown *, KELNotification *) { ++laterHeard; });

  // Only the killer is counted. The doomed command is destroyed in mid-dispatch, and its callback
  // must be skipped because its owner no longer exists.
  EXPECT_EQ(publisher->DispatchCallbacks("Tick"), 1);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(laterHeard, 0);
}

TEST_F(KELCommandTest, APublisherReleasedByACallbackLastsUntilTheDispatchEnds) {
  int destroyed = 0;
  // The closer's callback releases this sole reference, so the test holds no smart pointer to it.
  KELTestCommand *publisher = new KELTestCommand(nullptr, "Window", &destroyed);
  auto closer = MakeCommand("Closer");
  auto listener = MakeCommand("Listener");
  std::vector<std::string> senders;
  closer->AddCallback(publisher, "Closed", [&](KELBaseUnknown *, KELNotification *) { publisher->Release(); });
  // This runs after the closer has released the publisher. Reading the sender's name works only if
  // the dispatch itself keeps the publisher alive until the last callback returns.
  listener->AddCallback(publisher, "Closed", [&](KELBaseUnknown *sender, KELNotification *) {
    senders.push_back(dynamic_cast<KELCommand *>(sender)->GetName().Str());
  });
  EXPECT_EQ(publisher->DispatchCallbacks("Closed"), 2);
  EXPECT_EQ(senders, std::vector<std::string>{"Window"});
  EXPECT_EQ(destroyed, 1);
}

TEST_F(KELCommandTest, APublisherMayAnnounceItsOwnEndFromItsDestructor) {
  int heard = 0;
  struct KELClosingCommand : KELCommand {
    // The last reference is already gone when this dispatch starts, so whatever keeps a publisher
    // alive during a dispatch must not destroy it a second time here.
    ~KELClosingCommand() override { DispatchCallbacks("Closed"); }
  };
  // The listener is declared outside the inner scope so that it is still subscribed when the
  // closing command is destroyed at the scope's end.
  auto listener = MakeCommand("Listener");
  {
    auto closing = KELSmartPtr<KELClosingCommand>::Adopt(new KELClosingCommand());
    listener->AddCallback(closing.Get(), "Closed", [&](KELBaseUnknown *, KELNotification *) { ++heard; });
  }
  EXPECT_EQ(heard, 1);
}

TEST_F(KELCommandTest, ACallbackAddedDuringDispatchWaitsForTheNextOne) {
  auto publisher = MakeCommand("Publisher");
  auto late = MakeCommand("Late");
  auto adder = MakeCommand("Adder");
  int lateHeard = 0;
  bool added = false;
  adder->AddCallback(publisher.Get(), "Tick", [&](KELBaseUnknown *, KELNotification *) {
    // The flag limits this to one subscription. Without it the second dispatch would add another
    // callback for the same subscriber.
    if (!added)
      late->AddCallback(publisher.Get(), "Tick", [&](KELBaseUnknown *, KELNotification *) { ++lateHeard; });
    added = true;
  });
  // The new callback joins the list while this dispatch runs but is not part of it, so the count
  // is 0 now and 1 after the second dispatch.
  publisher->DispatchCallbacks("Tick");
  EXPECT_EQ(lateHeard, 0);
  publisher->DispatchCallbacks("Tick");
  EXPECT_EQ(lateHeard, 1);
}

TEST_F(KELCommandTest, ADestroyedSubscriberLeavesNoCallbackBehind) {
  auto publisher = MakeCommand("Publisher");
  int destroyed = 0;
  {
    auto subscriber = MakeCommand("Subscriber", &destroyed);
    // The callback fails the test if it is ever called, though the count of 0 below should already
    // show that the subscription went with its owner.
    subscriber->AddCallback(publisher.Get(), "Tick", [](KELBaseUnknown *, KELNotification *) { FAIL(); });
  }
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(publisher->DispatchCallbacks("Tick"), 0);
}

TEST_F(KELCommandTest, ASubscriptionOutlivesThePublishersOwnReference) {
  auto subscriber = MakeCommand("Subscriber");
  int heard = 0;
  KELSmartPtr<KELCallbackManager> manager;
  {
    auto publisher = MakeCommand("Publisher");
    // Holding the manager separately keeps the subscriptions usable after the publisher is
    // destroyed at the end of this scope.
    manager = publisher->GetCallbackManager();
    subscriber->AddCallback(manager.Get(), "Tick", [&](KELBaseUnknown *, KELNotification *) { ++heard; });
  }
  // The publisher is gone, so the manager is called directly and has no sender to pass. The
  // callback ignores both of its arguments.
  EXPECT_EQ(manager->DispatchCallbacks("Tick", nullptr, nullptr), 1);
  EXPECT_EQ(heard, 1);
}

TEST_F(KELCommandTest, DelayedDestructionWaitsForTheLastHolder) {
  int destroyed = 0;
  auto publisher = MakeCommand("Publisher");
  KELTestCommand *command = new KELTestCommand(nullptr, "Dialog", &destroyed);
  int heard = 0;
  command->AddCallback(publisher.Get(), "Tick", [&](KELBaseUnknown *, KELNotification *) { ++heard; });
  // Unlike Adopt, this constructor adds a reference, so the command now has two: the one from new,
  // which the queue will give up, and this one.
  KELSmartPtr<KELTestCommand> stillHeld(command);

  EXPECT_EQ(command->RequestDelayedDestruction(), S_OK);
  // The repeated request returns S_FALSE and does not queue the command again, so the pending
  // count stays at 1 and the first reference is released only once.
  EXPECT_EQ(command->RequestDelayedDestruction(), S_FALSE);
  EXPECT_EQ(KELCommand::CountPendingDestructions(), 1);
  // The callbacks are dropped at the request, not at the destruction, so the command is silent
  // even while it still exists.
  publisher->DispatchCallbacks("Tick");
  EXPECT_EQ(heard, 0) << "a command asked to go hears nothing more";
  EXPECT_EQ(destroyed, 0) << "nothing goes before the queue is processed";

  // The result counts the queue entries processed, not the objects destroyed: it is 1 although the
  // remaining holder keeps the command alive.
  EXPECT_EQ(KELCommand::ProcessDelayedDestructions(), 1);
  EXPECT_EQ(destroyed, 0) << "still referenced";
  EXPECT_TRUE(stillHeld->IsDestructionRequested());
  EXPECT_EQ(stillHeld->GetName(), "Dialog");
  stillHeld.Reset();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(KELCommand::ProcessDelayedDestructions(), 0);
}

TEST_F(KELCommandTest, DelayedDestructionRequestedFromItsOwnCallback) {
  int destroyed = 0;
  auto publisher = MakeCommand("Publisher");
  KELTestCommand *command = new KELTestCommand(nullptr, "OneShot", &destroyed);
  int heard = 0;
  command->AddCallback(publisher.Get(), "Tick", [&](KELBaseUnknown *, KELNotification *) {
    ++heard;
    // Releasing is left to the queue, so the command survives its own callback. The subscription
    // ends at once, which is why the second dispatch does not raise heard above 1.
    command->RequestDelayedDestruction();
  });
  publisher->DispatchCallbacks("Tick");
  publisher->DispatchCallbacks("Tick");
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(destroyed, 0);
  KELCommand::ProcessDelayedDestructions();
  EXPECT_EQ(destroyed, 1);
}

TEST_F(KELCommandTest, FatherLinksFollowTheCommandsThatGo) {
  auto father = MakeCommand("Father");
  auto child = MakeCommand("Child", nullptr, father.Get());
  auto other = MakeCommand("Other");
  ASSERT_EQ(child->GetFather(), father.Get());
  EXPECT_EQ(father->GetChildren(), std::vector<KELCommand *>{child.Get()});

  // Changing the father updates both sides: the old father's list loses the child in the same
  // call.
  child->SetFather(other.Get());
  EXPECT_TRUE(father->GetChildren().empty());
  // The child's link does not keep its father alive. Dropping the only reference destroys the
  // father, which clears the link instead of leaving it dangling.
  other.Reset();
  EXPECT_EQ(child->GetFather(), nullptr) << "a child loses the father that goes";

  // The reverse holds too: the father's list holds no reference, so resetting the smart pointer
  // destroys the child and takes it off the list.
  auto orphan = MakeCommand("Orphan", nullptr, father.Get());
  orphan.Reset();
  EXPECT_TRUE(father->GetChildren().empty()) << "a father forgets the child that goes";
}

TEST(KELNotificationTest, ClassesRegisteredByNameKnowTheirParents) {
  KELObjectModel &model = KELObjectModel::Get();
  // A parent has to be registered before the classes that name it. The attempt with an unknown
  // parent further down is refused.
  ASSERT_EQ(KELNotification::RegisterClass(model, "KELTestBaseEvt"), S_OK);
  ASSERT_EQ(KELNotification::RegisterClass(model, "KELTestDerivedEvt", "KELTestBaseEvt", "Test"), S_OK);
  // Repeating a name is harmless and leaves the first registration in force: the framework stays
  // "Test" although this call gives none.
  EXPECT_EQ(KELNotification::RegisterClass(model, "KELTestDerivedEvt", "KELTestBaseEvt"), S_FALSE);
  EXPECT_EQ(KELNotification::RegisterClass(model, "KELTestOrphanEvt", "KELNoSuchEvt"), E_INVALIDARG);
  EXPECT_EQ(KELNotification::RegisterClass(model, ""), E_INVALIDARG);

  KELSmartPtr<KELNotification> derived = KELNotification::Create("KELTestDerivedEvt");
  ASSERT_TRUE(derived);
  EXPECT_STREQ(derived->GetClassName(), "KELTestDerivedEvt");
  EXPECT_STREQ(derived->GetMetaObject()->GetFramework(), "Test");
  // IsAKindOf follows the chain of parents up to KELNotification, while IsA matches the exact
  // class only.
  EXPECT_TRUE(derived->IsAKindOf("KELTestBaseEvt"));
  EXPECT_TRUE(derived->IsAKindOf("KELNotification"));
  EXPECT_FALSE(derived->IsA("KELTestBaseEvt"));
  // A refused registration leaves no class behind, so creating a notice by that name gives null.
  EXPECT_FALSE(KELNotification::Create("KELTestOrphanEvt"));
  EXPECT_FALSE(KELNotification::Create("KELCommand")) << "only notification classes are made as notices";
}
} // namespace
