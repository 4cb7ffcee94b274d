//===- KELAfrMePrefODTCheckerCmd.h - The command that dumps the last page -*- C++ -*-===//
#pragma once

#include "KELCommand.h"
#include "KELUnicodeString.h"

#include <functional>

class KELObjectModel;

/// A command that writes the command dump of the page expanded last to the
/// file it is given, while the preferences manager exists, and then asks for
/// its own delayed destruction; it does nothing else.
///
/// The dump itself is the manager's: the manager's library hands it over
/// with SetCommandDump. Without it, or without a file name or a manager, the
/// command writes nothing.
class KELAfrMePrefODTCheckerCmd : public KELCommand {
  KEL_DECLARE_CLASS(KELAfrMePrefODTCheckerCmd)
public:
  /// Writes the command dump to the file named.
  using CommandDump = std::function<void(const KELUnicodeString &fileName)>;

  /// Runs the command for `fileName` (may be null).
  explicit KELAfrMePrefODTCheckerCmd(const KELUnicodeString *fileName);

  /// Replaces the dump the command runs; returns the previous one.
  static CommandDump SetCommandDump(CommandDump dump);

  /// Registers the command's factory under its class name; the object made
  /// by name has no file name, so it only goes.
  static void Register(KELObjectModel &model);

protected:
  ~KELAfrMePrefODTCheckerCmd() override = default;
};

/// Makes and runs the command for `fileName`. The command stays valid until
/// the frame's next idle step drops it (KELCommand::ProcessDelayedDestructions).
KELAfrMePrefODTCheckerCmd *fctCreateKELAfrMePrefODTCheckerCmd(const KELUnicodeString *fileName);
