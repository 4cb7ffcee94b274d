//===- KELAfrMePrefODTCheckerCmd.cpp - The command that dumps the last page ---===//
#include "KELAfrMePrefODTCheckerCmd.h"

#include "KELCAfrPreferencesManager.h"
#include "KELObjectModel.h"

// Does all its work in the constructor: it runs the installed dump when a file name, a manager and
// a dump are all present, then queues itself for delayed destruction either way. The dump is one
// process-wide function, so SetCommandDump has to come before the commands that are to write.
KEL_IMPLEMENT_CLASS(KELAfrMePrefODTCheckerCmd, KELCommand, "AfrProperties")

namespace {
// Built at first use, so registration code may call it at whatever point of start-up.
KELAfrMePrefODTCheckerCmd::CommandDump &Dump() {
  static KELAfrMePrefODTCheckerCmd::CommandDump dump;
  return dump;
}
} // namespace

KELAfrMePrefODTCheckerCmd::KELAfrMePrefODTCheckerCmd(const KELUnicodeString *fileName)
    : KELCommand(nullptr, "KELAfrMePrefODTCheckerCmd") {
  if (fileName && KELCAfrPreferencesManager::HasManager() && Dump())
    Dump()(*fileName);
  RequestDelayedDestruction();
}

KELAfrMePrefODTCheckerCmd::CommandDump KELAfrMePrefODTCheckerCmd::SetCommandDump(CommandDump dump) {
  // The swap leaves the previous dump in the by-value parameter, which is then returned.
  std::swap(Dump(), dump);
  return dump;
}

void KELAfrMePrefODTCheckerCmd::Register(KELObjectModel &model) {
  model.RegisterFactory("KELAfrMePrefODTCheckerCmd", []() -> KELBaseUnknown * {
    // The delayed-destruction queue holds the command's one reference; the
    // caller gets its own.
    auto *command = new KELAfrMePrefODTCheckerCmd(nullptr);
    command->AddRef();
    return command;
  });
}

KELAfrMePrefODTCheckerCmd *fctCreateKELAfrMePrefODTCheckerCmd(const KELUnicodeString *fileName) {
  return new KELAfrMePrefODTCheckerCmd(fileName);
}
