/*
 * Writes the info report. Each given path is either a folder, expanded into its sorted, non-hidden
 * files by a recursive finder, or a single file. Every file is opened through one reused
 * TFileBytes and described by TTextInfo. Missing, unreadable and unsearchable paths are named on
 * err and set the shared status to 1, while the remaining paths are still reported.
 */
#include "core/app/InfoReport.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "core/common/FileBytes.h"
#include "core/engine/EncodingCatalogue.h"
#include "core/engine/LineBreaks.h"
#include "core/engine/TextInfo.h"
#include "core/search/FileFinderObjects.h"

namespace kalvora {

namespace {

// stat follows symbolic links, so a link to a folder is searched as a folder. A path stat cannot
// reach gives false and goes to report, where Open names the failure.
bool IsFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The files of the tree; a folder that cannot be read is named on err and makes status 1.
TStrArray FilesBelow(const std::string& folder, std::ostream& err, int& status) {
  TFileFinderObj finder(folder, /*recursive=*/true);
  finder.IncludeHidden = false;
  finder.CollectDetails = false;
  // status is captured by reference, so an unreadable subfolder marks the whole report as failed;
  // the message carries the strerror text of the error number.
  finder.OnFolderUnreadable = [&](TFileFinderObj&, std::string_view unreadable, int error) {
    err << unreadable << ": cannot be read (" << std::strerror(error) << ")\n";
    status = 1;
  };
  finder.Execute();
  // The sort compares the path strings byte by byte, so "a/B.txt" comes before "a/b.txt".
  std::sort(finder.Files.begin(), finder.Files.end());
  return std::move(finder.Files);
}

void WriteFileLine(const std::string& path, const TFileBytes& file, std::ostream& out) {
  TTextInfo info;
  // When ReadInfoOfFile gives false, only the encoding and line-break columns read BINARY; the
  // BOM, the counts and the size are still written from info and file.
  const bool isText = info.ReadInfoOfFile(file);
  out << (isText ? GetCodePageIsoName(info.CodePage) : "BINARY") << '\t' << (info.HasBOM ? "Yes" : "No")
      << '\t' << (isText ? GetLineBreakIsoName(info.LineBreak) : "BINARY") << '\t' << info.LineCount << '\t'
      << info.CharCount << '\t' << info.WordCount << '\t' << file.Bytes().size() << '\t' << path << '\n';
}

}  // namespace

int WriteInfoReport(const TStrArray& paths, std::ostream& out, std::ostream& err) {
  out << "Encoding\tBOM\tLineBreak\tLines\tCharacters\tWords\tSize\tPath\n";
  int status = 0;
  TFileBytes file;
  auto report = [&](const std::string& path) {
    switch (file.Open(path)) {
      case TFileAccess::Ok:
        WriteFileLine(path, file, out);
        return;
      case TFileAccess::Missing:
        err << path << ": no such file or folder\n";
        break;
      case TFileAccess::Unreadable:
        err << path << ": cannot be read\n";
        break;
    }
    // Reached only by the two failure cases, since Ok returns early; one failed path makes the
    // result 1 even if every other path succeeds.
    status = 1;
  };
  for (const std::string& path : paths) {
    if (IsFolder(path)) {
      for (const std::string& file_path : FilesBelow(path, err, status)) report(file_path);
    } else {
      report(path);
    }
  }
  file.Close();
  return status;
}

}  // namespace kalvora
