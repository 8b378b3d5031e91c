// Helpers of the file list tests: a list with fixed locale facts, a recording listener, and
// pumping the user-interface queue until the readers are done.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/common/UiDispatcher.h"
#include "core/filelist/FileList.h"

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

// A listener that asserts the protocol written in FileList.h: every Begin has its End before any
// other call, RowCount() at EndInsertRows is the count announced, inserted rows start at the row
// count, changed rows exist, and no call arrives while another call is still running (re-entry).
// It also counts what it saw, so tests can tell that the path they meant was taken.
class TProtocolListener : public IFileListListener {
 public:
  explicit TProtocolListener(const TFileList& list) : list_(list) {}

  int Inserts = 0;
  int Resets = 0;
  int Changes = 0;
  int ColumnChanges = 0;
  int32_t InsertedRows = 0;

  void BeginInsertRows(int32_t first, int32_t last) override {
    const TCall call(*this, "BeginInsertRows");
    EXPECT_EQ(open_, kNone) << "BeginInsertRows inside an open pair";
    EXPECT_EQ(first, list_.RowCount()) << "rows are inserted at the end";
    EXPECT_GE(last, first);
    open_ = kInsert;
    expected_ = last + 1;
    InsertedRows += last - first + 1;
  }
  void EndInsertRows() override {
    const TCall call(*this, "EndInsertRows");
    EXPECT_EQ(open_, kInsert) << "EndInsertRows without BeginInsertRows";
    EXPECT_EQ(list_.RowCount(), expected_) << "row count at EndInsertRows";
    open_ = kNone;
    ++Inserts;
    CheckRows();
  }
  void BeginReset() override {
    const TCall call(*this, "BeginReset");
    EXPECT_EQ(open_, kNone) << "BeginReset inside an open pair";
    open_ = kReset;
  }
  void EndReset() override {
    const TCall call(*this, "EndReset");
    EXPECT_EQ(open_, kReset) << "EndReset without BeginReset";
    open_ = kNone;
    ++Resets;
    CheckRows();
  }
  void RowsChanged(int32_t first, int32_t last) override {
    const TCall call(*this, "RowsChanged");
    EXPECT_EQ(open_, kNone) << "RowsChanged inside an open pair";
    EXPECT_LE(0, first);
    EXPECT_LE(first, last);
    EXPECT_LT(last, list_.RowCount());
    ++Changes;
  }
  void ColumnsChanged(bool) override {
    const TCall call(*this, "ColumnsChanged");
    EXPECT_EQ(open_, kNone) << "ColumnsChanged inside an open pair";
    ++ColumnChanges;
  }
  // At the end of a test: nothing left open.
  void ExpectClosed() const { EXPECT_EQ(open_, kNone) << "a pair was left open"; }

 private:
  enum TOpen { kNone, kInsert, kReset };
  struct TCall {
    TCall(TProtocolListener& owner, const char* name) : owner_(owner) {
      EXPECT_EQ(owner_.inCall_, nullptr) << name << " while " << owner_.inCall_ << " runs";
      owner_.inCall_ = name;
    }
    ~TCall() { owner_.inCall_ = nullptr; }
    TProtocolListener& owner_;
  };
  // Every row maps to an item, and the row count never exceeds the items.
  void CheckRows() const {
    EXPECT_LE(list_.RowCount(), list_.GetCount());
    for (int32_t row = 0; row < list_.RowCount(); ++row)
      if (!list_.IsValidIndex(list_.ItemIndexOfRow(row))) {
        ADD_FAILURE() << "row " << row << " has no item";
        return;
      }
  }

  const TFileList& list_;
  TOpen open_ = kNone;
  int32_t expected_ = 0;
  const char* inCall_ = nullptr;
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
