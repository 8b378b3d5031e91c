// TBaseProgressDialogObj: what a progress window shows and decides, without the window. The values
// of the operation (current file, target, folder, counts), the texts of its rows, which rows are
// shown, the throttled refresh, and the answer to the overwrite question, remembered for the run
// in OverwriteDecision. The process dialog (TFileProcessProgressObjSpr) and the folder search
// dialog (TFileSearchProgressObj) are configurations of it. Setters report whether the window
// should redraw now.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/app/RefreshThrottle.h"

namespace kalvora {

enum TOverwriteDecision : int32_t { odAsk = 0, odYesToAll = 3, odNoToAll = 4 };
enum class TOverwriteAnswer { Yes, YesToAll, No, NoToAll, Cancel };

// The rows of the window, in the order they are shown.
enum class TProgressRow { Status, CurrentFile, TargetFile, SearchedFiles, CurrentFolder, SearchedFolders };

class TBaseProgressDialogObj {
 public:
  explicit TBaseProgressDialogObj(int32_t fileCount = 0, TTickCounter ticks = SteadyTicks);

  std::string CurrentFile;
  std::string TargetFile;
  std::string CurrentFolder;
  int64_t SearchedFiles = 0;
  int64_t SearchedFolders = 0;
  bool Canceled = false;
  int32_t OverwriteDecision = odAsk;

  bool ShowLabelStatus = false;
  bool ShowLabelCurrentFile = false;
  bool ShowLabelTargetFile = false;
  bool ShowLabelCurrentFolder = false;
  bool ShowLabelSearchedFiles = false;
  bool ShowLabelSearchedFolders = false;

  std::string StrCaption = "Caption";
  std::string StrStatus = "Status:";
  std::string StrCurrentFile = "Current File:";
  std::string StrSourceFile = "Source File:";
  std::string StrTargetFile = "Target File:";
  std::string StrCurrentFolder = "Current Folder:";
  std::string StrSearchedFiles = "Searched Files:";
  std::string StrSearchedFolders = "Searched Folders:";
  std::string StrCancel = "Cancel";
  std::string StrYes = "Yes";
  std::string StrYesToAll = "Yes to all";
  std::string StrNo = "No";
  std::string StrNoToAll = "No to all";
  std::string StrFileAlreadyExists = "File already exists";
  std::string StrQuestionHeader = "Do you want to overwrite this file?";
  std::string StrQuestionDesc;
  std::string StrRememberDecisionForFurtherConflicts = "Remember decision for further conflicts";

  bool AutoRefreshGUIOnValueChange = true;
  TRefreshThrottle Refresh;

  [[nodiscard]] int32_t FileCount() const { return fileCount_; }
  [[nodiscard]] int32_t CurrentFileNumber() const { return currentFileNumber_; }

  // Each stores its value and answers whether the window should redraw now.
  bool SetCurrentFile(std::string path);
  bool SetCurrentFiles(std::string source, std::string target);
  // A search reports how many files it found so far rather than each one.
  bool SetFound(int32_t count, std::string lastFound);
  bool SetCurrentFolder(std::string folder);
  bool SetSearchedFiles(int64_t count);
  bool SetSearchedFolders(int64_t count);

  // The shown rows in window order, with their captions.
  [[nodiscard]] std::vector<TProgressRow> ShownRows() const;
  [[nodiscard]] const std::string& Caption(TProgressRow row) const;
  // The progress bar exists only with a known file count.
  [[nodiscard]] bool HasProgressBar() const { return fileCount_ > 0; }
  // "n", or "n / m" with a known file count.
  [[nodiscard]] std::string StatusText() const;
  // The text of a row; a path row's path, to be shortened to the label.
  [[nodiscard]] std::string RowValue(TProgressRow row) const;
  [[nodiscard]] static bool IsPathRow(TProgressRow row);

  // The overwrite question about TargetFile: the answer without asking when the run remembered one.
  [[nodiscard]] bool Remembered(bool& yes) const;
  [[nodiscard]] std::string QuestionDescription() const;
  // Takes the user's answer (remember: the check box); may the target be replaced?
  bool Answer(TOverwriteAnswer answer, bool remember);

 private:
  bool Changed();

  int32_t fileCount_;
  int32_t currentFileNumber_ = 0;
};

// The conversion run's dialog: source and target shown, the language's texts.
TBaseProgressDialogObj FileProcessProgressObjSpr(bool showTarget, int32_t fileCount,
                                                 TTickCounter ticks = SteadyTicks);
// The folder search's dialog; its caption tells whether folders are added too.
TBaseProgressDialogObj FileSearchProgressObj(bool foldersToo, TTickCounter ticks = SteadyTicks);

}  // namespace kalvora
