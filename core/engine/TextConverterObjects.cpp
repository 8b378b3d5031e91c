#include "core/engine/TextConverterObjects.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "core/common/SafeSave.h"
#include "core/engine/CodecSupport.h"
#include "core/engine/DecodedPieces.h"
#include "core/engine/EncodingDetection.h"
#include "core/engine/SingleByteCodePages.h"
#include "core/engine/TextCodecs.h"
#include "core/engine/Utf16Codec.h"
#include "core/engine/Utf32Codec.h"

namespace kalvora {

namespace {

constexpr std::string_view kUTF8Mark = "\xEF\xBB\xBF";
// A batch reuses its buffers, but one huge file should not pin its memory for the rest of the run.
constexpr size_t kAlwaysKeptCapacity = size_t{64} << 20;
// The most one write call takes, so that a stop request is seen between them.
constexpr size_t kWriteStepBytes = size_t{8} << 20;
// What WriteText returns when a pass that detects on the way finds its assumption wrong.
constexpr int32_t kAssumptionWrong = -100;

bool IsAscii(std::string_view text) {
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  return codec::AsciiPrefix(p, p + text.size()) == text.size();
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool SameBytes(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.data() == b.data() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

// How the codecs treat an identifier, as far as it decides whether a text can be used or written
// where it lies: UTF-8 is the text itself behind an optional mark, the single-byte code pages are
// the identity on ASCII, and every identifier the codecs do not convert takes the bytes as text.
enum class TCodecKind { UTF8, Transcoded, SingleByte, BytesAsText };

TCodecKind KindOf(uint32_t codePage) {
  switch (codePage) {
    case cpUTF8:
    case cpUTF8BOM:
      return TCodecKind::UTF8;
    case cpUTF16LE:
    case cpUTF16BE:
    case cpUTF32LE:
    case cpUTF32BE:
    case cpUTF7:
    case cpUTF7NoBOM:
      return TCodecKind::Transcoded;
    case cpASCII:
    case cpANSI:
    case cpWin1250:
    case cpWin1251:
    case cpWin1252:
    case cpWin1253:
    case cpISO88591:
    case cpISO88592:
      return TCodecKind::SingleByte;
    default:
      return TCodecKind::BytesAsText;
  }
}

void ReleaseIfOversized(std::string& buffer, size_t needed) {
  if (buffer.capacity() > kAlwaysKeptCapacity && buffer.capacity() / 4 > needed) std::string().swap(buffer);
}

}  // namespace

void TTextConverterObj::SetOptions(const TConversionOptions& options) {
  CodePageRead = CodePageOf(options.ReadEncoding);
  CodePageWrite = CodePageOf(options.WriteEncoding);
  CodePageWriteBOM = static_cast<uint32_t>(ChoiceOfBomPolicy(options.Bom));
  LineBreakRead = LineBreakOf(options.ReadLineBreak);
  LineBreakWrite = LineBreakOf(options.WriteLineBreak);
}

TConversionOptions TTextConverterObj::Options() const {
  return {TEncoding{CodePageRead}, TEncoding{CodePageWrite},
          BomPolicyOfChoice(CodePageWriteBOM > 3 ? 3 : static_cast<int32_t>(CodePageWriteBOM)),
          TLineBreak{LineBreakRead}, TLineBreak{LineBreakWrite}};
}

bool TTextConverterObj::LoadFromFile(const std::string& path) {
  TFileBytes& next = sources_[1 - current_];
  lastAccess_ = next.Open(path);
  if (lastAccess_ != TFileAccess::Ok) return false;
  sources_[current_].Close();
  current_ = 1 - current_;
  sourcePath_ = path;

  const std::string_view bytes = next.Bytes();
  ReleaseOversizedBuffers(bytes.size());
  // Without a signature every byte counts: a conversion classifies them as it goes, anything else
  // that needs the answer asks for it.
  classificationPending_ = bytes.size() > 1 && !HasSignature(bytes);
  if (classificationPending_) {
    detectedCodePage_ = cpUTF8;
    detectedBOM_ = false;
  } else {
    const TCodePageAndBOM detected = DetectCodePageAndBOMOfBytes(bytes);
    detectedCodePage_ = detected.CodePage;
    detectedBOM_ = detected.HasBOM;
  }
  Decode(bytes, CodePageRead == cpAutoDetect ? detectedCodePage_ : CodePageRead);
  ResetText();
  return true;
}

void TTextConverterObj::ResetText() {
  lineBreakPending_ = true;
  text_ = originalText_;
  pending_.Active = false;
  lineBreaksConverted_ = false;
  lines_.clear();
  representation_ = trWholeText;
}

void TTextConverterObj::SettleDetection() const {
  if (!classificationPending_ || onTheWay_.Active) return;
  classificationPending_ = false;
  const std::string_view bytes = SourceBytes();
  detectedCodePage_ = DetectCodePageOfBytes(bytes, false);
  if (CodePageRead == cpAutoDetect) {
    Decode(bytes, detectedCodePage_);
    text_ = originalText_;
  }
}

void TTextConverterObj::SettleText() const {
  if (CodePageRead == cpAutoDetect) SettleDetection();
}

uint32_t TTextConverterObj::DetectedCodePage() const {
  SettleDetection();
  return detectedCodePage_;
}

uint32_t TTextConverterObj::SourceCodePage() const {
  if (CodePageRead != cpAutoDetect) return CodePageRead;
  SettleDetection();
  return detectedCodePage_;
}

void TTextConverterObj::Decode(std::string_view bytes, uint32_t codePage) const {
  textKnownAscii_ = false;
  cutOffUnit_ = false;
  decodePending_ = false;
  switch (KindOf(codePage)) {
    case TCodecKind::UTF8:
      if (bytes.starts_with(kUTF8Mark)) bytes.remove_prefix(kUTF8Mark.size());
      originalText_ = bytes;
      return;
    case TCodecKind::SingleByte:
      // Detection has already looked at every byte of a file it calls ASCII (one byte is too few).
      textKnownAscii_ = (detectedCodePage_ == cpASCII && bytes.size() >= 2) || IsAscii(bytes);
      if (textKnownAscii_) {
        originalText_ = bytes;
        return;
      }
      break;
    case TCodecKind::BytesAsText:
      originalText_ = bytes;
      return;
    case TCodecKind::Transcoded:
      break;
  }
  if (const size_t unit = DecodeUnit(codePage); unit != 0) {
    cutOffUnit_ = WithoutSignature(bytes, codePage).size() % unit != 0;
    // A whole decoded copy costs mostly the first touch of its fresh memory; a save writes the
    // text piece by piece without one.
    undecoded_ = bytes;
    undecodedCodePage_ = codePage;
    decodePending_ = true;
    originalText_ = {};
    return;
  }
  DecodeBytes(bytes, codePage, decoded_);
  originalText_ = decoded_;
}

void TTextConverterObj::Materialise() const {
  SettleText();
  if (!decodePending_) return;
  DecodeBytes(undecoded_, undecodedCodePage_, decoded_);
  originalText_ = decoded_;
  text_ = originalText_;
  decodePending_ = false;
}

template <typename TTake>
bool TTextConverterObj::ForEachDecodedPiece(TTake&& take) const {
  const std::string_view bytes = WithoutSignature(undecoded_, undecodedCodePage_);
  const TFileBytes& source = sources_[current_];
  const size_t offset = static_cast<size_t>(bytes.data() - source.Bytes().data());
  return ForEachDecodedPieceFrom(
      bytes.size(), undecodedCodePage_, decodedPiece_,
      [&](size_t at, size_t length) { return source.Piece(offset + at, length, sourcePiece_); },
      std::forward<TTake>(take));
}

std::string_view TTextConverterObj::TextPiece(size_t at) const {
  const TFileBytes& source = sources_[current_];
  const std::string_view whole = source.Bytes();
  // Only the loaded text can lie in the source; a converted one is in a buffer of its own.
  if (text_.data() < whole.data() || text_.data() >= whole.data() + whole.size()) {
    const size_t end = TextPieceEnd(text_, at);
    return text_.substr(at, end - at);
  }
  return TextPieceOf(source, static_cast<size_t>(text_.data() - whole.data()) + at, text_.size() - at,
                     sourcePiece_);
}

void TTextConverterObj::SettleLineBreak() const {
  if (!lineBreakPending_) return;
  SettleText();
  uint32_t found = lbNone;
  if (decodePending_) {
    ForEachDecodedPiece([&found](std::string_view piece) {
      DetectInPiece(found, piece);
      return found != lbCRLF;
    });
  } else {
    found = DetectLineBreak(originalText_);
  }
  detectedLineBreak_ = found;
  textLineBreak_ = found;
  lineBreakPending_ = false;
}

uint32_t TTextConverterObj::DetectedLineBreak() const {
  SettleLineBreak();
  return detectedLineBreak_;
}

std::string_view TTextConverterObj::OriginalText() const {
  Materialise();
  return originalText_;
}

void TTextConverterObj::ReleaseOversizedBuffers(size_t sourceSize) {
  ReleaseIfOversized(decoded_, sourceSize);
  ReleaseIfOversized(textBuffers_[0], sourceSize);
  ReleaseIfOversized(textBuffers_[1], sourceSize);
  ReleaseIfOversized(piece_, sourceSize);
  ReleaseIfOversized(encoded_, sourceSize);
  ReleaseIfOversized(decodedPiece_, sourceSize);
  ReleaseIfOversized(sourcePiece_, sourceSize);
}

std::string& TTextConverterObj::FreeTextBuffer() const {
  return text_.data() == textBuffers_[0].data() ? textBuffers_[1] : textBuffers_[0];
}

void TTextConverterObj::SetRepresentation(int32_t representation) {
  if (representation == representation_) return;
  SettleLineBreak();
  if (representation == trLines) {
    Materialise();
    BuildPendingText();
    lines_ = SplitText(text_,
                       GetLineBreakChars(LineBreakRead == lbAutoDetect ? detectedLineBreak_ : LineBreakRead));
    representation_ = trLines;
  } else if (representation == trWholeText) {
    const std::string_view separator =
        GetLineBreakChars(LineBreakWrite == lbKeep ? detectedLineBreak_ : LineBreakWrite);
    std::string& joined = FreeTextBuffer();
    joined.clear();
    for (size_t i = 0; i < lines_.size(); ++i) {
      if (i > 0) joined += separator;
      joined += lines_[i];
    }
    text_ = joined;
    textKnownAscii_ = textKnownAscii_ && IsAscii(separator);
    representation_ = trWholeText;
  }
}

bool TTextConverterObj::ApplyActions() {
  if (LineBreakWrite != lbKeep) ConvertLineBreaks();
  return true;
}

void TTextConverterObj::ConvertLineBreaks() {
  // A text converted once now has the written type; converting it again from the type found at
  // load would split it at characters it no longer has (LF to CR LF twice gives CR CR LF).
  if (LineBreakWrite == lbKeep) return;
  SettleLineBreak();
  if (LineBreakWrite == textLineBreak_) return;
  if (representation_ == trLines) {
    SetRepresentation(trWholeText);
  } else {
    BuildPendingText();
    pending_ = {true, lineBreaksConverted_ ? lbAutoDetect : LineBreakRead, LineBreakWrite, textLineBreak_};
  }
  textLineBreak_ = LineBreakWrite;
  lineBreaksConverted_ = true;
}

std::string_view TTextConverterObj::Text() const {
  Materialise();
  BuildPendingText();
  return text_;
}

void TTextConverterObj::BuildPendingText() const {
  if (!pending_.Active) return;
  Materialise();
  std::string& converted = FreeTextBuffer();
  if (ConvertLineBreakText(text_, pending_.Read, pending_.Write, pending_.From, converted)) text_ = converted;
  textKnownAscii_ = textKnownAscii_ && IsAscii(GetLineBreakChars(pending_.Write));
  pending_.Active = false;
}

bool TTextConverterObj::TextIsAscii() const {
  Materialise();
  if (!textKnownAscii_) textKnownAscii_ = IsAscii(text_);
  return textKnownAscii_ && (!pending_.Active || IsAscii(GetLineBreakChars(pending_.Write)));
}

template <typename TPut>
TSaveResult TTextConverterObj::ForEachTargetPiece(uint32_t codePage, bool writeBOM, bool encode,
                                                  bool& changed, TPut&& put) {
  if (decodePending_) {
    TSaveResult result = TSaveResult::Ok;
    bool first = true;
    uint32_t found = lbNone;
    ForEachDecodedPiece([&](std::string_view piece) {
      if (!CheckPiece(0, piece)) {
        result = TSaveResult::WriteFailed;
        return false;
      }
      if (lineBreakPending_) DetectInPiece(found, piece);
      result = put(TargetPiece(piece, codePage, writeBOM && first, encode, changed));
      first = false;
      return result == TSaveResult::Ok;
    });
    if (result == TSaveResult::Ok && lineBreakPending_) {
      detectedLineBreak_ = found;
      textLineBreak_ = found;
      lineBreakPending_ = false;
    }
    return result;
  }
  size_t at = 0;
  do {
    const std::string_view piece = TextPiece(at);
    // A source that lost bytes ends the pieces; the save sees it changed.
    if (piece.empty() && !text_.empty()) return TSaveResult::Ok;
    if (!CheckPiece(at, piece)) return TSaveResult::WriteFailed;
    if (const TSaveResult result = put(TargetPiece(piece, codePage, writeBOM && at == 0, encode, changed));
        result != TSaveResult::Ok) {
      return result;
    }
    at += piece.size();
  } while (at < text_.size());
  return TSaveResult::Ok;
}

std::string_view TTextConverterObj::TargetPiece(std::string_view piece, uint32_t codePage, bool writeBOM,
                                                bool encode, bool& changed) {
  std::string_view bytes = piece;
  if (pending_.Active) {
    ConvertLineBreakText(piece, pending_.Read, pending_.Write, pending_.From, piece_);
    changed = changed || !SameBytes(piece, piece_);
    bytes = piece_;
  }
  if (encode) {
    lost_ += EncodeText(bytes, codePage, writeBOM, encoded_);
    bytes = encoded_;
  }
  return bytes;
}

TSaveResult TTextConverterObj::WriteOut(TSafeSaveFile& file, std::string_view bytes) {
  if (sameAsSource_) {
    const TFileBytes& source = sources_[current_];
    sameAsSource_ = written_ + bytes.size() <= source.Bytes().size() &&
                    SameBytes(bytes, source.Piece(written_, bytes.size(), comparedPiece_));
  }
  written_ += bytes.size();
  // A text written as it is comes whole: it goes in steps too, so that Stop is seen in time.
  do {
    if (Stop != nullptr && Stop->load(std::memory_order_relaxed)) {
      stopped_ = true;
      return TSaveResult::WriteFailed;
    }
    const size_t step = std::min(bytes.size(), kWriteStepBytes);
    if (const TSaveResult result = file.Write(bytes.substr(0, step)); result != TSaveResult::Ok)
      return result;
    bytes.remove_prefix(step);
  } while (!bytes.empty());
  return TSaveResult::Ok;
}

int32_t TTextConverterObj::SaveToFile(const std::string& path) {
  TSafeSaveFile file;
  const int32_t result = WriteToFile(path, file);
  if (result != stfChanged && result != stfUnchanged) return result;
  if (!file.Prepared()) return result;  // nothing to write
  switch (file.Commit(TSaveSync::Each)) {
    case TSaveResult::Ok:
      return result;
    case TSaveResult::SourceChanged:
      return stfSourceChanged;
    default:
      return stfSavingFailed;
  }
}

uint32_t TTextConverterObj::WriteCodePage() const {
  if (CodePageWrite != cpKeep) return CodePageWrite;
  SettleDetection();
  return detectedCodePage_;
}

bool TTextConverterObj::WrittenAsItIs(uint32_t codePage) const {
  const TCodecKind kind = KindOf(codePage);
  // Every code page holds ASCII as it is.
  return kind == TCodecKind::UTF8 || kind == TCodecKind::BytesAsText ||
         (kind == TCodecKind::SingleByte && !decodePending_ && TextIsAscii());
}

uint64_t TTextConverterObj::CountLostCharacters() {
  SettleText();
  lost_ = 0;
  if (cutOffUnit_ || !ApplyActions()) return 0;
  SetRepresentation(trWholeText);
  const uint32_t codePage = WriteCodePage();
  // Only a single-byte code page can lose a character, and none loses one it decoded (7-bit ASCII
  // reads as ISO 8859-1), unless the line breaks written are new to it.
  if (KindOf(codePage) != TCodecKind::SingleByte || WrittenAsItIs(codePage)) return 0;
  if (decodePending_ && undecodedCodePage_ == codePage && codePage != cpASCII &&
      (!pending_.Active || IsAscii(GetLineBreakChars(pending_.Write))))
    return 0;
  bool changed = false;
  (void)ForEachTargetPiece(codePage, false, true, changed, [](std::string_view) { return TSaveResult::Ok; });
  return lost_;
}

bool TTextConverterObj::DetectsWhileWriting() const {
  // Untouched since the load: under auto detect nothing but a save may use the text before the
  // classification is settled.
  return classificationPending_ && CodePageRead == cpAutoDetect && !SaveOnlyIfChanged;
}

int32_t TTextConverterObj::WriteToFile(const std::string& path, TSafeSaveFile& file) {
  int32_t result = DetectsWhileWriting() ? WriteDetectingOnTheWay(path, file) : kAssumptionWrong;
  if (result == kAssumptionWrong) {
    SettleText();
    // Without pieces to test on the way (a source cut inside a unit fails before them, an
    // unchanged text may not be written at all), the whole source is tested first.
    const bool binary = RefuseBinary && (cutOffUnit_ || SaveOnlyIfChanged) &&
                        IsBinaryContent(SourceBytes(), SourceCodePage(), encoded_);
    result = binary ? stfBinary : WriteText(path, file);
  }
  if (result == stfBinary) {
    // A file that is not converted leaves the text as loaded, and loses nothing.
    ResetText();
    lost_ = 0;
  }
  return result;
}

int32_t TTextConverterObj::WriteDetectingOnTheWay(const std::string& path, TSafeSaveFile& file) {
  onTheWay_ = {};
  onTheWay_.Active = true;
  // The first piece is checked before anything is prepared: most binary files and most files that
  // are not UTF-8 show it there, before a target folder is made for them.
  binaryFound_ = false;
  if (!CheckPiece(0, TextPiece(0))) {
    onTheWay_.Active = false;
    return binaryFound_ ? stfBinary : kAssumptionWrong;
  }
  onTheWay_.LineBreakGuess = onTheWay_.LineBreakFound;
  detectedLineBreak_ = onTheWay_.LineBreakGuess;
  textLineBreak_ = onTheWay_.LineBreakGuess;
  lineBreakPending_ = false;
  int32_t result = WriteText(path, file);
  onTheWay_.Active = false;
  if (onTheWay_.Wrong) result = kAssumptionWrong;
  // Whatever stopped the pass, the next save starts from the loaded text again.
  if (classificationPending_) ResetText();
  return result;
}

bool TTextConverterObj::CheckPiece(size_t offset, std::string_view piece) {
  // A pass that detects on the way checked its first piece before it began.
  if (onTheWay_.Active && offset + piece.size() <= onTheWay_.CheckedEnd) return true;
  if (onTheWay_.Active) return CheckOnTheWay(offset, piece);
  // The text has the source's control characters, decoded or not, line breaks converted or not.
  if (RefuseBinary && IsBinaryText(piece)) {
    binaryFound_ = true;
    return false;
  }
  return true;
}

bool TTextConverterObj::FirstPieceIsBinary() {
  if (!decodePending_) return IsBinaryText(TextPiece(0));
  bool binary = false;
  ForEachDecodedPiece([&binary](std::string_view piece) {
    binary = IsBinaryText(piece);
    return false;
  });
  return binary;
}

bool TTextConverterObj::CheckOnTheWay(size_t offset, std::string_view piece) {
  onTheWay_.CheckedEnd = offset + piece.size();
  // The source's control characters are looked for in the classifier's pass.
  if (!RefuseBinary) {
    onTheWay_.Classifier.Feed(piece);
  } else if (onTheWay_.Classifier.FeedFindingBinary(piece)) {
    binaryFound_ = true;
    return false;
  }
  DetectInPiece(onTheWay_.LineBreakFound, piece);
  // Converting from another type than the whole text has would give other bytes.
  onTheWay_.Wrong =
      onTheWay_.Classifier.Failed() || (LineBreakWrite != lbKeep && onTheWay_.CheckedEnd > piece.size() &&
                                        onTheWay_.LineBreakFound != onTheWay_.LineBreakGuess);
  return !onTheWay_.Wrong;
}

bool TTextConverterObj::AssumptionsHeld() {
  const uint32_t found = onTheWay_.Classifier.Finish();
  if (found == cpANSI) return false;
  // An ASCII text kept in its encoding gets neither the byte order mark nor the characters of
  // a non-ASCII line break ("?" instead) that UTF-8 would get.
  if (found == cpASCII && CodePageWrite == cpKeep &&
      (CodePageWriteBOM == 0 || CodePageWriteBOM == 1 || !IsAscii(GetLineBreakChars(LineBreakWrite))))
    return false;
  classificationPending_ = false;
  detectedCodePage_ = found;
  detectedLineBreak_ = onTheWay_.LineBreakFound;
  if (LineBreakWrite == lbKeep) textLineBreak_ = detectedLineBreak_;
  return true;
}

int32_t TTextConverterObj::WriteText(const std::string& path, TSafeSaveFile& file) {
  lost_ = 0;
  // Decoding would drop the incomplete last unit without a trace.
  if (cutOffUnit_) return stfProcessingFailed;
  if (!ApplyActions()) return stfProcessingFailed;
  const bool keepBOM = CodePageWriteBOM > 2;
  const bool writeBOM = keepBOM ? detectedBOM_ : CodePageWriteBOM != 2;
  const bool forced = !(CodePageWrite == cpKeep && keepBOM);
  SetRepresentation(trWholeText);
  const uint32_t codePage = WriteCodePage();
  const TCodecKind kind = KindOf(codePage);
  const bool asItIs = WrittenAsItIs(codePage);
  // Converting line breaks piece by piece needs the text as loaded, so that a change shows piece
  // by piece, and it cannot tell beforehand whether the text changes. UTF-7 writes the separators
  // other than CR and LF in a run, which a piece must not end in.
  const bool utf7 = codePage == cpUTF7 || codePage == cpUTF7NoBOM;
  const bool convertInPieces =
      pending_.Active &&
      (decodePending_ || (text_.data() == originalText_.data() && text_.size() == originalText_.size())) &&
      (forced || !SaveOnlyIfChanged) &&
      !(utf7 && GetLineBreakChars(pending_.Write).find_first_not_of("\r\n") != std::string_view::npos);
  // A pass that detects on the way reads the source itself, piece by piece.
  if (onTheWay_.Active && pending_.Active && !convertInPieces) return kAssumptionWrong;
  if (!convertInPieces) BuildPendingText();
  bool changed = !convertInPieces && !SameBytes(text_, originalText_);
  if (SaveOnlyIfChanged && !forced && !changed) return stfUnchanged;
  // A binary file shows it in its first piece most often: then no target folder is made for it.
  binaryFound_ = false;
  if (RefuseBinary && !onTheWay_.Active && FirstPieceIsBinary()) return stfBinary;

  written_ = 0;
  sameAsSource_ = true;
  stopped_ = false;
  TSaveResult result = file.Prepare(path);
  if (result == TSaveResult::Ok && kind == TCodecKind::UTF8 && (writeBOM || codePage == cpUTF8BOM))
    result = WriteOut(file, kUTF8Mark);
  if (result == TSaveResult::Ok) {
    result = convertInPieces || !asItIs || decodePending_ || onTheWay_.Active || RefuseBinary
                 ? ForEachTargetPiece(codePage, writeBOM, !asItIs, changed,
                                      [&](std::string_view bytes) { return WriteOut(file, bytes); })
                 : WriteOut(file, text_);
  }
  if (result != TSaveResult::Ok) {
    file.Abort();
    if (binaryFound_) return stfBinary;
    if (onTheWay_.Wrong) return kAssumptionWrong;
    return stopped_ ? stfStopped : stfSavingFailed;
  }
  // The bytes read must be what the source held from start to end (a mapped file that shrank
  // read as zeros), and the source must still be as it was when the new content is stored: the
  // commit compares its state just before the rename.
  const TFileBytes& source = sources_[current_];
  if (!source.Complete()) {
    file.Abort();
    return stfSourceChanged;
  }
  if (onTheWay_.Active && !AssumptionsHeld()) {
    file.Abort();
    onTheWay_.Wrong = true;
    return kAssumptionWrong;
  }
  file.GuardSource(sourcePath_, source.Info());
  if (!sameAsSource_ || written_ != SourceBytes().size()) return stfChanged;
  if (file.ReplacesExisting() && SameFile(file.Replaced(), source.Info())) {
    // The source itself would get its own bytes again: it keeps them, and its date.
    file.Abort();
    if (!source.Unchanged(sourcePath_)) return stfSourceChanged;
  }
  return stfUnchanged;
}

}  // namespace kalvora
