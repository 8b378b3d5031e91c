/*
 * Runs the file list's three adding dialogs modally and passes their values to the core's
 * functions, which change the list. A dialog closed without accepting returns before any core
 * call.
 */
#include "gui/filelist/AddingDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

#include "core/base/TextNumbers.h"
#include "core/filelist/AddingDialogs.h"
#include "core/filelist/FileList.h"
#include "gui/app/QuestionDialog.h"
#include "gui/common/QtText.h"
#include "gui/search/DirSelectDialog.h"
#include "gui/search/FileFilterOptionsDialog.h"

namespace kalvora {

void ShowAddFilesDialog(QWidget* parent, TFileList& list) {
  QFileDialog dialog(parent, TxtQ(kTxtAddFilesMenu), ToQString(AddFilesDialogFolder(list)));
  dialog.setObjectName("addfiles");
  dialog.setFileMode(QFileDialog::ExistingFiles);
  QStringList filters;
  for (const std::string& filter : AddFilesDialogNameFilters(list.FileExtensionFilter()))
    filters.push_back(ToQString(filter));
  dialog.setNameFilters(filters);
  if (dialog.exec() != QDialog::Accepted) return;
  TStrArray files;
  for (const QString& file : dialog.selectedFiles()) files.push_back(ToUtf8(file));
  // The folder the dialog ended in is passed along with the chosen files.
  AddFilesDialogAccepted(list, ToUtf8(dialog.directory().absolutePath()), files);
}

void ShowSearchFolderDialog(QWidget* parent, TFileList& list) {
  TDirSelectDialog dialog(SearchFolderDialogValues(list), true, parent);
  dialog.StrCaption = TxtQ(SearchFolderDialogCaption(list));
  if (!dialog.Execute()) return;
  // Only the folder-not-found outcome shows a message here.
  if (SearchFolderDialogAccepted(list, dialog.Values()) == TSearchFolderOutcome::FolderNotFound)
    QMessageBox::critical(parent, TxtQ(kTxtError), TxtQ(kTxtDirectoryNotFound));
}

void ShowFilterDialog(QWidget* parent, TFileList& list) {
  TFileFilterOptionsDialog dialog(FilterDialogValues(list), parent);
  if (!dialog.Execute()) return;
  // When the core calls this question, the empty cancel caption gives a two-button dialog. Only
  // Yes returns true, so No, Escape and closing the window all return false.
  FilterDialogAccepted(list, dialog.Values(), [parent] {
    return AskQuestion(parent, TxtQ(kTxtNote), ToQString(FilterChangeQuestion()), TxtQ(kTxtYes), TxtQ(kTxtNo),
                       {}) == TQuestionAnswer::Yes;
  });
}

}  // namespace kalvora
