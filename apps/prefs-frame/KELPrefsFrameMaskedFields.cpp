//===- KELPrefsFrameMaskedFields.cpp - Values a record must not hold -------===//
#include "KELPrefsFrameMaskedFields.h"

// Returns the event unchanged unless the answer is masked and a value is present; otherwise a copy
// has "masked" in place of the value.
nlohmann::json KELPrefsFrameMaskedFields::Recordable(const nlohmann::json &event,
                                                     const KELCAfrEventSeam::Answer &answer) {
  if (!answer.masked || !event.contains("value"))
    return event;
  nlohmann::json recorded = event;
  recorded.erase("value");
  recorded["masked"] = true;
  return recorded;
}
