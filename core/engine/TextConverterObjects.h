// TTextConverterObj converts one file at a time: LoadFromFile detects the file's encoding, byte
// order mark and line-break type and decodes it; SaveToFile converts the line breaks and writes the
// text in the requested encoding through a crash-safe save, returning a result code (1 the bytes
// written differ from the bytes read, 2 they are the same, 7 the source changed while it was
// converted, 8 processing failed (a UTF-16 or UTF-32 source cut off inside a unit), 9 saving
// failed). A file saved over itself with its own bytes is not written at all and keeps its date. Set the
// properties, then per file LoadFromFile and, when it succeeded, SaveToFile.
//
// Built for batches of large files: the source is read once (mapped when large), a UTF-8 or ASCII
// source is used where it lies instead of being copied, a UTF-16, UTF-32 or single-byte source is
// decoded piece by piece as it is saved (OriginalText decodes it whole when asked for), a source
// without signature is classified while it is converted instead of in a pass of its own, the
// line-break conversion and the encoding go to the file piece by piece instead of through whole
// converted copies (Text builds the converted text only when asked for), and the working buffers
// keep their memory from file to file. The texts returned by OriginalText and Text stay valid
// until the next call of a non-const member. Not thread-safe, not even the const accessors; one
// object per thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/common/FileBytes.h"
#include "core/common/SafeSave.h"
#include "core/common/Types.h"
#include "core/engine/ConversionOptions.h"
#include "core/engine/EncodingCatalogue.h"
#include "core/engine/LineBreaks.h"
#include "core/engine/TextClassifier.h"

namespace kalvora {

enum TTextRepresentation : int32_t {
  trWholeText = 0,
  trLines = 1,
};

// Result codes of SaveToFile; the same numbers as the per-file statuses.
enum TSaveToFileResult : int32_t {
  stfChanged = fsModified,
  stfUnchanged = fsNotModified,
  stfProcessingFailed = fsProcessingFailed,
  stfSavingFailed = fsSavingFailed,
  stfSourceChanged = fsLoadingFailed,  // another process changed the source while it was converted
  stfStopped = -1,                     // Stop was set: nothing was written, no status is due
  stfBinary = -2,                      // RefuseBinary was set and the source is binary: nothing written
};

class TTextConverterObj {
 public:
  TTextConverterObj() = default;
  virtual ~TTextConverterObj() = default;
  TTextConverterObj(const TTextConverterObj&) = delete;
  TTextConverterObj& operator=(const TTextConverterObj&) = delete;

  uint32_t CodePageRead = cpAutoDetect;  // cpAutoDetect: the detected encoding
  uint32_t CodePageWrite = cpKeep;       // cpKeep: the detected encoding
  uint32_t CodePageWriteBOM = 3;         // 0 or 1 yes, 2 no, 3 (and any other value) as found
  uint32_t LineBreakRead = lbAutoDetect;
  uint32_t LineBreakWrite = lbKeep;  // lbKeep: no conversion
  bool SaveOnlyIfChanged = false;
  // Checked between the pieces of a save, so that a large file stops at once: when set, the save
  // is abandoned. Set from any thread.
  const std::atomic<bool>* Stop = nullptr;
  // The text-file test (IsBinaryContent in the encoding the source is read as) left to the save,
  // which tests the text piece by piece as it writes it: a binary source is not written (stfBinary).
  bool RefuseBinary = false;

  // Sets the five properties above from one request.
  void SetOptions(const TConversionOptions& options);
  [[nodiscard]] TConversionOptions Options() const;

  // False for a missing or unreadable source; then every member keeps the previous file's value
  // and LastLoadAccess tells the two apart.
  bool LoadFromFile(const std::string& path);
  [[nodiscard]] int32_t SaveToFile(const std::string& path);
  // SaveToFile without its last step: the content is left in the prepared temporary file of file,
  // which the caller commits (a batch syncs a group of files once) or abandons. The code is
  // SaveToFile's once the commit succeeds; an unchanged text skipped by SaveOnlyIfChanged, and a
  // file that would get its own bytes again, leave file unprepared.
  [[nodiscard]] int32_t WriteToFile(const std::string& path, TSafeSaveFile& file);
  // Whether WriteToFile would detect the encoding and line-break type of the source loaded last as
  // it converts it, in one pass: a source without signature read with auto detect, untouched since
  // LoadFromFile. The pass assumes UTF-8 and the first piece's line-break type, checks both on
  // every piece and writes the file once more only when the whole content says otherwise.
  [[nodiscard]] bool DetectsWhileWriting() const;
  bool ApplyActions();
  void SetRepresentation(int32_t representation);
  void ConvertLineBreaks();

  // Characters of the text the write encoding cannot hold, counted by the last SaveToFile or
  // WriteToFile as it encoded them ("?" or left out, as LeavesOutUnheld of WriteCodePage says).
  [[nodiscard]] uint64_t LostCharacters() const { return lost_; }
  // The characters a save with the current properties would lose, found by encoding the text in
  // memory piece by piece; nothing is written. Costs nothing when the write encoding cannot lose
  // any or the text is ASCII.
  [[nodiscard]] uint64_t CountLostCharacters();
  // The encoding a save writes: CodePageWrite, or the detected one for keep.
  [[nodiscard]] uint32_t WriteCodePage() const;

  [[nodiscard]] TFileAccess LastLoadAccess() const { return lastAccess_; }
  // The source loaded last ends inside a UTF-16 or UTF-32 unit (why SaveToFile fails with 8).
  [[nodiscard]] bool SourceCutOff() const { return cutOffUnit_; }
  // The bytes of the file loaded last, exactly as read; valid until the next LoadFromFile.
  [[nodiscard]] std::string_view SourceBytes() const { return sources_[current_].Bytes(); }
  [[nodiscard]] uint32_t DetectedCodePage() const;
  // What the file loaded last is read as: CodePageRead, or the detected one under auto detect.
  [[nodiscard]] uint32_t SourceCodePage() const;
  [[nodiscard]] bool DetectedBOM() const { return detectedBOM_; }
  [[nodiscard]] uint32_t DetectedLineBreak() const;
  [[nodiscard]] std::string_view OriginalText() const;
  // Valid while the representation is trWholeText.
  [[nodiscard]] std::string_view Text() const;
  // Valid while the representation is trLines.
  [[nodiscard]] const TStrArray& Lines() const { return lines_; }
  [[nodiscard]] int32_t Representation() const { return representation_; }

 private:
  // A line-break conversion that is decided but not yet applied: Text is text_ converted so.
  struct TPendingConversion {
    bool Active = false;
    uint32_t Read = lbAutoDetect;
    uint32_t Write = lbKeep;
    uint32_t From = lbNone;  // the type text_ has
  };

  // What a pass that detects as it converts has learnt and assumed.
  struct TDetectionOnTheWay {
    bool Active = false;
    TTextClassifier Classifier;
    uint32_t LineBreakFound = lbNone;  // over the pieces checked so far
    uint32_t LineBreakGuess = lbNone;  // the first piece's, which the pass converts from
    size_t CheckedEnd = 0;             // the source bytes checked so far
    bool Wrong = false;                // the content contradicts the assumption
  };

  void Decode(std::string_view bytes, uint32_t codePage) const;
  // Classifies a source without signature that the load left unclassified, and decodes it again
  // under auto detect (the load took it as UTF-8). A no-op in a pass that detects on the way.
  void SettleDetection() const;
  // SettleDetection where the text depends on it.
  void SettleText() const;
  // The text state a load leaves: nothing converted, the line-break type still to find.
  void ResetText();
  [[nodiscard]] int32_t WriteDetectingOnTheWay(const std::string& path, TSafeSaveFile& file);
  [[nodiscard]] int32_t WriteText(const std::string& path, TSafeSaveFile& file);
  // Checks the next piece of the text a save writes (the text-file test, and what a pass that
  // detects on the way assumes); false when the save has to stop: binaryFound_ or Wrong.
  bool CheckPiece(size_t offset, std::string_view piece);
  bool CheckOnTheWay(size_t offset, std::string_view piece);
  [[nodiscard]] bool FirstPieceIsBinary();
  // The piece of Text that starts at at, cut where a piece may end (after a line break). Text that
  // lies in a mapped source is copied out of the file instead of read from the mapping.
  [[nodiscard]] std::string_view TextPiece(size_t at) const;
  // At the end of such a pass: whether its assumptions gave the bytes the whole content calls for;
  // if so, the detection is settled with what the pass found.
  bool AssumptionsHeld();
  // Decodes the source kept for decoding on demand into OriginalText (and Text, which is it then).
  void Materialise() const;
  // Calls take(piece) with the decoded source in consecutive pieces that end after a line break
  // (the last at the end) until take returns false; false then.
  template <typename TTake>
  bool ForEachDecodedPiece(TTake&& take) const;
  // Detects the line-break type a load left open: a decoded source written as it is finds it
  // while it is written.
  void SettleLineBreak() const;
  void BuildPendingText() const;
  [[nodiscard]] bool TextIsAscii() const;
  // Whether Text goes to a file in codePage as it is.
  [[nodiscard]] bool WrittenAsItIs(uint32_t codePage) const;
  // Calls put(bytes) with the target's bytes, Text with pending line breaks converted and encoded
  // piece by piece, until put fails; changed is set when a piece changed.
  template <typename TPut>
  [[nodiscard]] TSaveResult ForEachTargetPiece(uint32_t codePage, bool writeBOM, bool encode, bool& changed,
                                               TPut&& put);
  // Writes bytes of the target, noting whether they are still those of the source.
  [[nodiscard]] TSaveResult WriteOut(TSafeSaveFile& file, std::string_view bytes);
  [[nodiscard]] std::string_view TargetPiece(std::string_view piece, uint32_t codePage, bool writeBOM,
                                             bool encode, bool& changed);
  std::string& FreeTextBuffer() const;
  void ReleaseOversizedBuffers(size_t sourceSize);

  TFileBytes sources_[2];   // the current source and the one a new load is read into
  std::string sourcePath_;  // the current source's path
  int current_ = 0;
  TFileAccess lastAccess_ = TFileAccess::Missing;

  mutable uint32_t detectedCodePage_ = cpASCII;
  // The source has no signature and its bytes were not classified yet: detectedCodePage_ is UTF-8
  // as a stand-in.
  mutable bool classificationPending_ = false;
  TDetectionOnTheWay onTheWay_;
  bool detectedBOM_ = false;
  mutable uint32_t detectedLineBreak_ = lbNone;
  mutable bool lineBreakPending_ = false;  // detectedLineBreak_ is not known yet
  mutable std::string_view originalText_;
  // The source and code page OriginalText is decoded from on demand, while decodePending_.
  mutable std::string_view undecoded_;
  mutable uint32_t undecodedCodePage_ = cpASCII;
  mutable bool decodePending_ = false;
  TStrArray lines_;
  int32_t representation_ = trWholeText;
  mutable uint32_t textLineBreak_ = lbNone;  // the line-break type Text has now
  bool lineBreaksConverted_ = false;
  // What Text() builds on demand; mutable so that the const accessor can build it.
  mutable std::string_view text_;
  mutable TPendingConversion pending_;
  mutable bool textKnownAscii_ = false;  // true when text_ is known to hold no byte from 0x80 up

  mutable std::string decoded_;         // OriginalText when the source had to be decoded
  mutable std::string textBuffers_[2];  // text_ once it differs from OriginalText; one is free
  std::string piece_;                   // a piece of Text with its line breaks converted
  mutable std::string decodedPiece_;    // a decoded piece of the source and the start of the next
  mutable std::string sourcePiece_;     // a piece of a mapped source copied out of the file
  std::string comparedPiece_;           // the source bytes a piece of the target is compared with
  std::string encoded_;              // a piece of the target's bytes when the text cannot be written as it is
  mutable bool cutOffUnit_ = false;  // the source ends inside a UTF-16 or UTF-32 unit
  size_t written_ = 0;               // bytes of the target written so far
  bool sameAsSource_ = false;        // they equal the source's first bytes
  bool stopped_ = false;             // the save ended because Stop was set
  bool binaryFound_ = false;         // RefuseBinary, and the save found a binary control character
  uint64_t lost_ = 0;                // characters the write encoding could not hold
};

}  // namespace kalvora
