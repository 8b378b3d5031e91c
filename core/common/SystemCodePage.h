// The legacy 8-bit code page that stands for the system ANSI code page (encoding identifiers 0
// and 1). Linux has no such setting, so it is chosen from the language of the first set one of
// LC_ALL, LC_CTYPE and LANG: Central European languages use 1250, Cyrillic ones 1251, Greek
// 1253, every other 1252. The variable KALVORA_ANSI_CODEPAGE (1250 to 1253) overrides the choice.
// Thread-safe.
#pragma once

#include <cstdint>

#include "core/common/Environment.h"

namespace kalvora {

uint32_t AnsiCodePageFor(const TEnvironment& environment);
// The choice for the process environment, made once at the first call.
uint32_t SystemAnsiCodePage();

}  // namespace kalvora
