// TBatchRun: one batch conversion from the command line to the bytes, without any window. It owns
// the program object (languages, settings-file arguments, the split command line), a file list
// that takes the files and folders by its adding rules, and the storage options; the batch keys
// become a typed conversion request and a plan, which a conversion task runs while this thread
// pumps the dispatcher and watches for an interrupt. Everything it tells the user goes through the
// batch report. One run per object; the calling thread is its user-interface thread.
#pragma once

#include <unordered_set>

#include "core/app/BatchReport.h"
#include "core/common/Environment.h"
#include "core/common/UiDispatcher.h"
#include "core/filelist/FileList.h"
#include "core/frame/ProgramObject.h"
#include "core/output/SaveSettingsContainer.h"

namespace kalvora {

class TBatchRun {
 public:
  TBatchRun(TBatchReport& report, TEnvironment environment);
  TBatchRun(const TBatchRun&) = delete;
  TBatchRun& operator=(const TBatchRun&) = delete;

  // arguments: 1..n of the process.
  void Run(const TStrArray& arguments);

 private:
  void OnBatchProcess(const TStrArray& files, const TStrArray& folders, const TStrArray& parameters,
                      const TKeyValueArrayObj& keyValues);
  void AddInput(const TStrArray& files, const TStrArray& folders, const TKeyValueArrayObj& keyValues);
  // False when the output options say something the user did not ask for (nothing may be written).
  bool ApplyStorage(const TKeyValueArrayObj& keyValues);
  // Reports every argument that cannot be used; false when one of them stops the run.
  bool CheckArguments(const TStrArray& parameters, const TKeyValueArrayObj& keyValues);
  // The text-file test left to the run, done now, so that file numbers in the output names count
  // the same files an immediate test would have left.
  // The text-file test in the encoding the files are read as (cpAutoDetect: each one's own).
  void RemoveDeferredBinaryItems(uint32_t readAs);
  void ReportSkippedIfNamed(const std::string& path);
  void Convert(const TKeyValueArrayObj& keyValues);
  void PumpUntil(const std::function<bool()>& done);

  TBatchReport& report_;
  TQueuedUiDispatcher dispatcher_;
  TVexProgObj program_;
  TFileList list_;
  TSaveSettingsContainer storage_;
  bool textFilesOnly_ = false;  // binary files are left alone; the test is deferred to the run
  std::unordered_set<std::string> namedFiles_;  // given as files on the command line
};

}  // namespace kalvora
