// The information window: the six pages of the Info menu (help and introduction, reporting a bug,
// other software, individual versions, donating, licence and about) in a list on the left and the
// chosen page on the right. The page texts come from the core (core/frame/InfoPages.h); links open
// in the browser. It does not block the main window and lives as long as its parent.
#pragma once

#include <QDialog>

#include "core/frame/InfoPages.h"

class QListWidget;
class QTextBrowser;

namespace kalvora {

class TInfoWindow final : public QDialog {
  Q_OBJECT

 public:
  explicit TInfoWindow(QWidget* parent);

  // Shows the window at page 0 ... 5 and brings it to the front.
  void ShowPage(int page);
  // The program's names, version and language; the open page is shown again in that language.
  void SetContext(const TInfoContext& context);
  [[nodiscard]] int CurrentPage() const;

 private:
  void ShowCurrentPage();

  TInfoContext context_;
  QListWidget* pages_ = nullptr;
  QTextBrowser* text_ = nullptr;
};

}  // namespace kalvora
