// The main window's components as the program object sees them: the option container, the file
// list and the storage options behind the settings registry's and the command line's interfaces
// (SettingsRegistry.h, CommandLine.h). Each adapter forwards to the component it wraps and owns
// nothing; the component must outlive it. User-interface thread only.
#pragma once

#include <functional>
#include <string_view>

#include "core/filelist/FileList.h"
#include "core/frame/CommandLine.h"
#include "core/frame/SettingsRegistry.h"
#include "core/options/SettingsContainer.h"
#include "core/output/SaveSettingsContainer.h"

namespace kalvora {

class TOptionContainerAdapter final : public ISettingsSections {
 public:
  explicit TOptionContainerAdapter(TSettingsContainer& container) : container_(container) {}

  // The GUI builds the container's controls here, once the start settings are loaded.
  std::function<void()> OnFinishSetUp;

  void SaveSettings(TConfigSaver& doc, std::string_view section, bool saveWindowSize) const override;
  void LoadSettings(const TConfigSaver& doc, std::string_view section) override;
  void ResetSettings() override;
  void SetLanguage(int32_t language) override;
  void FinishSetUp() override;

 private:
  TSettingsContainer& container_;
};

class TFileListAdapter final : public ISettingsSections, public ICommandLineFileList {
 public:
  explicit TFileListAdapter(TFileList& fileList) : fileList_(fileList) {}

  void SaveSettings(TConfigSaver& doc, std::string_view section, bool saveWindowSize) const override;
  void LoadSettings(const TConfigSaver& doc, std::string_view section) override;
  void ResetSettings() override;
  void SetLanguage(int32_t language) override;

  [[nodiscard]] bool AddOnlyTextFilesDefault() const override;
  // Also switches every information reader and the dates off: nothing shows them in a batch run.
  void PrepareBatchAdding() override;
  void AddPath(const std::string& path, bool refresh) override;
  void ApplyFolderSearch(const TBatchFolderSearch& search) override;
  void AddFolder(const std::string& folder, bool recurse, bool refresh) override;

  // Batch mode leaves the text-file test of the folder search to the conversion, which has every
  // file's bytes in memory anyway; the search would read each file once more just for the test.
  // The first item found by the search, or -1 when the search takes every file.
  [[nodiscard]] int32_t DeferredTextTestFrom() const { return deferredTextTestFrom_; }
  // The test done now for every found item, and the binary ones removed, so that the list holds
  // what an immediate test would have left (file numbers in output names depend on it).
  void RemoveDeferredBinaryItems();

 private:
  TFileList& fileList_;
  int32_t deferredTextTestFrom_ = -1;
};

class TStorageAdapter final : public ISettingsSections, public ICommandLineStorage {
 public:
  explicit TStorageAdapter(TSaveSettingsContainer& container) : container_(container) {}

  void SaveSettings(TConfigSaver& doc, std::string_view section, bool saveWindowSize) const override;
  void LoadSettings(const TConfigSaver& doc, std::string_view section) override;
  void ResetSettings() override;
  void SetLanguage(int32_t language) override;

  void ApplyBatchStorage(const TBatchStorage& storage) override;
  // True when the last batch storage named a target path that could not be split (no extension),
  // so the options still say to write over the sources.
  [[nodiscard]] bool TargetPathRefused() const { return targetPathRefused_; }

 private:
  TSaveSettingsContainer& container_;
  bool targetPathRefused_ = false;
};

}  // namespace kalvora
