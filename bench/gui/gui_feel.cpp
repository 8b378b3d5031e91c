// The main window's speed and feel, measured on generated files (in a temporary folder, removed at
// the end) with the real window, and the real program where it can be driven from outside:
//  - a conversion run over 20,000 small CR LF files with the progress dialog (Convert clicked, new
//    files into another folder), against the batch run of the same files, in-process and as the
//    program; interleaved rounds, the targets removed between them outside the timing;
//  - the event loop's longest gap during those runs;
//  - the file list's figures with 100,000 files (ListFeel.h): the folder search through the window,
//    painting, sorting and memory;
//  - the time from process start to the main window's first paint, for this program's own window
//    (in a child process) and for the program itself (stopped at its first paint by a Qt plugin).
// Prints a table of medians and their goals; exit status 1 when a goal is missed.
//
// kalvora_gui_feel [--rounds N] [--files N]          (run it with QT_QPA_PLATFORM=offscreen)
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchTree.h"
#include "bench/gui/FeelCorpus.h"
#include "bench/gui/FeelFigures.h"
#include "bench/gui/ListFeel.h"
#include "bench/gui/TickGaps.h"
#include "core/app/BatchMode.h"
#include "core/app/ConversionOptionTabs.h"
#include "core/engine/LineBreaks.h"
#include "core/frame/CommandLine.h"
#include "gui/common/QtText.h"
#include "tests/gui/GuiTestSupport.h"

namespace kalvora::bench {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

constexpr int kTickMs = 2;
constexpr double kRunSlowdownGoal = 1.10;
constexpr double kFirstPaintGoalMs = 300;
constexpr char kFirstPaintSwitch[] = "--first-paint";

size_t FileCount(const std::string& folder) {
  size_t count = 0;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error))
    if (it->is_regular_file()) ++count;
  return count;
}

QProcessEnvironment ChildEnvironment(const TempDir& home) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("HOME", ToQString(home.Path()));
  environment.insert("XDG_CONFIG_HOME", ToQString(home / ".config"));
  environment.insert("LANGUAGE", "en");
  return environment;
}

struct TFirstPaint {
  double FromStartMs = -1;  // from starting the process; -1 when it never painted
  double FromMainMs = -1;   // as the process itself tells it, when it does
};

// Starts the process and waits for its line "painted", which may carry the process's own
// milliseconds since its main began.
TFirstPaint TimeToFirstPaint(const QString& program, const QStringList& arguments,
                             const QProcessEnvironment& environment) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QElapsedTimer timer;
  timer.start();
  process.start(program, arguments);
  TFirstPaint paint;
  QByteArray output;
  while (process.waitForReadyRead(10000)) {
    output += process.readAllStandardOutput();
    if (output.contains("painted") && output.endsWith('\n')) {
      paint.FromStartMs = Ms(timer);
      bool number = false;
      const double fromMain = output.trimmed().split(' ').value(1).toDouble(&number);
      if (number) paint.FromMainMs = fromMain;
      break;
    }
  }
  if (!process.waitForFinished(10000)) process.kill();
  return paint;
}

// The child's part of the start measurement: the window as the program builds it, over a home of
// its own; prints "painted" with the milliseconds since main began, at its first paint.
class TFirstPaintFilter final : public QObject {
 public:
  TFirstPaintFilter(const QElapsedTimer& sinceMain, QWidget& window)
      : sinceMain_(sinceMain), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::Paint && !painted_) {
      painted_ = true;
      std::printf("painted %.1f\n", Ms(sinceMain_));
      std::fflush(stdout);
      QCoreApplication::exit(0);
    }
    return false;
  }

 private:
  const QElapsedTimer& sinceMain_;
  QWidget& window_;
  bool painted_ = false;
};

int FirstPaintChild(int argc, char** argv, const QElapsedTimer& sinceMain) {
  QApplication app(argc, argv);
  const TempDir home;
  TMainWindow window(test::TestEnvironment(home));
  window.FormCreate({});
  TFirstPaintFilter filter(sinceMain, window);
  window.installEventFilter(&filter);
  window.show();
  return QApplication::exec();
}

class TFeel {
 public:
  TFeel(int rounds, int files) : rounds_(rounds), files_(files) {}

  int Run() {
    MeasureStart();
    QElapsedTimer making;
    making.start();
    MakeRunCorpus(runCorpus_, files_);
    MakeTree(readTree_);
    std::printf("corpus: %d run files and %d files to read made in %.1f s\n", files_,
                kFolders * kFilesPerFolder, Ms(making) / 1000);
    SetUpWindow();
    MeasureRuns();
    TListFeel(*window_, ticks_, readTree_, rounds_).Measure(rows_);
    return PrintTable();
  }

 private:
  void MeasureStart() {
    const QString self = QCoreApplication::applicationFilePath();
    const QStringList pluginPath{"-plugin", "kalvora_first_paint"};
    QProcessEnvironment binaryEnvironment = ChildEnvironment(startHome_);
    binaryEnvironment.insert("QT_PLUGIN_PATH", KALVORA_FIRST_PAINT_PLUGIN_DIR);
    std::vector<double> window, windowFromMain, binary;
    for (int round = 0; round < rounds_; ++round) {
      const TFirstPaint own = TimeToFirstPaint(self, {kFirstPaintSwitch}, ChildEnvironment(startHome_));
      window.push_back(own.FromStartMs);
      windowFromMain.push_back(own.FromMainMs);
      binary.push_back(TimeToFirstPaint(KALVORA_BINARY, pluginPath, binaryEnvironment).FromStartMs);
      std::printf("start round %d: window %.0f ms (%.0f ms from its main), program %.0f ms\n", round + 1,
                  window.back(), windowFromMain.back(), binary.back());
    }
    AddTimeRow("start: window to first paint", Median(window));
    AddTimeRow("start: the same from its main", Median(windowFromMain));
    AddTimeRow("start: program to first paint", Median(binary));
  }

  void AddTimeRow(const std::string& phase, double ms) {
    rows_.push_back(
        {phase, ms < 0 ? "no paint" : Format("%.0f ms", ms), "< 300 ms", ms >= 0 && ms < kFirstPaintGoalMs});
  }

  void SetUpWindow() {
    window_ = std::make_unique<TMainWindow>(test::TestEnvironment(windowHome_));
    window_->FormCreate({});
    test::ShowAndWait(window_.get());
    TMainController& controller = window_->Controller();
    controller.OptionTabs().SetTabActive(kTabLineBreaks, true);
    controller.OptionTabs().ChangeValueByUser(kCtlLineBreakWrite, static_cast<int32_t>(lbLF));
    TSaveSettingsContainer& storage = controller.Storage();
    storage.SetOptOverwriteFile(false);
    storage.SetValFolder(targets_);
    storage.SetValName(kKeepPattern);
    storage.SetValFormat(kKeepPattern);
  }

  bool ListIdle() {
    const TFileList& list = window_->Controller().FileList();
    return !list.IsSearching() && !list.IsReading();
  }

  // The window's run, from the click on Convert until the run has ended; without the dialog the
  // run is started as the controller starts one without progress (for telling apart what the
  // dialog costs).
  double GuiRun(bool withDialog, TGapFigures& gaps) {
    TMainController& controller = window_->Controller();
    QElapsedTimer timer;
    timer.start();
    if (withDialog) {
      window_->findChild<QPushButton*>("bt_convert")->click();
    } else {
      controller.StartRun(false, false);
    }
    RunUntil(ticks_, [&] { return !controller.RunActive(); });
    const double took = Ms(timer);
    gaps = ticks_.Figures();
    return took;
  }

  // One worker, as the window's run: the figure is what the window and its dialog cost.
  TStrArray BatchArguments() const {
    return {"-batch", "lb=lf", "jobs=1", "save-folder=" + targets_, runCorpus_};
  }

  double BatchInProcess() {
    std::FILE* null = std::fopen("/dev/null", "w");
    QElapsedTimer timer;
    timer.start();
    RunBatchMode(BatchArguments(), null, null, test::TestEnvironment(batchHome_));
    const double took = Ms(timer);
    std::fclose(null);
    return took;
  }

  double BatchProgram() {
    QStringList arguments;
    for (const std::string& argument : BatchArguments()) arguments << ToQString(argument);
    QProcess process;
    process.setProcessEnvironment(ChildEnvironment(batchHome_));
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(KALVORA_BINARY, arguments);
    process.waitForFinished(-1);
    return Ms(timer);
  }

  // The batch run searches its folder before it converts; that much is taken off for comparing
  // the conversions alone (the window's list was filled before the click).
  double BatchSearch() {
    QElapsedTimer timer;
    timer.start();
    TFileList list(nullptr);
    list.AddFolder(runCorpus_, true, true);
    return Ms(timer);
  }

  void CheckTargets(const char* which) {
    const size_t made = FileCount(targets_);
    if (made != static_cast<size_t>(files_))
      std::printf("  %s made %zu files instead of %d\n", which, made, files_);
    fs::remove_all(targets_);
  }

  void MeasureRuns() {
    TFileList& list = window_->Controller().FileList();
    list.AddFolder(runCorpus_, true, true);
    RunUntil(ticks_, [this] { return ListIdle(); });
    std::printf("window list: %d files\n", list.GetCount());
    std::vector<double> gui, unpaced, inProcess, program, search, gapLongest, gap99;
    for (int round = 0; round < rounds_; ++round) {
      // A different one goes first each round, so none always meets a cold or a warm cache.
      for (int step = 0; step < 4; ++step) {
        switch ((round + step) % 4) {
          case 0: {
            TGapFigures gaps;
            gui.push_back(GuiRun(true, gaps));
            gapLongest.push_back(gaps.LongestMs);
            gap99.push_back(gaps.Percentile99Ms);
            CheckTargets("window");
            break;
          }
          case 3: {
            TGapFigures gaps;
            unpaced.push_back(GuiRun(false, gaps));
            CheckTargets("window without dialog");
            break;
          }
          case 1:
            inProcess.push_back(BatchInProcess());
            CheckTargets("batch");
            break;
          case 2:
            program.push_back(BatchProgram());
            CheckTargets("program");
            break;
        }
      }
      search.push_back(BatchSearch());
      std::printf(
          "run round %d: window %.0f ms (longest gap %.1f ms, 99%% %.1f ms), without dialog %.0f ms, batch "
          "%.0f ms, "
          "program %.0f ms, search %.0f ms\n",
          round + 1, gui.back(), gapLongest.back(), gap99.back(), unpaced.back(), inProcess.back(),
          program.back(), search.back());
    }
    const double conversion = Median(inProcess) - Median(search);
    const double ratio = Median(gui) / conversion;
    rows_.push_back({"run: window (progress dialog)", Format("%.0f ms", Median(gui)), "", true});
    rows_.push_back({"run: window without dialog", Format("%.0f ms", Median(unpaced)), "", true});
    rows_.push_back({"run: batch in-process (search)",
                     Format("%.0f ms", Median(inProcess)) + Format(" (%.0f ms)", Median(search)), "", true});
    rows_.push_back({"run: batch program", Format("%.0f ms", Median(program)), "", true});
    rows_.push_back(
        {"run: window / batch conversion", Format("%.2f", ratio), "<= 1.10", ratio <= kRunSlowdownGoal});
    rows_.push_back({"run: window / batch with search", Format("%.2f", Median(gui) / Median(inProcess)),
                     "<= 1.10", Median(gui) / Median(inProcess) <= kRunSlowdownGoal});
    AddGapRows(rows_, "run", Median(gapLongest), Median(gap99));
  }

  int PrintTable() const {
    std::printf("\n%-34s %-22s %-10s %s\n", "phase", "figure (median)", "goal", "met");
    bool allMet = true;
    for (const TRow& row : rows_) {
      const bool hasGoal = !row.Goal.empty();
      std::printf("%-34s %-22s %-10s %s\n", row.Phase.c_str(), row.Figure.c_str(), row.Goal.c_str(),
                  hasGoal ? (row.Met ? "yes" : "no") : "");
      allMet = allMet && row.Met;
    }
    return allMet ? 0 : 1;
  }

  const int rounds_;
  const int files_;
  const TempDir scratch_;
  const TempDir startHome_;
  const TempDir windowHome_;
  const TempDir batchHome_;
  const std::string runCorpus_ = scratch_ / "run";
  const std::string readTree_ = scratch_ / "read";
  const std::string targets_ = scratch_ / "targets";
  TTickGaps ticks_{kTickMs};
  std::unique_ptr<TMainWindow> window_;
  std::vector<TRow> rows_;
};

int ArgumentValue(int argc, char** argv, const char* name, int fallback) {
  for (int at = 1; at + 1 < argc; ++at)
    if (std::strcmp(argv[at], name) == 0) return std::max(1, std::atoi(argv[at + 1]));
  return fallback;
}

}  // namespace
}  // namespace kalvora::bench

int main(int argc, char** argv) {
  QElapsedTimer sinceMain;
  sinceMain.start();
  using namespace kalvora::bench;
  // Each round's line as it is measured, also into a pipe or a file.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc > 1 && std::strcmp(argv[1], kFirstPaintSwitch) == 0) return FirstPaintChild(argc, argv, sinceMain);
  QApplication app(argc, argv);
  TFeel feel(ArgumentValue(argc, argv, "--rounds", 5), ArgumentValue(argc, argv, "--files", 20000));
  return feel.Run();
}
