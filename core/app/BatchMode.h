// The batch mode of the program: "-batch" or "-cl" on the command line converts the given files and
// folders with the key=value options, without any window, and ends. It sets up the main window's
// core, lets the program object start it (which runs the batch handler), reports through a
// TBatchReport and returns the process exit status. SIGINT and SIGTERM stop the run after the file
// being converted; files already written stay, pending ones are finished, and the exit status is 1.
// A second signal ends the program the usual way.
#pragma once

#include <cstdio>

#include "core/common/Environment.h"
#include "core/common/Types.h"

namespace kalvora {

// True when an argument before any "--" is "-batch" or "-cl".
bool IsBatchCommandLine(const TStrArray& arguments);

// arguments: 1..n of the process.
int RunBatchMode(const TStrArray& arguments, std::FILE* out, std::FILE* err, TEnvironment environment = {});

}  // namespace kalvora
