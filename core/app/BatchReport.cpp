/*
 * Turns a batch run's events into console lines and counters, then a summary and an exit status.
 * Every line goes through Line, which escapes the text into a reused buffer before writing it, and
 * messages are built in line_, another reused buffer. FileDone and the warning methods update the
 * counters that PrintSummary and ExitStatus read, so those two belong after the run's last event.
 * Canceled latches the interrupt flag into interrupted_, which then marks the summary and makes
 * the exit status 1.
 */
#include "core/app/BatchReport.h"

#include "core/common/PrintableText.h"
#include "core/common/Types.h"

namespace kalvora {

namespace {

constexpr std::string_view kProgram = "kalvora: ";

// Files(1) gives "1 file" and Files(3) gives "3 files".
std::string Files(int32_t count) {
  return std::to_string(count) + (count == 1 ? " file" : " files");
}

}  // namespace

TBatchReport::TBatchReport(std::FILE* out, std::FILE* err) : out_(out), err_(err) {}

void TBatchReport::Line(std::FILE* stream, std::string_view text) {
  // A name may hold any byte: one line per file, whatever it holds.
  printable_.clear();
  AppendPrintable(printable_, text);
  printable_ += '\n';
  std::fwrite(printable_.data(), 1, printable_.size(), stream);
}

const std::string& TBatchReport::StatusTextOf(int32_t status) const {
  // Without Texts set, the report's own English texts are used.
  return StatusText(Texts != nullptr ? *Texts : englishTexts_, status);
}

void TBatchReport::Warning(std::string_view text) {
  line_.assign(kProgram).append("warning: ").append(text);
  Line(err_, line_);
}

void TBatchReport::FolderUnreadable(std::string_view folder, std::string_view reason) {
  folderUnreadable_ = true;
  line_.assign(kProgram)
      .append("warning: ")
      .append(folder)
      .append(": cannot be read (")
      .append(reason)
      .append(")");
  Line(err_, line_);
}

void TBatchReport::UnusableArgument(std::string_view text) {
  unusableArgument_ = true;
  line_.assign(kProgram).append(text);
  Line(err_, line_);
}

void TBatchReport::StoppedBeforeFiles() {
  // Setting nothingToConvert_ makes PrintSummary print nothing, and the exit status becomes 2
  // unless a failure or interrupt raised it to 1.
  nothingToConvert_ = true;
  line_.assign(kProgram).append("nothing was converted: an argument could not be used");
  Line(err_, line_);
}

void TBatchReport::NothingToConvert() {
  nothingToConvert_ = true;
  line_.assign(kProgram).append("nothing to convert");
  Line(err_, line_);
}

void TBatchReport::Planned(const std::string& source, const std::string& target, std::string_view details,
                           const TCharacterLoss& loss) {
  ++planned_;
  line_.assign(source).append(" -> ").append(target).append(" [").append(details);
  if (loss.Count > 0) {
    ++lostCharacters_;
    line_.append("; ").append(LossText(loss));
  }
  line_.append("]");
  Line(out_, line_);
}

void TBatchReport::RunFailed(std::string_view reason) {
  ++failed_;
  line_.assign(kProgram).append("the run failed: ").append(reason);
  Line(err_, line_);
}

void TBatchReport::Start(int32_t fileCount, bool /*showProgress*/) {
  fileCount_ = fileCount;
}

bool TBatchReport::Canceled() {
  // Once seen, the interrupt stays: a later zero in the flag does not clear interrupted_.
  if (Interrupt != nullptr && Interrupt->load(std::memory_order_relaxed) != 0) interrupted_ = true;
  return interrupted_;
}

void TBatchReport::FileDone(const std::string& source, const std::string& target, int32_t status,
                            std::string_view reason, const TCharacterLoss& loss) {
  // A file left alone is taken off the count given to Start, so a run of 5 files with 2 such files
  // reports "of 3 files".
  if (status == fsNew) {  // left alone: no text file
    --fileCount_;
    return;
  }
  if (!IsSuccessStatus(status)) {
    ++failed_;
    // A processing failure that carries a loss was skipped for characters the target encoding
    // could not hold, so it counts both as failed and as skipped.
    if (status == fsProcessingFailed && loss.Count > 0) ++skippedForLoss_;
    line_.assign(source).append(": ").append(StatusTextOf(status));
    if (!reason.empty()) line_.append(" (").append(reason).append(")");
    Line(err_, line_);
    return;
  }
  // Every success status other than fsModified counts as not modified.
  ++(status == fsModified ? modified_ : notModified_);
  if (loss.Count > 0) {
    ++lostCharacters_;
    Warning(source + ": " + LossText(loss));
  }
  if (!Verbose) return;
  line_.assign(source).append(" -> ").append(target).append(" [").append(StatusTextOf(status)).append("]");
  Line(out_, line_);
}

void TBatchReport::PrintSummary() {
  if (nothingToConvert_) return;
  // The count is 0 when Start was never called or every file was left alone; NothingToConvert then
  // prints its line and sets the usage exit status.
  if (fileCount_ == 0) {
    NothingToConvert();
    return;
  }
  std::string summary(kProgram);
  if (DryRun) {
    summary += "dry run: " + std::to_string(planned_) + " of " + std::to_string(fileCount_) +
               " files would be converted, nothing was written";
  } else {
    // Example: 10 files, 6 modified, 3 not modified and 1 failed give "9 of 10 files converted (6
    // modified, 3 not modified), 1 failed".
    summary += std::to_string(modified_ + notModified_) + " of " + std::to_string(fileCount_) +
               " files converted (" + std::to_string(modified_) + " modified, " +
               std::to_string(notModified_) + " not modified)";
  }
  summary += ", " + std::to_string(failed_) + " failed";
  if (lostCharacters_ > 0)
    summary += (DryRun ? "; characters would be lost in " : "; characters lost in ") + Files(lostCharacters_);
  if (skippedForLoss_ > 0)
    summary += "; " + Files(skippedForLoss_) + (DryRun ? " would be" : "") + " skipped for lost characters";
  if (interrupted_) summary += "; interrupted, the other files were left as they were";
  Line(err_, summary);
  std::fflush(out_);
  std::fflush(err_);
}

int TBatchReport::ExitStatus() const {
  // Failures outrank usage problems: an unusable argument together with one failed file still ends
  // with 1.
  if (failed_ > 0 || interrupted_ || folderUnreadable_) return kExitFileFailed;
  if (unusableArgument_ || nothingToConvert_) return kExitUsage;
  return kExitSuccess;
}

}  // namespace kalvora
