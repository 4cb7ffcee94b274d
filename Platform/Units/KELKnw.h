//===- KELKnw.h - Shared types of the units dictionary ----------*- C++ -*-===//
#pragma once

/// Types shared by the units dictionary's interfaces.
namespace KELKnw {
/// A yes/no flag of the dictionary's calls.
using Boolean = bool;
} // namespace KELKnw
