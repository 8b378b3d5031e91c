// TFileNameCreatorObj: builds the path a conversion writes from a source path and three patterns
// (folder, name, extension). A pattern that is a keep word ("<keep>", "<beibehalten>",
// "<preservar>", "<conserver>") takes that part of the source; any other pattern is expanded:
// %name%, %ext%, the source folder (%folder% and its German, Spanish and French forms, only at the
// start of a folder pattern), folder levels (%folder1% ... %folder51%, %folder-1% ... %folder-51%,
// also with %ordner, %carpeta, %dossier and %dir), %num%, %0num%, %abs% and the date and time
// placeholders (%yyyy%, %mm%, %dd%, %hh%, %ii%, %ss%, %date%, %time% ... in any letter case). The
// steps run in a fixed order on the growing text, so placeholders that arrive inside an inserted
// name or folder are expanded by the later steps. Whatever cannot be expanded stays as written.
//
// Paths use "/". The extension of a source is the text after the last "." of its file name; a
// leading "." does not start one (".bashrc" has none). A kept part of the source is taken even when
// it is empty, with its letters as they are; a kept extension writes a "." only when the source
// name had one. With all three patterns kept the target is the source path itself, byte for byte. A
// replacement that would make a text longer than kMaxExpandedSize is not made: no usable path is that long,
// and the limit keeps folder names that contain further placeholders from multiplying without end.
//
// Pure string logic: no file is touched. The owner (the save-settings container) sets it up before
// each call; one object is used by one thread at a time. The clock is injectable for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/common/Clock.h"

namespace kalvora {

class TFileNameCreatorObj {
 public:
  static constexpr size_t kMaxExpandedSize = size_t{4} << 20;

  // ExtensionAlwaysLowerCase true, then Reset. The clock must outlive the object.
  explicit TFileNameCreatorObj(const IClock& clock = SystemClock());

  // Empties every text and sets FileNumber and FileCount to 1; ExtensionAlwaysLowerCase stays.
  void Reset();

  [[nodiscard]] const std::string& FileNameOld() const { return fileNameOld_; }
  // Stores the path and splits it into FolderOld, NameOld and ExtensionOld. True when both the
  // file name's extension dot and a "/" were found.
  bool SetFileNameOld(std::string_view path);
  // The source folder without trailing "/" ("/" itself for a file in the root folder).
  [[nodiscard]] const std::string& FolderOld() const { return folderOld_; }
  [[nodiscard]] const std::string& NameOld() const { return nameOld_; }
  // Without the dot.
  [[nodiscard]] const std::string& ExtensionOld() const { return extensionOld_; }

  // The pattern setters remove leading and trailing characters below code 33.
  [[nodiscard]] const std::string& FolderNew() const { return folderNew_; }
  void SetFolderNew(std::string_view pattern);
  [[nodiscard]] const std::string& NameNew() const { return nameNew_; }
  void SetNameNew(std::string_view pattern);
  // Without a dot.
  [[nodiscard]] const std::string& ExtensionNew() const { return extensionNew_; }
  void SetExtensionNew(std::string_view pattern);

  int32_t FileNumber = 1;  // of the current file, 1-based
  int32_t FileCount = 1;   // files in the whole run
  // Lower-cases an extension made from a pattern; a kept extension keeps its letters, since on a
  // file system that tells case apart another spelling is another file.
  bool ExtensionAlwaysLowerCase = true;

  // Sets FileNameOld to the source path, then builds folder + "/" + name + "." + extension (the
  // folder and its "/" only when the folder part is not empty). Never fails.
  std::string BuildTargetPath(std::string_view sourcePath);

  [[nodiscard]] static bool IsKeepWord(std::string_view text);
  // Brings every keep word in the text to the form of a language number: German, Spanish and
  // French have their own, every other language "<keep>".
  [[nodiscard]] static std::string TranslateKeepWords(std::string_view text, int32_t language);

 private:
  enum class TPatternKind { Folder, Name, Extension };

  void Expand(const std::string& pattern, TPatternKind kind, std::string& text);
  void ExpandFolderLevels(std::string& text);
  void ExpandNumbers(std::string& text);
  void ExpandDateTime(std::string& text);
  // Replaces every occurrence of word (any ASCII letter case) unless the result would be too long.
  void ReplaceAll(std::string& text, std::string_view word, std::string_view value);

  const IClock* clock_;
  std::string fileNameOld_;
  std::string folderNew_;
  std::string folderOld_;
  std::string nameNew_;
  std::string nameOld_;
  std::string extensionOld_;
  std::string extensionNew_;
  bool hasDotOld_ = false;  // the source's file name has an extension dot
  std::string scratch_;     // reused by ReplaceAll
};

}  // namespace kalvora
