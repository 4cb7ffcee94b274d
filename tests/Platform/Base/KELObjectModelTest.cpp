//===- KELObjectModelTest.cpp - Factories, adapters and type queries ------===//
#include "KELObjectModel.h"

#include <gtest/gtest.h>

namespace {
// Exercises the process-wide object model with a small family of test classes: creation by name,
// type queries, and interface queries answered by a class itself or by a registered adapter. This
// interface is what the queries ask for; KELTestDog implements it directly, while cats and kittens
// get it only through adapters. Registrations go into the one shared model and are not taken back
// here, so what a test registers is still there for the tests that run after it.
class KELITestGreeter : public virtual KELBaseUnknown {
public:
  static constexpr const char *InterfaceName = "KELITestGreeter";
  virtual const char *Greet() const = 0;
};

// Raised and lowered by KELTestAnimal's constructor and destructor, so it counts objects of the
// derived classes too, but not adapted greeters.
int liveObjects = 0;

class KELTestAnimal : public virtual KELBaseUnknown {
  KEL_DECLARE_CLASS(KELTestAnimal)
public:
  KELTestAnimal() { ++liveObjects; }
  ~KELTestAnimal() override { --liveObjects; }
};
KEL_IMPLEMENT_CLASS(KELTestAnimal, KELBaseUnknown, "Test")

class KELTestDog : public KELTestAnimal, public KELITestGreeter {
  KEL_DECLARE_CLASS(KELTestDog)
public:
  const char *Greet() const override { return "woof"; }
};
KEL_IMPLEMENT_CLASS(KELTestDog, KELTestAnimal, "Test")

void RegisterTestClasses() {
  // Each test that needs the dog calls this itself, so no test relies on another having run first;
  // registering the same names again must therefore be harmless.
  KELObjectModel &model = KELObjectModel::Get();
  model.RegisterFactory("KELTestDog", [] { return static_cast<KELTestAnimal *>(new KELTestDog()); });
  model.RegisterImplementation<KELTestDog, KELITestGreeter>("KELTestDog");
}
} // namespace

TEST(KELObjectModel, FactoryByNameAndTypeQueries) {
  RegisterTestClasses();
  // Starts as a failure, so the S_OK below proves that CreateInstance wrote the status. The next
  // test starts from S_OK for the same reason.
  HRESULT status = E_FAIL;
  KELSmartPtr<KELBaseUnknown> dog = KELObjectModel::Get().CreateInstance("KELTestDog", &status);
  ASSERT_TRUE(dog);
  EXPECT_EQ(status, S_OK);
  EXPECT_TRUE(dog->IsA("KELTestDog"));
  // IsA matches the object's own class only; IsAKindOf also accepts its ancestors.
  EXPECT_FALSE(dog->IsA("KELTestAnimal"));
  EXPECT_TRUE(dog->IsAKindOf("KELTestAnimal"));
  EXPECT_TRUE(dog->IsAKindOf("KELBaseUnknown"));
  EXPECT_FALSE(dog->IsAKindOf("KELTestCat"));
  EXPECT_STREQ(dog->GetMetaObject()->GetFramework(), "Test");
}

TEST(KELObjectModel, UnknownClassGivesNullAndAClearMessage) {
  HRESULT status = S_OK;
  KELSmartPtr<KELBaseUnknown> none = KELObjectModel::Get().CreateInstance("KELNoSuchClass", &status);
  EXPECT_FALSE(none);
  EXPECT_TRUE(FAILED(status));
  EXPECT_NE(KELObjectModel::Get().GetLastError().find("KELNoSuchClass"), std::string::npos);
}

TEST(KELObjectModel, InterfaceQueryByNameHoldsAReference) {
  RegisterTestClasses();
  // The count is compared with its value here rather than with 0, so objects alive elsewhere don't
  // matter.
  int before = liveObjects;
  {
    KELSmartPtr<KELBaseUnknown> dog = KELObjectModel::Get().CreateInstance("KELTestDog");
    KELSmartPtr<KELITestGreeter> greeter = KELQueryInterface<KELITestGreeter>(dog.Get());
    ASSERT_TRUE(greeter);
    EXPECT_STREQ(greeter->Greet(), "woof");
    // One reference belongs to dog and one to greeter: the query added its own. Both go at the end
    // of the block.
    EXPECT_EQ(dog->GetRefCount(), 2u);
    KELBaseUnknown *raw = nullptr;
    EXPECT_EQ(dog->QueryInterface("KELINotThere", &raw), E_NOINTERFACE);
    EXPECT_EQ(raw, nullptr);
  }
  EXPECT_EQ(liveObjects, before);
}

TEST(KELObjectModel, AnAnimalWithoutTheInterfaceAnswersNoInterface) {
  RegisterTestClasses();
  // The implementation registered for KELTestDog must not serve its parent class, so a plain
  // animal gets nothing.
  KELSmartPtr<KELTestAnimal> animal = KELSmartPtr<KELTestAnimal>::Adopt(new KELTestAnimal());
  EXPECT_FALSE(KELQueryInterface<KELITestGreeter>(animal.Get()));
}

namespace {
// A greeter that stands for any object it adapts, saying what it was made from.
class KELTestAdaptedGreeter : public KELITestGreeter {
public:
  // Keeps the pointer, not a copy, so the text must outlive the greeter. The tests pass string
  // literals.
  explicit KELTestAdaptedGreeter(const char *greeting) : _greeting(greeting) {}
  const char *Greet() const override { return _greeting; }

private:
  const char *_greeting;
};

// Has no registration of its own: a query has to climb to KELTestDog to find a greeter.
class KELTestPuppy : public KELTestDog {
  KEL_DECLARE_CLASS(KELTestPuppy)
};
KEL_IMPLEMENT_CLASS(KELTestPuppy, KELTestDog, "Test")

class KELTestCat : public KELTestAnimal {
  KEL_DECLARE_CLASS(KELTestCat)
};
KEL_IMPLEMENT_CLASS(KELTestCat, KELTestAnimal, "Test")

class KELTestKitten : public KELTestCat {
  KEL_DECLARE_CLASS(KELTestKitten)
};
KEL_IMPLEMENT_CLASS(KELTestKitten, KELTestCat, "Test")

KELObjectModel::Adapter GreeterSaying(const char *greeting) {
  return [greeting](KELBaseUnknown *) -> KELBaseUnknown * { return new KELTestAdaptedGreeter(greeting); };
}

const char *GreetingOf(KELBaseUnknown *object) {
  KELSmartPtr<KELITestGreeter> greeter = KELQueryInterface<KELITestGreeter>(object);
  // The greeter may be released on return; the text stays valid because each Greet here returns a
  // string literal.
  return greeter ? greeter->Greet() : "";
}
} // namespace

// The adapters found for a class are kept between queries: each query must
// still answer as a walk of the class's ancestors at that moment would.
TEST(KELObjectModel, AQueryFindsTheNearestAdapterThatAnswersAlsoAfterLaterRegistrations) {
  RegisterTestClasses();
  KELObjectModel &model = KELObjectModel::Get();
  auto puppy = KELSmartPtr<KELTestPuppy>::Adopt(new KELTestPuppy());
  auto cat = KELSmartPtr<KELTestCat>::Adopt(new KELTestCat());
  auto kitten = KELSmartPtr<KELTestKitten>::Adopt(new KELTestKitten());
  EXPECT_STREQ(GreetingOf(puppy.Get()), "woof") << "the dog's own implementation serves the puppy";
  // Asking before anything is registered makes the model keep a "nothing found" answer, which the
  // next registration has to overturn.
  EXPECT_STREQ(GreetingOf(kitten.Get()), "") << "nothing serves a kitten yet";

  model.RegisterAdapter("KELTestCat", KELITestGreeter::InterfaceName, GreeterSaying("cat"));
  EXPECT_STREQ(GreetingOf(kitten.Get()), "cat") << "an adapter registered after a query is found";

  model.RegisterAdapter("KELTestKitten", KELITestGreeter::InterfaceName,
                        [](KELBaseUnknown *) -> KELBaseUnknown * { return nullptr; });
  EXPECT_STREQ(GreetingOf(kitten.Get()), "cat") << "an adapter that declines passes to the next class up";

  model.RegisterAdapter("KELTestKitten", KELITestGreeter::InterfaceName, GreeterSaying("kitten"));
  EXPECT_STREQ(GreetingOf(kitten.Get()), "kitten") << "the nearest class's adapter comes first and replaces its former";
  EXPECT_STREQ(GreetingOf(cat.Get()), "cat") << "a class above is not served by a class below";
  EXPECT_STREQ(GreetingOf(puppy.Get()), "woof");
  KELBaseUnknown *raw = nullptr;
  EXPECT_EQ(kitten->QueryInterface("KELINotThere", &raw), E_NOINTERFACE) << "another interface has its own adapters";
  EXPECT_EQ(raw, nullptr);
}
