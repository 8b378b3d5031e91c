/*
 * Runs the export and import file dialogs modally. It builds their name filters from the core's
 * description and pattern pairs, then hands the chosen paths to the list.
 */
#include "gui/filelist/FileListDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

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
  // A cancelled dialog or an empty selection exports nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  // Only the first selected file is used for the export.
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
  // The import goes ahead only if the first chosen file exists. The remaining files are passed on
  // without that check.
  if (files.isEmpty() || !QFileInfo::exists(files.first())) return;
  // Every file is imported before the single UpdateList call, so the list is refreshed once, not
  // per file.
  for (const QString& file : files) list.ImportFileList(ToUtf8(file), false);
  list.UpdateList();
}

}  // namespace kalvora
