//===- KELObjectModelTest.cpp - Factories, adapters and type queries ------===//
#include "KELObjectModel.h"

#include <gtest/gtest.h>

namespace {
class KELITestGreeter : public virtual KELBaseUnknown {
public:
  static constexpr const char *InterfaceName = "KELITestGreeter";
  virtual const char *Greet() const = 0;
};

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
  KELObjectModel &model = KELObjectModel::Get();
  model.RegisterFactory("KELTestDog", [] { return static_cast<KELTestAnimal *>(new KELTestDog()); });
  model.RegisterImplementation<KELTestDog, KELITestGreeter>("KELTestDog");
}
} // namespace

TEST(KELObjectModel, FactoryByNameAndTypeQueries) {
  RegisterTestClasses();
  HRESULT status = E_FAIL;
  KELSmartPtr<KELBaseUnknown> dog = KELObjectModel::Get().CreateInstance("KELTestDog", &status);
  ASSERT_TRUE(dog);
  EXPECT_EQ(status, S_OK);
  EXPECT_TRUE(dog->IsA("KELTestDog"));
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
  int before = liveObjects;
  {
    KELSmartPtr<KELBaseUnknown> dog = KELObjectModel::Get().CreateInstance("KELTestDog");
    KELSmartPtr<KELITestGreeter> greeter = KELQueryInterface<KELITestGreeter>(dog.Get());
    ASSERT_TRUE(greeter);
    EXPECT_STREQ(greeter->Greet(), "woof");
    EXPECT_EQ(dog->GetRefCount(), 2u);
    KELBaseUnknown *raw = nullptr;
    EXPECT_EQ(dog->QueryInterface("KELINotThere", &raw), E_NOINTERFACE);
    EXPECT_EQ(raw, nullptr);
  }
  EXPECT_EQ(liveObjects, before);
}

TEST(KELObjectModel, AnAnimalWithoutTheInterfaceAnswersNoInterface) {
  RegisterTestClasses();
  KELSmartPtr<KELTestAnimal> animal = KELSmartPtr<KELTestAnimal>::Adopt(new KELTestAnimal());
  EXPECT_FALSE(KELQueryInterface<KELITestGreeter>(animal.Get()));
}
