/*
 * Writes the list as one path per item, each followed by CR LF, and saves it as UTF-8 without a
 * byte order mark. Reading detects the encoding, splits the text at line breaks, trims each line
 * and adds every line that names an existing non-folder. ImportFileList waits while the list
 * defers work. It keeps a stack of resolved names of the files being imported, so an import of a
 * file already being imported further up the call chain reads nothing.
 */
#include "core/filelist/FileListExport.h"

#include <stdlib.h>

#include <algorithm>
#include <memory>

#include "core/base/TextNumbers.h"
#include "core/base/TextTable.h"
#include "core/common/TextRules.h"
#include "core/engine/EncodingCatalogue.h"
#include "core/engine/LineBreaks.h"
#include "core/engine/TextCodecs.h"
#include "core/filelist/FileEntry.h"
#include "core/filelist/FileList.h"

namespace kalvora {

namespace {

// The file's identity for the guard against lists that import themselves; the path itself when
// it cannot be resolved.
std::string RealPath(const std::string& path) {
  // realpath with a null buffer returns malloc'd memory, which the unique_ptr releases with free.
  // When the path cannot be resolved it returns null and the given path is used instead.
  std::unique_ptr<char, decltype(&free)> resolved(realpath(path.c_str(), nullptr), &free);
  return resolved ? std::string(resolved.get()) : path;
}

}  // namespace

std::string FileListText(const TFileListViewItems& items) {
  size_t length = 0;
  // Each path needs its own bytes plus two for CR LF, so the reserve fits the final text exactly.
  for (const TFileListViewItem& item : items) length += item.FilePath.size() + 2;
  std::string text;
  text.reserve(length);
  for (const TFileListViewItem& item : items) {
    text += item.FilePath;
    text += "\r\n";
  }
  return text;
}

TStrArray FileListLines(std::string_view text) {
  TStrArray lines;
  for (const std::string& line : SplitTextAtLineBreaks(text)) {
    const std::string_view trimmed = TrimControls(line);
    if (!trimmed.empty()) lines.emplace_back(trimmed);
  }
  return lines;
}

bool TFileList::ExportFileList(const std::string& fileName) const {
  return SaveTextToFile(FileListText(items_), fileName, cpUTF8, false);
}

bool TFileList::ImportFileList(const std::string& fileName, bool refresh) {
  TFinderEntry listEntry;
  // A missing path or a folder fails at once, even while deferred. When the import is deferred it
  // returns true although the reading happens later.
  if (!ReadPathEntry(fileName, listEntry) || listEntry.IsFolder) return false;
  if (Deferred()) {
    // fileName is captured by value because the lambda runs after this call returns.
    Defer([this, fileName, refresh] { ImportFileList(fileName, refresh); });
    return true;
  }
  // A list that names itself (or a list that names it) is read once per import chain.
  std::string identity = RealPath(fileName);
  if (std::find(importing_.begin(), importing_.end(), identity) == importing_.end()) {
    importing_.push_back(std::move(identity));
    for (const std::string& line : FileListLines(LoadTextFromFileAutoDetect(fileName))) {
      TFinderEntry entry;
      // Lines that do not name an existing file, or that name a folder, are dropped without
      // notice.
      if (ReadPathEntry(line, entry) && !entry.IsFolder) AddEntry(line, entry);
    }
    // The name is popped after reading, so a later import of the same file that is not nested
    // reads it again.
    importing_.pop_back();
  }
  // The refresh runs even when the file was skipped because it is already being imported.
  if (refresh) UpdateList();
  return true;
}

std::vector<TDialogFilter> ExportDialogFilters(std::string_view extension) {
  return {{Txt(kTxtFileList), "*." + std::string(extension)}, {Txt(kTxtTextFile), "*.txt"}};
}

std::vector<TDialogFilter> ImportDialogFilters(std::string_view extension) {
  return {{Txt(kTxtFileLists), "*." + std::string(extension)},
          {Txt(kTxtTextFiles), "*.txt"},
          {Txt(kTxtAllFiles), "*"}};
}

std::string ExportProposedName() {
  return Txt(kTxtFileList);
}

}  // namespace kalvora
