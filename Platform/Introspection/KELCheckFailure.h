//===- KELCheckFailure.h - Reports of broken internal checks ----*- C++ -*-===//
#pragma once

#include <string>

/// Reports a broken check: prints "Check failure: <message> (<source>)" on
/// standard output and returns. A check failure never stops the process, in
/// any build: the caller skips the work that needed the check and goes on.
void CheckFailure__(const char *message, const char *source);

/// Reports a check of the form "expression must hold" that did not hold.
void Check_TRUE_Failed__(const char *expression, const char *source);

/// The reports made so far in this process, and the text of the last one
/// ("<message> (<source>)"); used by hosts that collect diagnostics.
int KELCheckFailureCount();
std::string KELLastCheckFailure();
