#include "apps/HelpText.h"

#include "BuildInfo.h"
#include "core/frame/BatchKeys.h"

namespace kalvora {

std::string HelpText() {
  return "Usage: kalvora [OPTIONS] [FILE|FOLDER|SETTINGS.kvs]... [KEY=VALUE]...\n"
         "Changes the character encoding and the line breaks of many text files in one run.\n"
         "\n"
         "Without -batch the window opens with the given files in its list.\n"
         "\n"
         "  -batch, -cl        convert the given files without a window, then exit\n"
         "  --info PATH...     show encoding, BOM, line break and counts of files\n"
         "  --help             show this text and exit\n"
         "  --version          show the version and exit\n"
         "\n"
         "Batch keys and their defaults (see README, \"Batch mode\"):\n" +
         BatchKeysHelp() +
         "\n"
         "Exit status of -batch: 0 every file converted, 1 a file failed or the run was\n"
         "interrupted, 2 nothing to convert or an argument could not be used.\n";
}

std::string VersionText() {
  return "Kalvora " KALVORA_VERSION "\n";
}

}  // namespace kalvora
