// A small window with what the list knows of one item (path, size, dates, text information, check
// sums) and, read in the background, its permissions and owner.
#pragma once

#include <QDialog>
#include <cstdint>

class QFormLayout;

namespace kalvora {

class TFileList;

class TPropertiesWindow final : public QDialog {
  Q_OBJECT

 public:
  TPropertiesWindow(const TFileList& list, int32_t itemIndex, QWidget* parent = nullptr);

 private:
  void AddLine(const QString& caption, const QString& text, const QString& name = {});
  void ReadOwnershipInBackground(const QString& path);

  QFormLayout* form_;
};

// Opens a window for the item; it deletes itself when closed.
void ShowPropertiesWindow(const TFileList& list, int32_t itemIndex, QWidget* parent);

}  // namespace kalvora
