// Entry point: the arguments decide between the headless modes, which run on the core alone and
// never create a QApplication, and the window.
#include <cstdio>
#include <iostream>
#include <string_view>

#include "apps/HelpText.h"
#include "core/app/BatchMode.h"
#include "core/app/InfoReport.h"
#ifdef KALVORA_WITH_GUI
#include "apps/WindowLoader.h"
#endif

namespace {

int PrintAndExit(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg == "--list-encodings") return PrintAndExit(kalvora::EncodingListText());
    if (arg == "--help" || arg == "-h") return PrintAndExit(kalvora::HelpText());
    if (arg == "--version") return PrintAndExit(kalvora::VersionText());
    if (arg == "--info")
      return kalvora::WriteInfoReport(kalvora::TStrArray(argv + i + 1, argv + argc), std::cout, std::cerr);
  }
  const kalvora::TStrArray arguments(argv + 1, argv + argc);
  if (kalvora::IsBatchCommandLine(arguments)) return kalvora::RunBatchMode(arguments, stdout, stderr);
#ifdef KALVORA_WITH_GUI
  return kalvora::RunWindowModule(argc, argv);
#else
  return PrintAndExit(kalvora::HelpText());
#endif
}
