// Helpers of the file list tests: a list with fixed locale facts, a recording listener, and
// pumping the user-interface queue until the readers are done.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/filelist/FileList.h"
#include "core/common/UiDispatcher.h"

namespace kalvora::test {

inline TFileListLocale FixedLocale() {
  return {"dd.mm.yyyy", {",", "."}, "/opt/kalvora/"};
}

inline TStrArray Names(const TFileList& list) {
  TStrArray names;
  for (const TFileListViewItem& item : list.Items()) names.push_back(item.FileName);
  return names;
}

struct TRecordingListener : IFileListListener {
  std::vector<std::string> calls;
  void BeginInsertRows(int32_t first, int32_t last) override {
    calls.push_back("insert " + std::to_string(first) + "-" + std::to_string(last));
  }
  void BeginReset() override { calls.push_back("reset"); }
  void ColumnsChanged(bool structure) override { calls.push_back(structure ? "columns" : "captions"); }
};

// Runs the queue until the list's readers are idle; fails the test after the timeout.
inline void PumpUntilIdle(TFileList& list, TQueuedUiDispatcher& ui,
                          std::chrono::seconds timeout = std::chrono::seconds(60)) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (list.IsReading()) {
    if (std::chrono::steady_clock::now() > end) {
      ADD_FAILURE() << "readers did not finish";
      return;
    }
    ui.WaitAndProcess(std::chrono::milliseconds(20));
  }
  ui.ProcessPending();
}

}  // namespace kalvora::test
