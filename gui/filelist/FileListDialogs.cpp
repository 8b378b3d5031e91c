#include "gui/filelist/FileListDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "core/base/TextNumbers.h"
#include "core/filelist/FileList.h"
#include "core/filelist/FileListExport.h"
#include "gui/common/QtText.h"

namespace kalvora {

namespace {

QStringList NameFilters(const std::vector<TDialogFilter>& filters) {
  QStringList names;
  for (const TDialogFilter& filter : filters)
    names << ToQString(filter.Description) + " (" + ToQString(filter.Pattern) + ")";
  return names;
}

}  // namespace

void ShowExportDialog(TFileList& list, QWidget* parent) {
  QFileDialog dialog(parent, TxtQ(kTxtExportFileList));
  dialog.setObjectName("export_dialog");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(NameFilters(ExportDialogFilters(list.FileListExportExt)));
  dialog.selectFile(ToQString(ExportProposedName()));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().first();
  if (!path.isEmpty()) list.ExportFileList(ToUtf8(path));
}

void ShowImportDialog(TFileList& list, QWidget* parent) {
  QFileDialog dialog(parent, TxtQ(kTxtImportFileList));
  dialog.setObjectName("import_dialog");
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setNameFilters(NameFilters(ImportDialogFilters(list.FileListExportExt)));
  if (dialog.exec() != QDialog::Accepted) return;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty() || !QFileInfo::exists(files.first())) return;
  for (const QString& file : files) list.ImportFileList(ToUtf8(file), false);
  list.UpdateList();
}

void ShowAddFilesDialog(TFileList& list, QWidget* parent) {
  QFileDialog dialog(parent, TxtQ(kTxtAddFilesMenu));
  dialog.setObjectName("add_files_dialog");
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setDirectory(list.LastFolder.empty() ? QDir::currentPath() : ToQString(list.LastFolder));
  if (dialog.exec() != QDialog::Accepted) return;
  list.LastFolder = ToUtf8(dialog.directory().absolutePath());
  TStrArray paths;
  for (const QString& file : dialog.selectedFiles()) paths.push_back(ToUtf8(file));
  list.AddPaths(paths, true);
}

void ShowSearchFolderDialog(TFileList& list, QWidget* parent) {
  const int title = !list.AddFiles || list.AddFolders ? kTxtSearchFolder : kTxtAddFilesFromFolder;
  const QString folder = QFileDialog::getExistingDirectory(parent, TxtQ(title), ToQString(list.LastFolder));
  if (folder.isEmpty()) return;
  list.LastFolder = ToUtf8(folder);
  if (!QFileInfo(folder).isDir()) {
    QMessageBox::critical(parent, TxtQ(kTxtError), TxtQ(kTxtDirectoryNotFound));
    return;
  }
  list.AddFolder(ToUtf8(folder), list.SearchSubDirectories, true);
}

void ShowNameFilterDialog(TFileList& list, QWidget* parent) {
  TFileNameFilterObj& filter = list.FileNameFilter();
  bool ok = false;
  const QString text = QInputDialog::getText(parent, TxtQ(kTxtFilter), TxtQ(kTxtName) + ":",
                                             QLineEdit::Normal, ToQString(filter.FilterStr), &ok);
  if (!ok) return;
  filter.SetFilter(ToUtf8(text), filter.FilterStrIsRegex, filter.FilterStrMatchCase);
  list.UpdateAfterFilterChange([parent] {
    QMessageBox box(QMessageBox::Question, TxtQ(kTxtNote),
                    TxtQ(kTxtFilesNotMatchingFilter) + "\n\n" + TxtQ(kTxtRemoveThoseFiles),
                    QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(TxtQ(kTxtYes), QMessageBox::YesRole);
    box.setDefaultButton(box.addButton(TxtQ(kTxtNo), QMessageBox::NoRole));
    box.exec();
    return box.clickedButton() == yes;
  });
}

}  // namespace kalvora
