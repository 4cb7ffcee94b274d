//===- KELWeakRefTest.cpp - Weak references and weakly held handlers ------===//
#include "KELWeakRef.h"
#include "KELObjectModel.h"
#include "KELSYPEventHandler.h"
#include "KELSYPMetaClassBuilder.h"

#include <gtest/gtest.h>

namespace {
// Checks that weak references and the event handlers built on them follow an object without
// keeping it alive. The tests end an object's life by dropping its last strong reference, then ask
// the references or the handler what they still reach.
class Clickable : public KELSYPObject {
  KEL_DECLARE_CLASS(Clickable)
public:
  int clicks = 0;
  KELString lastEvent;
};
KEL_IMPLEMENT_CLASS(Clickable, KELSYPObject, "Test")

void RegisterClickable() {
  KELSYPMetaClassBuilder::Register(KELObjectModel::Get(), "Clickable", "", [](KELSYPMetaClass &meta) {
    meta.AddTypedEventHandler<Clickable>("ClickCB", [](Clickable &self, KELSYPEventArgs &args) {
      ++self.clicks;
      self.lastEvent = args.GetEventName();
    });
  });
}

TEST(KELWeakRef, FollowsTheObjectUntilItGoes) {
  auto *object = new Clickable();
  KELWeakRef<Clickable> weak(object);
  KELWeakRef<Clickable> copy = weak;
  {
    KELSmartPtr<Clickable> locked = weak.Lock();
    ASSERT_EQ(locked.Get(), object);
    // One reference from creation and one from the lock; the lock's is given back at the end of
    // this block.
    EXPECT_EQ(object->GetRefCount(), 2u) << "a lock holds a strong reference while it lives";
  }
  EXPECT_EQ(object->GetRefCount(), 1u) << "weak references add no strong count";
  // Drops the last strong reference, so the plain pointer must not be used after this.
  object->Release();
  EXPECT_TRUE(weak.IsExpired());
  EXPECT_FALSE(copy.Lock()) << "every copy sees the object gone";
}

// Moved, assigned and swapped references each lock the object they follow,
// and none of them does once it is gone.
TEST(KELWeakRef, MovedAndAssignedReferencesFollowTheirOwnObject) {
  auto *first = new Clickable();
  auto second = KELSmartPtr<Clickable>::Adopt(new Clickable());
  KELWeakRef<Clickable> weak(first);
  KELWeakRef<Clickable> moved = std::move(weak);
  EXPECT_TRUE(weak.IsEmpty());
  EXPECT_FALSE(weak.Lock());
  EXPECT_EQ(moved.Lock().Get(), first);
  KELWeakRef<Clickable> other(second.Get());
  other = moved;
  EXPECT_EQ(other.Lock().Get(), first);
  // Moved now follows the second object, while other, assigned from it earlier, must stay with the
  // first.
  moved = KELWeakRef<Clickable>(second.Get());
  EXPECT_EQ(moved.Lock().Get(), second.Get());
  EXPECT_EQ(other.Lock().Get(), first);
  first->Release();
  EXPECT_FALSE(other.Lock());
  EXPECT_EQ(moved.Lock().Get(), second.Get());
}

TEST(KELWeakRef, OfAnObjectThatCannotBeHeldWeaklyIsEmpty) {
  // Derives straight from KELBaseUnknown and not from KELSYPObject, so the reference ends up empty
  // rather than expired.
  class Plain : public KELBaseUnknown {};
  auto *plain = new Plain();
  KELWeakRef<KELBaseUnknown> weak(plain);
  EXPECT_TRUE(weak.IsEmpty());
  EXPECT_FALSE(weak.Lock());
  plain->Release();
}

TEST(KELSYPEventHandler, CallsTheHandlerOnlyWhileTheTargetLives) {
  RegisterClickable();
  auto target = KELSmartPtr<Clickable>::Adopt(new Clickable());
  KELSYPEventHandler handler(target.Get(), "ClickCB");
  KELSYPEventArgs args(nullptr, "Clicked");
  EXPECT_EQ(handler.Invoke(args), S_OK);
  EXPECT_EQ(target->clicks, 1);
  EXPECT_EQ(target->lastEvent, "Clicked");

  KELSYPEventHandler unknown(target.Get(), "NoSuchCB");
  // With a live target, an unknown handler name is a failure.
  EXPECT_EQ(unknown.Invoke(args), E_FAIL);

  target.Reset();
  EXPECT_FALSE(handler.IsTargetAlive());
  // S_FALSE is a success code, so a caller that tests only for failure passes over a gone target
  // without an error.
  EXPECT_EQ(handler.Invoke(args), S_FALSE) << "a gone target is skipped, not called";
}
} // namespace
