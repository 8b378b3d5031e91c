// The file list's figures with 100,000 files in the window: the folder search started from the
// window's menu (its folder dialog answered, the search progress dialog shown, the default
// filters), with the event loop's longest gap, the time until rows are on screen and until every
// column is filled, against the same search and readers run by the core list without a window;
// painting a screen of 40 rows at many scroll positions; sorting by name with a header click,
// the view's update included; and the process's resident memory with the list filled and read.
#pragma once

#include <string>
#include <vector>

#include "bench/gui/FeelFigures.h"
#include "bench/gui/TickGaps.h"
#include "gui/app/MainWindow.h"

namespace kalvora::bench {

class TListFeel {
 public:
  // tree: a folder of 100,000 files (BenchTree.h); the list is emptied first.
  TListFeel(TMainWindow& window, TTickGaps& ticks, std::string tree, int rounds);

  void Measure(std::vector<TRow>& rows);

 private:
  struct TSearchFigures {
    double RowsVisibleMs = -1;
    double ColumnsFilledMs = 0;
    TGapFigures Gaps;
  };
  TSearchFigures SearchThroughWindow();
  // The same search and readers on a list of the core alone; the milliseconds until both ended.
  double SearchInCore(int32_t& found);
  void MeasureSearch(std::vector<TRow>& rows);
  void MeasurePaint(std::vector<TRow>& rows);
  void MeasureSort(std::vector<TRow>& rows);
  void MeasureMemory(std::vector<TRow>& rows);
  [[nodiscard]] bool ListIdle() const;

  TMainWindow& window_;
  TTickGaps& ticks_;
  const std::string tree_;
  const int rounds_;
};

}  // namespace kalvora::bench
