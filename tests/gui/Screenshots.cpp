// `make screenshots`: renders the windows into PNG files, one set per language, so their layout
// can be looked at without a desktop. Usage: kalvora_screenshots OUTPUT_FOLDER SAMPLES_FOLDER
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QSplitter>
#include <QTest>
#include <cstdio>
#include <filesystem>

#include "core/app/ConversionOptionTabs.h"
#include "core/common/TextRules.h"
#include "gui/common/QtText.h"
#include "tests/gui/GuiTestSupport.h"

namespace kalvora::test {
namespace {

void Save(QWidget* widget, const QString& folder, const QString& name) {
  const QString path = folder + "/" + name + ".png";
  if (!widget->grab().save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

TStrArray SampleFiles(const std::string& folder) {
  TStrArray files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

void MainWindowShots(const std::string& language, const QString& folder, const std::string& samples) {
  TWindowFixture fixture(language);
  TMainWindow& window = *fixture.Window;
  window.show();
  QTest::qWaitForWindowExposed(&window);
  Save(&window, folder, QString::fromStdString(language) + "-main-empty");
  TStrArray files = SampleFiles(samples);
  // Twenty rows of several encodings: the samples, copied under further names.
  TStrArray rows;
  for (int i = 0; rows.size() < 20; ++i) {
    const std::string& source = files[i % files.size()];
    const std::string copy =
        fixture.Home / ("file" + std::to_string(i) + "-" + std::string(FileNameOf(source)));
    std::filesystem::copy_file(source, copy);
    rows.push_back(copy);
  }
  TFileList& list = window.Controller().FileList();
  list.AddPaths(rows, true);
  QTest::qWaitFor([&] { return list.GetCount() == 20 && !list.IsReading(); }, 5000);
  QTest::qWait(100);
  Save(&window, folder, QString::fromStdString(language) + "-main-files");
}

// The right panel with the option tabs closed, then both open and active, at the narrowest width
// the splitter allows, and in a small window where the column has to scroll.
void OptionTabsShots(const std::string& language, const QString& folder) {
  TWindowFixture fixture(language);
  TMainWindow& window = *fixture.Window;
  window.show();
  QTest::qWaitForWindowExposed(&window);
  auto* panel = window.findChild<QWidget*>("pa_actions");
  auto* splitter = window.findChild<QSplitter*>("splitter_files_actions");
  const QString prefix = QString::fromStdString(language) + "-options-";
  Save(panel, folder, prefix + "closed");
  TSettingsContainer& tabs = window.Controller().OptionTabs();
  for (int32_t tab : {kTabLineBreaks, kTabEncoding}) tabs.SwitchTabByUser(tab, true);
  splitter->setSizes({window.width(), 0});
  QTest::qWait(50);
  Save(panel, folder, prefix + "open");
  window.resize(640, 420);
  splitter->setSizes({window.width(), 0});
  QTest::qWait(50);
  Save(panel, folder, prefix + "open-small");
}

}  // namespace
}  // namespace kalvora::test

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fputs("usage: kalvora_screenshots OUTPUT_FOLDER SAMPLES_FOLDER\n", stderr);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder);
  for (const char* language : {"en", "de", "ru", "zh"})
    kalvora::test::MainWindowShots(language, folder, argv[2]);
  for (const char* language : {"en", "de", "ru", "zh"}) kalvora::test::OptionTabsShots(language, folder);
  return 0;
}
