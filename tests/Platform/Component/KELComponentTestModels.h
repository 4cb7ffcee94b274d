//===- KELComponentTestModels.h - Small model classes for the tests -*- C++ -*-===//
#pragma once

#include "KELAfrModelRoot.h"
#include "KELCAfrComponentControllerArg.h"
#include "KELICAfrComponentController.h"

#include <string>
#include <vector>

/// A model node with an int "Count", a double "Ratio", a read-only "Kind",
/// the handler "ResetCB" (sets Count to 0) and the component file that was
/// being read when it was made.
class KELTestSection : public KELAfrModelRoot {
  KEL_DECLARE_CLASS(KELTestSection)
public:
  KELTestSection();
  int GetCount() const { return _count; }
  void SetCount(int count);
  double ratio = 1.0;
  KELString fileAtConstruction;
  int resets = 0;

private:
  int _count = 0;
};

/// A section whose title is the message "<name>.Title" of its resource file,
/// as the titled nodes of a page are.
class KELTestTitledSection : public KELTestSection {
  KEL_DECLARE_CLASS(KELTestTitledSection)
public:
  bool TakesTitleFromCatalog() const override { return true; }
};

/// A controller that keeps a copy of each event it receives.
class KELTestController : public KELICAfrComponentController {
  KEL_DECLARE_CLASS(KELTestController)
public:
  struct Seen {
    std::string eventId;
    std::string propertyId;
    std::vector<std::string> itemIds;
    KELSYPValue value;
    KELICAfrComponent *component = nullptr;
    std::vector<std::string> selected;
  };
  HRESULT OnComponentEvent(KELCAfrComponentControllerArg *arg) override;
  std::vector<Seen> events;
  HRESULT answer = S_OK;
};

/// Registers KELTestSection and KELTestTitledSection (factories and descriptions) once.
void KELRegisterTestModels();
