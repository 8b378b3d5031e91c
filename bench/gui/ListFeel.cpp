/*
 * Drives the real window's file list and appends figure rows with their goals. Measure runs the
 * search first, so painting, sorting and the memory reading all work on the list it filled and
 * read. Each search round goes through the menu and folder dialog, timed by a paint watch and the
 * tick gaps, and is followed by the same search on a core list with no window.
 */
#include "bench/gui/ListFeel.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QPixmap>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/common/UiDispatcher.h"
#include "gui/common/QtText.h"
#include "tests/gui/GuiTestSupport.h"

namespace kalvora::bench {
namespace {

constexpr int kScreenRows = 40;
constexpr int kPaintsPerRound = 100;
constexpr double kRowsVisibleGoalMs = 1000;
constexpr double kColumnsGoalRatio = 1.5;
constexpr double kPaintGoalMs = 5;
constexpr double kSortGoalMs = 300;
constexpr double kMemoryGoalMiB = 200;

// Calls back at the first paint of the watched widget once the condition holds.
class TPaintWatch final : public QObject {
 public:
  TPaintWatch(QWidget& watched, std::function<bool()> condition, std::function<void()> painted)
      : watched_(watched), condition_(std::move(condition)), painted_(std::move(painted)) {
    watched_.installEventFilter(this);
  }
  ~TPaintWatch() override { watched_.removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &watched_ && event->type() == QEvent::Paint && condition_()) {
      painted_();
      // The condition is replaced after the first hit, so painted_ runs at most once per watch.
      condition_ = [] { return false; };
    }
    return false;
  }

 private:
  QWidget& watched_;
  std::function<bool()> condition_;
  std::function<void()> painted_;
};

double ResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024;
  return -1;
}

std::string ReadersOn(const TFileList& list) {
  static const char* const kNames[] = {"text", "attributes", "check sums", "folders"};
  std::string names;
  for (int32_t kind = 0; kind < ikKindCount; ++kind)
    if (list.ReadOut(static_cast<TInfoKind>(kind)))
      names += (names.empty() ? "" : ", ") + std::string(kNames[kind]);
  return names.empty() ? "none" : names;
}

}  // namespace

TListFeel::TListFeel(TMainWindow& window, TTickGaps& ticks, std::string tree, int rounds)
    : window_(window), ticks_(ticks), tree_(std::move(tree)), rounds_(rounds) {}

void TListFeel::Measure(std::vector<TRow>& rows) {
  MeasureSearch(rows);
  MeasurePaint(rows);
  MeasureSort(rows);
  MeasureMemory(rows);
}

bool TListFeel::ListIdle() const {
  const TFileList& list = window_.Controller().FileList();
  return !list.IsSearching() && !list.IsReading();
}

// From the answer in the folder dialog (the search starts when it closes) until the list is idle.
TListFeel::TSearchFigures TListFeel::SearchThroughWindow() {
  TFileList& list = window_.Controller().FileList();
  auto* view = window_.findChild<QTableView*>("lv_files");
  list.RemoveAll();
  // Handles the events of emptying the list before the watch and the timer are set up.
  QCoreApplication::processEvents();
  TSearchFigures figures;
  QElapsedTimer timer;
  TPaintWatch watch(
      *view->viewport(), [&] { return timer.isValid() && list.RowCount() > 0; },
      [&] { figures.RowsVisibleMs = Ms(timer); });
  const std::filesystem::path folder(tree_);
  test::WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog == nullptr) {
      modal->close();
      return;
    }
    // Selecting the folder by its name inside its parent makes the dialog's answer the tree folder
    // itself.
    dialog->setDirectory(ToQString(folder.parent_path().string()));
    dialog->selectFile(ToQString(folder.filename().string()));
    // The clock starts at the answer, before the dialog closes and the search begins.
    timer.start();
    static_cast<QDialog*>(dialog)->accept();  // the file dialog's own checks run as for OK
  });
  window_.findChild<QAction*>("m_searchdir")->trigger();
  // If the handler never ran, the timer is still invalid; the search is then started directly and
  // timed from there.
  if (!timer.isValid()) {
    std::printf("  the folder dialog did not answer; the search is started directly\n");
    timer.start();
    list.AddFolder(tree_, true, true);
  }
  // Both figures share the timer started at the answer, so the columns-filled time includes the
  // time until rows were visible.
  RunUntil(ticks_, [this] { return ListIdle(); });
  figures.ColumnsFilledMs = Ms(timer);
  figures.Gaps = ticks_.Figures();
  return figures;
}

double TListFeel::SearchInCore(int32_t& found) {
  const TFileList& shown = window_.Controller().FileList();
  TQueuedUiDispatcher ui;
  TFileList list(&ui);
  // Readers are switched on or off as in the window's list, so the core list reads the same
  // columns.
  for (int32_t kind = 0; kind < ikReaderCount; ++kind)
    list.SetReadOut(static_cast<TInfoKind>(kind), shown.ReadOut(static_cast<TInfoKind>(kind)));
  QElapsedTimer timer;
  timer.start();
  list.AddFolder(tree_, true, true);
  while (list.IsSearching() || list.IsReading()) ui.WaitAndProcess(std::chrono::milliseconds(2));
  const double took = Ms(timer);
  found = list.GetCount();
  return took;
}

void TListFeel::MeasureSearch(std::vector<TRow>& rows) {
  std::vector<double> visible, filled, core, ratio, gapLongest, gap99;
  for (int round = 0; round < rounds_; ++round) {
    const TSearchFigures window = SearchThroughWindow();
    int32_t coreFound = 0;
    core.push_back(SearchInCore(coreFound));
    visible.push_back(window.RowsVisibleMs);
    filled.push_back(window.ColumnsFilledMs);
    // The ratio is taken per round and its median used: 900 ms filled against 700 ms core gives
    // 1.29, within 1.5.
    ratio.push_back(window.ColumnsFilledMs / core.back());
    gapLongest.push_back(window.Gaps.LongestMs);
    gap99.push_back(window.Gaps.Percentile99Ms);
    std::printf(
        "list search round %d: %d rows visible after %.0f ms, columns filled after %.0f ms (core alone "
        "%.0f ms, %d files), longest gap %.1f ms, 99%% %.1f ms\n",
        round + 1, window_.Controller().FileList().GetCount(), visible.back(), filled.back(), core.back(),
        coreFound, gapLongest.back(), gap99.back());
  }
  std::printf("list readers on: %s\n", ReadersOn(window_.Controller().FileList()).c_str());
  // The >= 0 check fails the goal when the median is still the -1 of rounds without a qualifying
  // paint.
  rows.push_back({"list: rows visible", Format("%.0f ms", Median(visible)), "<= 1 s",
                  Median(visible) >= 0 && Median(visible) <= kRowsVisibleGoalMs});
  rows.push_back({"list: columns filled (core alone)",
                  Format("%.0f ms", Median(filled)) + Format(" (%.0f ms)", Median(core)), "", true});
  rows.push_back(
      {"list: columns / core", Format("%.2f", Median(ratio)), "<= 1.5x", Median(ratio) <= kColumnsGoalRatio});
  AddGapRows(rows, "list", Median(gapLongest), Median(gap99));
}

// The viewport rendered into a pixmap, scrolled to places spread over the list; the window is
// made tall enough for 40 rows.
void TListFeel::MeasurePaint(std::vector<TRow>& rows) {
  auto* view = window_.findChild<QTableView*>("lv_files");
  const QSize before = window_.size();
  const int rowHeight = view->verticalHeader()->defaultSectionSize();
  // With 24-pixel rows, 40 rows need 960 pixels, so a 600-pixel viewport makes the window 360
  // pixels taller; a taller viewport leaves the size alone.
  const int missing = kScreenRows * rowHeight - view->viewport()->height();
  if (missing > 0) window_.resize(window_.width(), window_.height() + missing);
  QCoreApplication::processEvents();
  QWidget& viewport = *view->viewport();
  QPixmap pixmap(viewport.size());
  QScrollBar& bar = *view->verticalScrollBar();
  std::vector<double> took;
  for (int paint = 0; paint < rounds_ * kPaintsPerRound; ++paint) {
    // Multiplying by 2654435761 with 32-bit wraparound, modulo maximum + 1, scatters the positions
    // over the whole scroll range, the same ones each run.
    bar.setValue(static_cast<int>(static_cast<uint32_t>(paint) * 2654435761U %
                                  static_cast<uint32_t>(bar.maximum() + 1)));
    QElapsedTimer timer;
    timer.start();
    // render paints synchronously into the pixmap, so the timer covers one full paint of the
    // visible rows.
    viewport.render(&pixmap);
    took.push_back(Ms(timer));
  }
  std::printf("list paint: %d rows on screen, %zu paints, slowest %.1f ms\n", viewport.height() / rowHeight,
              took.size(), *std::max_element(took.begin(), took.end()));
  rows.push_back({"list: paint a screen of 40 rows", Format("%.2f ms", Median(took)), "< 5 ms",
                  Median(took) < kPaintGoalMs});
  window_.resize(before);
  QCoreApplication::processEvents();
}

// Clicks on the Name column's header (ascending and descending in turn) until the view has
// painted the result.
void TListFeel::MeasureSort(std::vector<TRow>& rows) {
  const TFileList& list = window_.Controller().FileList();
  auto* view = window_.findChild<QTableView*>("lv_files");
  QHeaderView& header = *view->horizontalHeader();
  int nameColumn = 0;
  for (int column = 0; column < static_cast<int>(list.Columns().VisibleList().size()); ++column)
    if (list.Columns().VisibleColumn(column).ColumnType == flvColName) nameColumn = column;
  const QPoint onName(header.sectionViewportPosition(nameColumn) + header.sectionSize(nameColumn) / 2,
                      header.height() / 2);
  std::vector<double> took;
  for (int click = 0; click < 2 * rounds_; ++click) {
    QElapsedTimer timer;
    timer.start();
    // Each click flips the sort order, so 2 * rounds clicks alternate ascending and descending.
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, onName);
    QCoreApplication::processEvents();
    // repaint paints at once, so the timing ends only after the sorted rows are drawn.
    view->viewport()->repaint();
    took.push_back(Ms(timer));
  }
  std::printf("list sort: %d rows, first row now %s\n", list.RowCount(),
              list.GetCellText(0, nameColumn).c_str());
  rows.push_back({"list: sort by name (header click)", Format("%.0f ms", Median(took)), "< 300 ms",
                  Median(took) < kSortGoalMs});
}

void TListFeel::MeasureMemory(std::vector<TRow>& rows) {
  // Taken after the other phases, so the figure includes the filled and read list.
  const double mib = ResidentMiB();
  rows.push_back({"list: resident memory, all read", Format("%.0f MB", mib), "< 200 MB",
                  mib >= 0 && mib < kMemoryGoalMiB});
}

}  // namespace kalvora::bench
