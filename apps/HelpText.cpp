/*
 * Builds the texts the headless switches print. The help text splices in the batch keys' own help
 * from BatchKeysHelp, so key names and defaults are written in one place. The encoding list walks
 * GetCodePageList and adds each code page's names from the catalogue. The version text is fixed
 * when the program is compiled.
 */
#include "apps/HelpText.h"

#include "BuildInfo.h"
#include "core/engine/EncodingCatalogue.h"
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
         "  --list-encodings   list the encodings with their names and identifiers\n"
         "  --                 end of keys and switches: every later argument is a path\n"
         "  --help             show this text and exit\n"
         "  --version          show the version and exit\n"
         "\n"
         "Batch keys and their defaults (see README, \"Batch mode\"):\n" +
         BatchKeysHelp() +
         "\n"
         "Exit status of -batch: 0 every file converted, 1 a file failed or the run was\n"
         "interrupted, 2 nothing to convert or an argument could not be used (an unknown key,\n"
         "value or encoding, or an unreadable settings file stops the run before any file).\n";
}

std::string EncodingListText() {
  std::string text = "Identifier  Name and further names (enc=, enc-read=)\n";
  for (const int32_t codePage : GetCodePageList()) {
    std::string line = std::to_string(codePage);
    // Pads the identifier to 12 columns, the width of "Identifier  " in the header, so the names
    // line up: "1252" gets eight spaces.
    line.resize(12, ' ');
    const TStrArray aliases = GetCodePageAliases(static_cast<uint32_t>(codePage));
    // The first name follows the padding directly, and each later one comes after ", ".
    for (size_t i = 0; i < aliases.size(); ++i) line += (i == 0 ? "" : ", ") + aliases[i];
    text += line + "\n";
  }
  return text +
         "\nLetter case, spaces, hyphens and underscores do not matter (latin1, UTF8). utf-16 and\n"
         "utf-32 write a byte order mark unless bom=no. enc-read=auto detects, enc=keep keeps.\n";
}

std::string VersionText() {
  // Adjacent literals join at compile time, so KALVORA_VERSION must expand to a string literal.
  return "Kalvora " KALVORA_VERSION "\n";
}

}  // namespace kalvora
