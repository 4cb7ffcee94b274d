//===- KELStripMode.h - Which blanks a strip removes ------------*- C++ -*-===//
#pragma once

/// Which blanks a strip removes: at the start, at the end, at both ends, or
/// every blank of the text (the all-blanks strip that search keys use).
enum class KELStripMode { Leading, Trailing, BothEnds, AllBlanks };
