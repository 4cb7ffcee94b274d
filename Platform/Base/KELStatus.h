//===- KELStatus.h - Status codes of the platform ---------------*- C++ -*-===//
#pragma once

#include <cstdint>

/// A status: 0 or positive is success, negative is failure. Nothing is thrown
/// across a library boundary; every failure travels as one of these.
using HRESULT = std::int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

/// True for a successful status.
constexpr bool SUCCEEDED(HRESULT status) { return status >= 0; }
/// True for a failed status.
constexpr bool FAILED(HRESULT status) { return status < 0; }
