//===- KELCAfrMePreferencesECMASUniverse.h - Scripts of preferences -*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELListVal.h"
#include "KELScriptLimits.h"
#include "KELString.h"
#include "KELUnicodeString.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class KELScriptHeap;

/// The script engine of the preferences: runs functions of script libraries
/// that page authors name in resource files, to compute values of controls.
///
/// A library is the file <installation root>/resources/scripts/<name>.js,
/// loaded at its first call and kept until the engine goes. A function is
/// called with the texts of the argument list as its parameters and, as
/// `this`, a frozen object holding `library`, `resourceFile` and `text` (the
/// texts the caller gave); the argument list is used by one call and emptied.
/// Scripts are untrusted: each call may run KELScriptLimits::timeLimitMs and
/// the engine may hold KELScriptLimits::memoryLimitBytes. A call over a limit
/// gives an empty result and the engine starts afresh (its libraries are
/// loaded again at their next call); a missing library or function and a
/// script error give an empty result too. Each failure tells one line naming
/// the library and the function: on standard output, or to the sink a host
/// gives (its log), for these lines are for page authors, not for users.
class KELCAfrMePreferencesECMASUniverse : public KELBaseUnknown {
  KEL_DECLARE_CLASS(KELCAfrMePreferencesECMASUniverse)
public:
  /// The process's engine, made when `create` is non-zero and there is none;
  /// null otherwise. The pointer is borrowed: the engine lives until its owner
  /// (the preferences manager, at teardown) calls Release once.
  static KELCAfrMePreferencesECMASUniverse *GetMePreferencesUniverse(int create);

  /// The texts given to the next call's function as its parameters.
  KELListValKELUnicodeString &GetArgumentList() { return _arguments; }
  void SetArgumentList(const KELListValKELUnicodeString &arguments) { _arguments = arguments; }

  /// The text returned by `function` of `library` (its result as a text;
  /// empty for undefined, null or any failure).
  KELUnicodeString GetControlValueFromJS(const KELString &library, const KELString &resourceFile,
                                         const KELString &function, const KELUnicodeString &text);
  /// The texts returned by `function` of `library`: one per element of an
  /// array, one for any other value, none for undefined, null or any failure.
  KELListValKELUnicodeString GetControlValuesFromJS(const KELString &library, const KELString &resourceFile,
                                                    const KELString &function, const KELUnicodeString &text);

  /// The limits of the calls; read from the environment when the engine is
  /// made (KELScriptLimits::FromEnvironment). Setting them starts afresh.
  const KELScriptLimits &GetLimits() const { return _limits; }
  void SetLimits(const KELScriptLimits &limits);

  /// The message of the last call when it failed; empty after a success.
  const KELString &GetLastMessage() const { return _lastMessage; }

  /// How the last call ended.
  enum class Ending {
    Returned, ///< the function gave its result
    Failed,   ///< a refused or missing library or function, or a script error
    Stopped,  ///< over the time or memory limit
  };
  Ending GetLastEnding() const { return _lastEnding; }
  /// The line of the library where the last call's script error was thrown;
  /// 0 when it ended otherwise or the error has no line.
  int GetLastLine() const { return _lastLine; }

  /// Where the lines of the engine and of the scripts' callers go from now
  /// on; an empty sink sends them to standard output again.
  static void SetMessageSink(std::function<void(const KELString &line)> sink);
  /// Tells one line through the sink.
  static void Tell(const KELString &line);

private:
  KELCAfrMePreferencesECMASUniverse();
  ~KELCAfrMePreferencesECMASUniverse() override;

  /// Runs one call; false with the message told and kept when it failed.
  bool Run(const KELString &library, const KELString &resourceFile, const KELString &function,
           const KELUnicodeString &text, bool wantList, std::vector<std::string> &values);
  bool Refuse(KELString message, Ending ending = Ending::Failed, int line = 0);

  KELListValKELUnicodeString _arguments;
  KELScriptLimits _limits;
  std::unique_ptr<KELScriptHeap> _heap;
  KELString _lastMessage;
  Ending _lastEnding = Ending::Returned;
  int _lastLine = 0;
};
