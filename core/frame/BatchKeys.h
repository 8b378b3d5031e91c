// The keys of the command line, in one table: name, default, how a value is read and the help
// line. The program object takes the defaults of the command-line keys from it, the batch run
// registers its conversion keys from it, the argument checks read each value by its kind, and
// --help and the README list it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/common/KeyValueArray.h"
#include "core/engine/ConversionOptions.h"

namespace kalvora {

enum class TBatchKeyKind {
  Flag,       // "0" or "1"
  Text,       // any text
  Pattern,    // an output pattern; empty or "keep" keeps that part of the source
  Encoding,   // "auto", "keep", an encoding name or a catalogue identifier
  LineBreak,  // "auto", "keep", a line-break name or identifier
  Bom,        // keep, yes or no (any case), or 3, 1, 2
  Loss,       // write or skip (any case)
  Workers,    // auto (any case) or a number of files converted at once
};

// Who reads the key: the command line itself (the file list and the output options), or the
// conversion of the batch run.
enum class TBatchKeyScope { CommandLine, Conversion };

struct TBatchKey {
  std::string_view Name;
  std::string_view Default;
  TBatchKeyKind Kind;
  TBatchKeyScope Scope;
  std::string_view Help;
};

std::span<const TBatchKey> BatchKeys();
const TBatchKey* FindBatchKey(std::string_view name);

// Why a value cannot be read as its key's kind; nothing when it can. An encoding or line break
// nobody knows is a problem, not a guess.
std::optional<std::string> BatchValueProblem(const TBatchKey& key, std::string_view value);

// The conversion request of the five conversion keys ("enc-read", "enc", "bom", "lb-read", "lb"):
// encodings by FindCodePage, line breaks as the option tabs read a typed value (a decimal number
// first, else the name). Values BatchValueProblem refuses give UTF-8, CR LF or keep.
TConversionOptions ConversionOptionsOfKeys(const TKeyValueArrayObj& keyValues);

// True when "on-loss" says skip: a file whose target encoding cannot hold all its characters is
// left as it is. A value BatchValueProblem refuses writes.
bool SkipsFilesThatLoseCharacters(const TKeyValueArrayObj& keyValues);

// Files converted at once that "jobs" asks for: auto gives one per processor. A value
// BatchValueProblem refuses gives 1.
size_t BatchWorkersOf(const TKeyValueArrayObj& keyValues);
// One per processor: what jobs=auto gives, and what the window's runs use.
size_t ProcessorWorkers();

// The keys as "--help" lists them: one line each, name=default and the help text.
std::string BatchKeysHelp();

}  // namespace kalvora
