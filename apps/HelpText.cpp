#include "apps/HelpText.h"

#include "BuildInfo.h"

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
         "Batch keys (see README, \"Batch mode\"):\n"
         "  enc-read= enc= bom= lb-read= lb=          how files are read and written\n"
         "  save= save-folder= save-name= save-ext= save-format=   where results go\n"
         "  search-subdirs= filter-ext= filter-name= filter-name-regex=\n"
         "  filter-name-matchcase= filter-hiddenfiles= filter-onlytextfiles=\n"
         "  openfile= delfile= dry-run= verbose=      flags take 0 or 1\n"
         "\n"
         "Exit status of -batch: 0 every file converted, 1 a file failed or the run was\n"
         "interrupted, 2 nothing to convert or an argument could not be used.\n";
}

std::string VersionText() {
  return "Kalvora " KALVORA_VERSION "\n";
}

}  // namespace kalvora
