// The file dialogs of the file list: export and import of list files, adding files, searching a
// folder, and the name filter. Each runs modally and hands the result to the list.
#pragma once

class QWidget;

namespace kalvora {

class TFileList;

void ShowExportDialog(TFileList& list, QWidget* parent);
void ShowImportDialog(TFileList& list, QWidget* parent);
void ShowAddFilesDialog(TFileList& list, QWidget* parent);
// A folder chooser; the search runs with the list's own search options.
void ShowSearchFolderDialog(TFileList& list, QWidget* parent);
// The name filter's text; items that no longer match go by the list's filter-change option.
void ShowNameFilterDialog(TFileList& list, QWidget* parent);

}  // namespace kalvora
