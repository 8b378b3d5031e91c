/*
 * A non-modal dialog with a list of page titles on the left and the selected page rendered as HTML
 * on the right. SetContext fills in the titles for a context and redraws; ShowPage selects a page
 * and brings the window to the front. Links are not followed inside the widget; a click passes the
 * address to OpenWebPage.
 */
#include "gui/frame/InfoWindow.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "core/base/TextNumbers.h"
#include "gui/common/QtText.h"
#include "gui/frame/WebPageOpener.h"

namespace kalvora {
namespace {

QString PageHtml(const TInfoPage& page) {
  // All page text is HTML-escaped, so markup characters in titles or paragraphs show literally.
  QString html = "<h2>" + ToQString(page.Title).toHtmlEscaped() + "</h2>";
  for (const TInfoParagraph& paragraph : page.Paragraphs) {
    const QString text = ToQString(paragraph.Text).toHtmlEscaped();
    if (paragraph.Heading) {
      html += "<h3>" + text + "</h3>";
      continue;
    }
    html += "<p>" + text;
    if (!paragraph.LinkAddress.empty()) {
      const QString address = ToQString(paragraph.LinkAddress).toHtmlEscaped();
      // The escaped address serves as both the link target and the visible text.
      html += "<br><a href=\"" + address + "\">" + address + "</a>";
    }
    html += "</p>";
  }
  return html;
}

}  // namespace

TInfoWindow::TInfoWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("info_window");
  setModal(false);
  pages_ = new QListWidget(this);
  pages_->setObjectName("lb_pages");
  // Rows start empty; their titles come from SetContext.
  for (int page = 0; page < kInfoPageCount; ++page) pages_->addItem(QString());
  text_ = new QTextBrowser(this);
  text_->setObjectName("tb_page");
  // Links are not followed inside the browser widget; anchorClicked passes them on to OpenWebPage.
  text_->setOpenLinks(false);
  connect(text_, &QTextBrowser::anchorClicked, this,
          [this](const QUrl& url) { OpenWebPage(this, ToUtf8(url.toString())); });
  connect(pages_, &QListWidget::currentRowChanged, this, &TInfoWindow::ShowCurrentPage);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

  auto* body = new QHBoxLayout;
  body->addWidget(pages_);
  body->addWidget(text_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addWidget(buttons);
  resize(760, 480);
}

void TInfoWindow::SetContext(const TInfoContext& context) {
  context_ = context;
  for (int page = 0; page < kInfoPageCount; ++page)
    pages_->item(page)->setText(ToQString(InfoPage(page, context_).Title));
  // The list is as wide as its longest title in this language.
  pages_->setFixedWidth(pages_->sizeHintForColumn(0) + 2 * pages_->frameWidth() + 8);
  ShowCurrentPage();
}

int TInfoWindow::CurrentPage() const {
  return pages_->currentRow();
}

void TInfoWindow::ShowPage(int page) {
  // An out-of-range page falls back to page 0; for example, ShowPage(-1) shows page 0.
  pages_->setCurrentRow(page >= 0 && page < kInfoPageCount ? page : 0);
  ShowCurrentPage();
  show();
  // Raising and activating brings a window that is already open to the front.
  raise();
  activateWindow();
}

void TInfoWindow::ShowCurrentPage() {
  // currentRow is -1 when no row is selected, which maps to page 0.
  const TInfoPage page = InfoPage(std::max(0, pages_->currentRow()), context_);
  setWindowTitle(ToQString(page.Title));
  text_->setHtml(PageHtml(page));
}

}  // namespace kalvora
