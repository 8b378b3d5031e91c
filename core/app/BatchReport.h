// TBatchReport: what a batch run tells the console and its exit status. Every file that did not
// succeed gets one line on the error stream, "path: status text (reason)"; warnings and unusable
// arguments get a line each; a summary line ends the run. Control characters and bytes that are
// not UTF-8 are escaped in every line, so a name never splits or rewrites one. With Verbose every converted
// file gets a line on the output stream, and a dry run prints its plan there, one line per file. A file
// whose target encoding could not hold some of its characters gets a warning line (a dry run says it in
// the file's plan line), and the summary counts such files, written or skipped. Exit status: 1 when a
// file failed or the run was interrupted, else 2 when an argument was unusable or nothing was to be
// converted, else 0.
//
// The batch run feeds it the run's events; Canceled answers the interrupt flag that the signal
// handler sets. A file reported with status 0 was left alone as no text file and does not
// count. User-interface thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/app/CharacterLoss.h"
#include "core/filelist/CellText.h"

namespace kalvora {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFileFailed = 1;
inline constexpr int kExitUsage = 2;

class TBatchReport {
 public:
  TBatchReport(std::FILE* out, std::FILE* err);

  bool Verbose = false;
  bool DryRun = false;
  const TCellTexts* Texts = nullptr;  // status texts; English ones when not set
  const std::atomic<int>* Interrupt = nullptr;

  void Warning(std::string_view text);
  // A folder of a search that could not be read: its files were not converted, so the run did not
  // do all it was asked; the exit status becomes 1.
  void FolderUnreadable(std::string_view folder, std::string_view reason);
  // An argument that could not be used; the exit status becomes 2 unless a file failed.
  void UnusableArgument(std::string_view text);
  // The run stops before any file because of the arguments reported; no summary follows.
  void StoppedBeforeFiles();
  void NothingToConvert();
  // Dry run: what would be done with one file.
  void Planned(const std::string& source, const std::string& target, std::string_view details,
               const TCharacterLoss& loss = {});
  // An error the run could not report for a file (it stopped): counts as a failure.
  void RunFailed(std::string_view reason);

  void Start(int32_t fileCount, bool showProgress);
  // True once an interrupt arrived.
  bool Canceled();
  // A failure line ends with the reason in brackets when there is one. loss: the characters a
  // converted file lost, or those a failed one was skipped for.
  void FileDone(const std::string& source, const std::string& target, int32_t status,
                std::string_view reason = {}, const TCharacterLoss& loss = {});

  void PrintSummary();
  [[nodiscard]] int ExitStatus() const;

 private:
  void Line(std::FILE* stream, std::string_view text);
  [[nodiscard]] const std::string& StatusTextOf(int32_t status) const;

  std::FILE* out_;
  std::FILE* err_;
  TCellTexts englishTexts_;
  int32_t fileCount_ = 0;
  int32_t modified_ = 0;
  int32_t notModified_ = 0;
  int32_t failed_ = 0;
  int32_t planned_ = 0;
  int32_t lostCharacters_ = 0;  // files written (or planned) with characters replaced or left out
  int32_t skippedForLoss_ = 0;  // files left as they were for such characters
  bool interrupted_ = false;
  bool folderUnreadable_ = false;
  bool unusableArgument_ = false;
  bool nothingToConvert_ = false;
  std::string line_;  // reused for every line
  std::string printable_;
};

}  // namespace kalvora
