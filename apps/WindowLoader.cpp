/*
 * Loads the window module with dlopen, looks up its KalvoraRunWindow entry and hands it the
 * program's arguments. The two candidate paths are tried in order. The reason each one fails is
 * collected, so a single message lists them all.
 */
#include "apps/WindowLoader.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace kalvora {

namespace {

using TRunWindow = int (*)(int, char**);

constexpr const char* kModuleName = "kalvora-window.so";

std::filesystem::path ProgramFolder() {
  std::error_code error;
  // /proc/self/exe links to the running program; on error the folder stays empty.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace

int RunWindowModule(int argc, char** argv) {
  const std::filesystem::path folder = ProgramFolder();
  std::string tried;
  for (const std::filesystem::path& candidate :
       {folder / kModuleName, folder / ".." / KALVORA_MODULE_DIR / kModuleName}) {
    void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* why = dlerror();
      tried += std::string("\n  ") + (why != nullptr ? why : candidate.c_str());
      continue;
    }
    const auto run = reinterpret_cast<TRunWindow>(dlsym(module, "KalvoraRunWindow"));
    if (run != nullptr) return run(argc, argv);
    // The module loaded but has no such entry, so the next candidate is tried.
    tried += "\n  " + candidate.string() + ": no window entry";
  }
  std::fprintf(stderr, "kalvora: the window cannot be opened (-batch converts without it):%s\n",
               tried.c_str());
  return 1;
}

}  // namespace kalvora
