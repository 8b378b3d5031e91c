// The file dialogs of the file list: export and import of list files. Each runs modally and hands
// the result to the list.
#pragma once

class QWidget;

namespace kalvora {

class TFileList;

void ShowExportDialog(TFileList& list, QWidget* parent);
void ShowImportDialog(TFileList& list, QWidget* parent);

}  // namespace kalvora
