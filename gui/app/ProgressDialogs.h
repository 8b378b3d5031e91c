// The progress windows over TBaseProgressDialogObj (core/app/ProgressDialogModel.h): the conversion
// run's process dialog with its overwrite question, and the folder search dialog. The model decides
// what is shown and when; these only draw it and forward Cancel and the answers.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "core/app/ConversionProgress.h"
#include "core/app/ProgressDialogModel.h"
#include "core/filelist/FileList.h"

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace kalvora {

// The window shared by both dialogs: icon, heading, progress bar, the model's rows and Cancel.
class TProgressDialogView : public QDialog {
  Q_OBJECT

 public:
  explicit TProgressDialogView(QWidget* parent);

  [[nodiscard]] const TBaseProgressDialogObj& Model() const { return model_; }

 protected:
  // Takes a new model for an operation and shows its captions and rows.
  void SetModel(TBaseProgressDialogObj model);
  // Every value as the model holds it now.
  void Redraw();
  void resizeEvent(QResizeEvent* event) override;

  TBaseProgressDialogObj model_;
  QLabel* heading_;
  QVBoxLayout* body_;
  QHBoxLayout* buttons_;
  QPushButton* cancel_;

 private:
  static constexpr size_t kRowCount = 6;
  QProgressBar* bar_;
  QGridLayout* rows_;
  std::array<QLabel*, kRowCount> captions_{};
  std::array<QLabel*, kRowCount> values_{};
};

class TFileProcessProgressDialog final : public TProgressDialogView, public IConversionProgress {
  Q_OBJECT

 public:
  explicit TFileProcessProgressDialog(QWidget* parent = nullptr);

  // The user asked the run to stop.
  std::function<void()> OnCancel;

  void Start(int32_t fileCount, bool showProgress) override;
  void SetCurrentFiles(const std::string& source, const std::string& target) override;
  // Answers from the run's remembered decision at once, or asks inside the window, modally, and
  // answers when the user has chosen.
  void ConfirmOverwrite(const std::string& target, std::function<void(bool)> answer) override;
  void Finish() override;

 protected:
  void reject() override;

 private:
  void ShowQuestion(bool shown);
  void Answer(TOverwriteAnswer answer);
  void Cancel();

  QLabel* questionHeading_;
  QLabel* questionDescription_;
  QCheckBox* remember_;
  QPushButton* yes_;
  QPushButton* yesToAll_;
  QPushButton* no_;
  QPushButton* noToAll_;
  std::function<void(bool)> pendingAnswer_;  // set while the question waits for the user
  QString caption_;                          // the window's caption before the question
};

// Shown while a folder search runs; its Cancel reaches the search at its next progress report.
class TFileSearchProgressDialog final : public TProgressDialogView {
  Q_OBJECT

 public:
  explicit TFileSearchProgressDialog(QWidget* parent = nullptr);

  // A new search; shown or not, it still takes the progress and a Cancel.
  void Start(const TFolderSearchProgress& progress, bool shown);
  void Update(const TFolderSearchProgress& progress);
  void Finish();
  [[nodiscard]] bool Canceled() const { return model_.Canceled; }

 protected:
  void reject() override;
};

}  // namespace kalvora
