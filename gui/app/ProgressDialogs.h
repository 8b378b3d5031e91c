// The process progress dialog of a conversion run: what is being converted, how far the run is,
// Cancel, and the question before an existing target is replaced.
#pragma once

#include <QDialog>
#include <functional>

#include "core/app/ConversionProgress.h"

class QLabel;

namespace kalvora {

class TFileProcessProgressDialog final : public QDialog, public IConversionProgress {
  Q_OBJECT

 public:
  explicit TFileProcessProgressDialog(QWidget* parent = nullptr);

  // The user asked the run to stop.
  std::function<void()> OnCancel;

  void Start(int32_t fileCount, bool showProgress) override;
  void SetCurrentFiles(const std::string& source, const std::string& target) override;
  bool ConfirmOverwrite(const std::string& target) override;
  void Finish() override;

 protected:
  void reject() override;

 private:
  QLabel* status_;
  QLabel* source_;
  int32_t fileCount_ = 0;
  int32_t current_ = 0;
};

}  // namespace kalvora
