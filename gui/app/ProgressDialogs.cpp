#include "gui/app/ProgressDialogs.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/TextNumbers.h"
#include "gui/common/QtText.h"

namespace kalvora {

TFileProcessProgressDialog::TFileProcessProgressDialog(QWidget* parent)
    : QDialog(parent), status_(new QLabel(this)), source_(new QLabel(this)) {
  setObjectName("ProcessProgress");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(status_);
  layout->addWidget(source_);
  auto* cancel = new QPushButton(TxtQ(kTxtCancel), this);
  layout->addWidget(cancel);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFileProcessProgressDialog::Start(int32_t fileCount, bool showProgress) {
  fileCount_ = fileCount;
  current_ = 0;
  setWindowTitle(TxtQ(kTxtProcessingFiles));
  if (showProgress) show();
}

void TFileProcessProgressDialog::SetCurrentFiles(const std::string& source, const std::string&) {
  ++current_;
  status_->setText(QString("%1 / %2").arg(current_).arg(fileCount_));
  source_->setText(ToQString(source));
}

bool TFileProcessProgressDialog::ConfirmOverwrite(const std::string& target) {
  return QMessageBox::question(this, TxtQ(kTxtFileAlreadyExists), ToQString(target)) == QMessageBox::Yes;
}

void TFileProcessProgressDialog::Finish() {
  hide();
}

void TFileProcessProgressDialog::reject() {
  if (OnCancel) OnCancel();
}

}  // namespace kalvora
