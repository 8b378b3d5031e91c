// The list's dialogs for adding files: the add-files dialog, the folder search dialog (then the
// folder search with its progress dialog) and the filter options dialog with its question.
#pragma once

class QWidget;

namespace kalvora {

class TFileList;

void ShowAddFilesDialog(QWidget* parent, TFileList& list);
void ShowSearchFolderDialog(QWidget* parent, TFileList& list);
void ShowFilterDialog(QWidget* parent, TFileList& list);

}  // namespace kalvora
