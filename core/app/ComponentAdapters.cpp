/*
 * Each adapter method forwards one call to its wrapped component. The option adapter ignores the
 * section and the window-size flag, and the storage adapter ignores the window-size flag. The
 * file-list adapter also supports a deferred text-file test: ApplyFolderSearch notes where found
 * items start and turns the list's own test off, and RemoveDeferredBinaryItems later tests just
 * those items. The storage adapter records whether the last target path was refused.
 */
#include "core/app/ComponentAdapters.h"

#include "core/engine/EncodingDetection.h"
#include "core/base/DocINI.h"

namespace kalvora {

void TOptionContainerAdapter::SaveSettings(TConfigSaver& doc, std::string_view, bool) const {
  container_.SaveSettings(doc);
}

void TOptionContainerAdapter::LoadSettings(const TConfigSaver& doc, std::string_view) {
  container_.LoadSettings(doc);
}

void TOptionContainerAdapter::ResetSettings() {
  container_.ResetToDefaults();
}

void TOptionContainerAdapter::SetLanguage(int32_t language) {
  container_.SetLanguage(language);
}

void TOptionContainerAdapter::FinishSetUp() {
  if (OnFinishSetUp) OnFinishSetUp();
}

void TFileListAdapter::SaveSettings(TConfigSaver& doc, std::string_view section, bool saveWindowSize) const {
  fileList_.SaveListSettings(doc, section, saveWindowSize);
}

void TFileListAdapter::LoadSettings(const TConfigSaver& doc, std::string_view section) {
  fileList_.LoadListSettings(doc, section);
}

void TFileListAdapter::ResetSettings() {
  fileList_.ResetOptions();
}

// The language number is dropped; the list's SetLanguage takes none.
void TFileListAdapter::SetLanguage(int32_t) {
  fileList_.SetLanguage();
}

bool TFileListAdapter::AddOnlyTextFilesDefault() const {
  return fileList_.AddOnlyTextFilesDefault;
}

void TFileListAdapter::PrepareBatchAdding() {
  fileList_.ReadOutDates = false;
  for (int kind = 0; kind < ikKindCount; ++kind) fileList_.SetReadOut(static_cast<TInfoKind>(kind), false);
}

void TFileListAdapter::AddPath(const std::string& path, bool refresh) {
  fileList_.AddPath(path, refresh);
}

void TFileListAdapter::ApplyFolderSearch(const TBatchFolderSearch& search) {
  TFileNameFilterObj& names = fileList_.FileNameFilter();
  // An empty name filter keeps the list's current filter string.
  const std::string text = search.NameFilter.empty() ? names.FilterStr : search.NameFilter;
  names.SetFilter(text, search.NameFilterIsRegex, search.NameFilterMatchCase);
  if (!search.ExtensionFilter.empty())
    fileList_.FileExtensionFilter().AddCurrentExtensions(search.ExtensionFilter, "-", true);
  fileList_.SearchSubDirectories = search.SearchSubDirectories;
  fileList_.AddHiddenFiles = search.AddHiddenFiles;
  // With 5 named files already in the list, found items start at index 5, and only those are
  // tested later. The value is -1 when no text-only search was asked for.
  deferredTextTestFrom_ = search.AddOnlyTextFiles ? fileList_.GetCount() : -1;
  fileList_.AddOnlyTextFiles = false;
}

void TFileListAdapter::RemoveDeferredBinaryItems() {
  // The reset to -1 at the end makes a second call do nothing.
  if (deferredTextTestFrom_ < 0) return;
  TIntArray binary;
  for (int32_t i = deferredTextTestFrom_; i < fileList_.GetCount(); ++i)
    if (IsBinaryFile(fileList_.GetFileName(i))) binary.push_back(i);
  if (!binary.empty()) fileList_.RemoveSelected(binary);
  deferredTextTestFrom_ = -1;
}

void TFileListAdapter::AddFolder(const std::string& folder, bool recurse, bool refresh) {
  fileList_.AddFolder(folder, recurse, refresh);
}

void TStorageAdapter::SaveSettings(TConfigSaver& doc, std::string_view section, bool) const {
  container_.SaveSettings(doc, section);
}

void TStorageAdapter::LoadSettings(const TConfigSaver& doc, std::string_view section) {
  container_.LoadSettings(doc, section);
}

void TStorageAdapter::ResetSettings() {
  container_.ResetOptions();
}

void TStorageAdapter::SetLanguage(int32_t language) {
  container_.SetLanguage(language);
}

void TStorageAdapter::ApplyBatchStorage(const TBatchStorage& storage) {
  container_.SetValFolder(storage.Folder);
  container_.SetValName(storage.Name);
  container_.SetValFormat(storage.Format);
  container_.SetOptOpenFileAfterCreating(storage.OpenFileAfterCreating);
  container_.SetOptDeleteOriginalFile(storage.DeleteOriginalFile);
  // An empty target path clears the flag; it is set only when a path was given and
  // SetFromTargetPath fails.
  targetPathRefused_ = !storage.TargetPath.empty() && !container_.SetFromTargetPath(storage.TargetPath);
}

}  // namespace kalvora
