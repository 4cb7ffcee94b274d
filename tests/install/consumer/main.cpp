//===- main.cpp - An application built against the installed library -----===//
#include "KELAfrPreferencesRegistration.h"
#include "KELAfrRepositoryKind.h"
#include "KELString.h"

#include <cstdio>

int main() {
  if (FAILED(KELAfrPreferencesRegisterClasses()))
    return 1;
  std::printf("%s\n", KELString::Format("new kind %d", KELAfrRepositoryKind::IsNewRepoAPI()).ConvertToChar());
  return KELAfrRepositoryKind::IsNewRepoAPI() == 1 ? 0 : 1;
}
