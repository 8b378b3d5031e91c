/*
 * Model of the progress window. Setters store a value and then ask the refresh throttle, through
 * Changed, whether a redraw is due. SetFound, SetCurrentFolder and the two counters return false
 * without asking when the value is unchanged. The row functions turn the shown flags, captions and
 * values into what the window draws. The overwrite functions keep one decision per run in
 * OverwriteDecision. The two factories at the end differ in which rows they switch on and which
 * texts they load.
 */
#include "core/app/ProgressDialogModel.h"

#include "core/base/TextNumbers.h"
#include "core/base/TextTable.h"
#include "core/common/TextRules.h"

namespace kalvora {
namespace {

// Built-in default for StrQuestionDesc. QuestionDescription replaces <X> with the target's file
// name and <Y> with its folder's name.
constexpr const char* kDefaultQuestionDesc =
    "Eine Datei mit dem Namen \"<X>\" existiert bereits im Ordner \"<Y>\". "
    "Wenn Sie diese Datei durch die geänderte Datei ersetzen und damit überschreiben möchten, klicken Sie "
    "bitte auf \"Ja\". "
    "Bitte beachten Sie, dass überschriebene Dateien nicht wiederhergestellt werden können.";

// Each search resumes after the inserted text, so a replacement that contains what is not replaced
// again.
void ReplaceEvery(std::string& text, std::string_view what, std::string_view with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// A row caption is the text followed by a colon.
std::string Label(int32_t textNumber) {
  return Txt(textNumber) + ":";
}

}  // namespace

TBaseProgressDialogObj::TBaseProgressDialogObj(int32_t fileCount, TTickCounter ticks)
    : StrQuestionDesc(kDefaultQuestionDesc), Refresh(std::move(ticks)), fileCount_(fileCount) {}

bool TBaseProgressDialogObj::Changed() {
  // The throttle is asked only while automatic refresh is on.
  return AutoRefreshGUIOnValueChange && Refresh.Due();
}

bool TBaseProgressDialogObj::SetCurrentFile(std::string path) {
  CurrentFile = std::move(path);
  // Each call counts one more file, and StatusText shows this number.
  ++currentFileNumber_;
  return Changed();
}

bool TBaseProgressDialogObj::SetCurrentFiles(std::string source, std::string target) {
  CurrentFile = std::move(source);
  TargetFile = std::move(target);
  ++currentFileNumber_;
  return Changed();
}

bool TBaseProgressDialogObj::SetFound(int32_t count, std::string lastFound) {
  // A search reports the same count repeatedly, so nothing is requested when neither the count nor
  // the path moved. Here the counter is set, not incremented.
  if (count == currentFileNumber_ && lastFound == CurrentFile) return false;
  currentFileNumber_ = count;
  CurrentFile = std::move(lastFound);
  return Changed();
}

bool TBaseProgressDialogObj::SetCurrentFolder(std::string folder) {
  if (folder == CurrentFolder) return false;
  CurrentFolder = std::move(folder);
  return Changed();
}

bool TBaseProgressDialogObj::SetSearchedFiles(int64_t count) {
  if (count == SearchedFiles) return false;
  SearchedFiles = count;
  return Changed();
}

bool TBaseProgressDialogObj::SetSearchedFolders(int64_t count) {
  if (count == SearchedFolders) return false;
  SearchedFolders = count;
  return Changed();
}

std::vector<TProgressRow> TBaseProgressDialogObj::ShownRows() const {
  std::vector<TProgressRow> rows;
  const auto add = [&rows](bool shown, TProgressRow row) {
    if (shown) rows.push_back(row);
  };
  add(ShowLabelStatus, TProgressRow::Status);
  add(ShowLabelCurrentFile, TProgressRow::CurrentFile);
  add(ShowLabelTargetFile, TProgressRow::TargetFile);
  add(ShowLabelSearchedFiles, TProgressRow::SearchedFiles);
  add(ShowLabelCurrentFolder, TProgressRow::CurrentFolder);
  add(ShowLabelSearchedFolders, TProgressRow::SearchedFolders);
  return rows;
}

const std::string& TBaseProgressDialogObj::Caption(TProgressRow row) const {
  switch (row) {
    case TProgressRow::Status:
      return StrStatus;
    case TProgressRow::CurrentFile:
      // With the target row shown, the current-file row is captioned as the source file.
      return ShowLabelTargetFile ? StrSourceFile : StrCurrentFile;
    case TProgressRow::TargetFile:
      return StrTargetFile;
    case TProgressRow::SearchedFiles:
      return StrSearchedFiles;
    case TProgressRow::CurrentFolder:
      return StrCurrentFolder;
    case TProgressRow::SearchedFolders:
      break;
  }
  // SearchedFolders leaves the switch and ends here, so every enumerator gets a caption.
  return StrSearchedFolders;
}

std::string TBaseProgressDialogObj::StatusText() const {
  std::string text = std::to_string(currentFileNumber_);
  // Example: file 3 of 10 gives "3 / 10"; a dialog created with count 0 shows just "3".
  if (fileCount_ > 0) text.append(" / ").append(std::to_string(fileCount_));
  return text;
}

bool TBaseProgressDialogObj::IsPathRow(TProgressRow row) {
  return row == TProgressRow::CurrentFile || row == TProgressRow::TargetFile ||
         row == TProgressRow::CurrentFolder;
}

std::string TBaseProgressDialogObj::RowValue(TProgressRow row) const {
  switch (row) {
    case TProgressRow::Status:
      return StatusText();
    case TProgressRow::CurrentFile:
      return CurrentFile;
    case TProgressRow::TargetFile:
      return TargetFile;
    case TProgressRow::SearchedFiles:
      return std::to_string(SearchedFiles);
    case TProgressRow::CurrentFolder:
      return CurrentFolder;
    case TProgressRow::SearchedFolders:
      break;
  }
  return std::to_string(SearchedFolders);
}

bool TBaseProgressDialogObj::Remembered(bool& yes) const {
  // yes is written in every case and is true only for yes-to-all. The result tells whether any
  // decision was remembered.
  yes = OverwriteDecision == odYesToAll;
  return OverwriteDecision == odYesToAll || OverwriteDecision == odNoToAll;
}

std::string TBaseProgressDialogObj::QuestionDescription() const {
  std::string text = StrQuestionDesc;
  std::string folder = FolderOf(TargetFile);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  ReplaceEvery(text, "<X>", FileNameOf(TargetFile));
  ReplaceEvery(text, "<Y>", FileNameOf(folder));
  return text;
}

// Yes and No decide only this file unless remember is set, while the to-all answers always set the
// decision. Cancel, and any value outside the enum, sets Canceled, leaves OverwriteDecision as it
// was and refuses the replacement.
bool TBaseProgressDialogObj::Answer(TOverwriteAnswer answer, bool remember) {
  switch (answer) {
    case TOverwriteAnswer::Yes:
      if (remember) OverwriteDecision = odYesToAll;
      return true;
    case TOverwriteAnswer::YesToAll:
      OverwriteDecision = odYesToAll;
      return true;
    case TOverwriteAnswer::No:
      if (remember) OverwriteDecision = odNoToAll;
      return false;
    case TOverwriteAnswer::NoToAll:
      OverwriteDecision = odNoToAll;
      return false;
    case TOverwriteAnswer::Cancel:
      break;
  }
  Canceled = true;
  return false;
}

TBaseProgressDialogObj FileProcessProgressObjSpr(bool showTarget, int32_t fileCount, TTickCounter ticks) {
  // The file counter starts at 0, so the first SetCurrentFiles shows "1 / n".
  TBaseProgressDialogObj dialog(fileCount, std::move(ticks));
  dialog.ShowLabelStatus = true;
  dialog.ShowLabelCurrentFile = true;
  dialog.ShowLabelTargetFile = showTarget;
  dialog.StrCaption = Txt(kTxtProcessingFiles);
  dialog.StrStatus = Label(kTxtStatus);
  dialog.StrCurrentFile = Label(kTxtCurrentFile);
  dialog.StrSourceFile = Label(kTxtSourceFile);
  dialog.StrTargetFile = Label(kTxtTargetFile);
  dialog.StrCancel = Txt(kTxtCancel);
  dialog.StrQuestionHeader = Txt(kTxtOverwriteQuestion);
  // The question text from the text table replaces the built-in default.
  dialog.StrQuestionDesc = Txt(kTxtOverwriteDescription);
  dialog.StrRememberDecisionForFurtherConflicts = Txt(kTxtRememberDecision);
  dialog.StrYes = Txt(kTxtYes);
  dialog.StrYesToAll = Txt(kTxtYesToAll);
  dialog.StrNo = Txt(kTxtNo);
  dialog.StrNoToAll = Txt(kTxtNoToAll);
  dialog.StrFileAlreadyExists = Txt(kTxtFileAlreadyExists);
  return dialog;
}

TBaseProgressDialogObj FileSearchProgressObj(bool foldersToo, TTickCounter ticks) {
  // A search has no known total: the count 0 means no progress bar, and the status shows only the
  // count from SetFound.
  TBaseProgressDialogObj dialog(0, std::move(ticks));
  dialog.ShowLabelStatus = true;
  dialog.ShowLabelCurrentFile = true;
  // No target row is switched on, so the file row keeps the last-found caption.
  dialog.ShowLabelCurrentFolder = true;
  dialog.ShowLabelSearchedFiles = true;
  dialog.ShowLabelSearchedFolders = true;
  dialog.StrCaption = Txt(foldersToo ? kTxtSearchFolder : kTxtAddFilesMenu);
  dialog.StrStatus = Label(kTxtFound);
  dialog.StrCurrentFile = Label(kTxtLastFound);
  dialog.StrCurrentFolder = Label(kTxtCurrentFolder);
  dialog.StrSearchedFiles = Label(kTxtSearchedFiles);
  dialog.StrSearchedFolders = Label(kTxtSearchedFolders);
  dialog.StrCancel = Txt(kTxtCancel);
  return dialog;
}

}  // namespace kalvora
