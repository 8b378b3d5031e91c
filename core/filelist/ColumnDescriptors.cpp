/*
 * Builds, on first use, a table with one TColumnDescriptor per column type. A descriptor holds the
 * caption, caption text ids, width, alignment, settings key and the information records it needs.
 * It also holds a cell-text function and one sort-key function of text, float or integer kind.
 * Builders fill the common facts from a TFacts and attach captureless lambdas, which convert to
 * plain function pointers. Templates over member pointers and over show and key types stamp out
 * the folder, date, text-information and check-sum families. ColumnDescriptor hands out entries by
 * type and maps types outside the table to flvColNone.
 */
#include "core/filelist/ColumnDescriptors.h"

#include <array>
#include <charconv>

#include "core/engine/EncodingCatalogue.h"
#include "core/engine/LineBreaks.h"

namespace kalvora {

namespace {

using TCell = TCellContext;

void AppendNumber(std::string& out, int64_t value) {
  char buffer[24];
  // Twenty-four characters hold any int64_t including its sign, so to_chars never runs out of
  // room.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.append(buffer, end);
}

template <typename Records>
const typename Records::value_type* RecordAt(const Records& records, int32_t index) {
  // A negative index (an item without that record) or one past the end gives nullptr, which every
  // caller checks before use.
  return index >= 0 && static_cast<size_t>(index) < records.size() ? &records[index] : nullptr;
}

const TFileListViewTextInfo* TextOf(const TCell& c) {
  return RecordAt(c.Infos.Text, c.Item.TextInfoIndex);
}
const TFileListViewFolderInfo* FolderOf(const TCell& c) {
  return RecordAt(c.Infos.Folder, c.Item.FolderInfoIndex);
}
const TFileListViewAttributeInfo* AttributeOf(const TCell& c) {
  return RecordAt(c.Infos.Attribute, c.Item.AttributeInfoIndex);
}
const std::string* DigestOf(const TCell& c) {
  const auto* sums = RecordAt(c.Infos.CheckSum, c.Item.CheckSumInfoIndex);
  // The digest slot is the column type's distance from flvColCheckSumMD5; e.g. flvColCheckSumMD5
  // itself reads Digests[0].
  return sums ? &sums->Digests[c.Column.ColumnType - flvColCheckSumMD5] : nullptr;
}

void AppendYesNo(std::string& out, bool value, const TCellTexts& texts) {
  out += value ? texts.Yes : texts.No;
}

std::string Fetched(const TCell& c) {
  // A null pointer or an empty function both give "?". The column's SubIndex is passed as the
  // fetch identifier.
  return c.Fetch && *c.Fetch ? (*c.Fetch)(c.ItemIndex, c.Column.SubIndex) : std::string("?");
}

constexpr TInfoKindSet Bit(TInfoKind kind) {
  return TInfoKindSet{1} << kind;
}

// ---- Builders of the table's entries ----

struct TFacts {
  const char* Caption;
  int CaptionText;
  int CaptionText2;
  int32_t Width;
  bool RightAligned;
  const char* Key;
  // Columns built without a seventh value need no information record, so AppendCellText never pads
  // them with a space.
  TInfoKindSet Needs = 0;
};

// Only the shared facts are set here; the cell and key functions stay unset until a kind-specific
// builder adds them.
TColumnDescriptor Base(const TFacts& facts) {
  TColumnDescriptor d;
  d.Caption = facts.Caption;
  d.CaptionText = facts.CaptionText;
  d.CaptionText2 = facts.CaptionText2;
  d.Width = facts.Width;
  d.Alignment = facts.RightAligned ? TColumnAlignment::Right : TColumnAlignment::Left;
  d.Key = facts.Key;
  d.Needs = facts.Needs;
  return d;
}

using TCellFn = void (*)(std::string&, const TCell&);
using TTextKeyFn = std::string_view (*)(const TCell&, std::string&);
using TFloatKeyFn = double (*)(const TCell&);
using TIntKeyFn = int64_t (*)(const TCell&);

// Only the key function matching SortKind is filled; the other two keep their defaults.
TColumnDescriptor TextColumn(const TFacts& facts, TCellFn cell, TTextKeyFn key) {
  TColumnDescriptor d = Base(facts);
  d.CellText = cell;
  d.SortKind = TSortKeyKind::Text;
  d.TextKey = key;
  return d;
}

TColumnDescriptor FloatColumn(const TFacts& facts, TCellFn cell, TFloatKeyFn key) {
  TColumnDescriptor d = Base(facts);
  d.CellText = cell;
  d.SortKind = TSortKeyKind::Float;
  d.FloatKey = key;
  return d;
}

TColumnDescriptor IntColumn(const TFacts& facts, TCellFn cell, TIntKeyFn key) {
  TColumnDescriptor d = Base(facts);
  d.CellText = cell;
  d.SortKind = TSortKeyKind::Int;
  d.IntKey = key;
  return d;
}

// The columns of a folder statistics field.
template <int32_t TFileListViewFolderInfo::*Field>
TColumnDescriptor FolderColumn(const TFacts& facts) {
  // A missing folder record writes nothing, which AppendCellText turns into a space, and sorts
  // with key 0.
  return IntColumn(
      facts,
      [](std::string& out, const TCell& c) {
        if (const auto* folder = FolderOf(c)) AppendNumber(out, folder->*Field);
      },
      [](const TCell& c) -> int64_t {
        const auto* folder = FolderOf(c);
        return folder ? folder->*Field : 0;
      });
}

template <TDateTime TFileListViewItem::*Field>
TColumnDescriptor DateColumn(const TFacts& facts) {
  return FloatColumn(
      facts,
      [](std::string& out, const TCell& c) { AppendDateTime(out, c.Item.*Field, c.Format.DateFormat); },
      [](const TCell& c) -> double { return c.Item.*Field; });
}

// Text information: a missing record shows Show::kMissing ("BINARY" for the encodings, "UNKNOWN"
// for the line break, "0" for the counts and the BOM) and sorts first (key -1).
template <typename Show, typename Key>
TColumnDescriptor TextInfoColumn(const TFacts& facts) {
  return IntColumn(
      facts,
      [](std::string& out, const TCell& c) {
        // kMissing is appended only when the item has no text record; an existing record always
        // goes through Show.
        if (const TFileListViewTextInfo* text = TextOf(c))
          Show()(out, *text, c.Format.Texts);
        else
          out += Show::kMissing;
      },
      [](const TCell& c) -> int64_t {
        const TFileListViewTextInfo* text = TextOf(c);
        return text ? Key()(*text) : -1;
      });
}

template <int64_t (*Value)(const TFileListViewTextInfo&)>
struct TNumberShow {
  static constexpr const char* kMissing = "0";
  void operator()(std::string& out, const TFileListViewTextInfo& text, const TCellTexts&) const {
    AppendNumber(out, Value(text));
  }
};
template <int64_t (*Value)(const TFileListViewTextInfo&)>
struct TKeyOf {
  int64_t operator()(const TFileListViewTextInfo& text) const { return Value(text); }
};

int64_t CodePageOf(const TFileListViewTextInfo& t) {
  return t.CodePage;
}
int64_t BomOf(const TFileListViewTextInfo& t) {
  return t.HasBOM ? 1 : 0;
}
int64_t CodePageWithBomOf(const TFileListViewTextInfo& t) {
  // The code page times ten plus the BOM bit keeps one code page's files together, with the BOM
  // variant right after; e.g. code page 65001 with BOM gives 650011 and without gives 650010.
  return int64_t{t.CodePage} * 10 + (t.HasBOM ? 1 : 0);
}
int64_t LineBreakOf(const TFileListViewTextInfo& t) {
  return t.LineBreak;
}
int64_t LineCountOf(const TFileListViewTextInfo& t) {
  return t.LineCount;
}
int64_t CharCountOf(const TFileListViewTextInfo& t) {
  return t.CharCount;
}
int64_t WordCountOf(const TFileListViewTextInfo& t) {
  return t.WordCount;
}

struct TEncodingShow {
  static constexpr const char* kMissing = "BINARY";
  void operator()(std::string& out, const TFileListViewTextInfo& t, const TCellTexts&) const {
    out += GetCodePageIsoName(t.CodePage);
  }
};
struct TEncodingWithBomShow {
  static constexpr const char* kMissing = "BINARY";
  void operator()(std::string& out, const TFileListViewTextInfo& t, const TCellTexts&) const {
    out += GetCodePageIsoNameWithBOM(t.CodePage, t.HasBOM);
  }
};
struct TBomShow {
  static constexpr const char* kMissing = "0";
  void operator()(std::string& out, const TFileListViewTextInfo& t, const TCellTexts& texts) const {
    // The missing-record text "0" differs from the Yes and No words a present record shows.
    AppendYesNo(out, t.HasBOM, texts);
  }
};
struct TLineBreakShow {
  static constexpr const char* kMissing = "UNKNOWN";
  void operator()(std::string& out, const TFileListViewTextInfo& t, const TCellTexts&) const {
    out += GetLineBreakIsoName(t.LineBreak);
  }
};

TColumnDescriptor CheckSumColumn(const TFacts& facts) {
  return TextColumn(
      facts,
      [](std::string& out, const TCell& c) {
        // A record whose digest is empty also writes nothing, so that cell becomes a single space
        // as well.
        if (const std::string* digest = DigestOf(c)) out += *digest;
      },
      [](const TCell& c, std::string&) -> std::string_view {
        // The view points into the record itself, so the scratch string is not needed here.
        const std::string* digest = DigestOf(c);
        return digest ? std::string_view(*digest) : std::string_view();
      });
}

using TTable = std::array<TColumnDescriptor, flvColMax + 1>;

TTable BuildTable() {
  // Value-initialized, so every type not assigned below keeps a descriptor without a cell function
  // and shows nothing.
  TTable t{};
  t[flvColNone].Key = "unknown";
  t[flvColName] = TextColumn(
      {"Name", 58, 0, 150, false, "name"}, [](std::string& out, const TCell& c) { out += c.Item.FileName; },
      [](const TCell& c, std::string&) -> std::string_view { return c.Item.FileName; });
  t[flvColExt] = TextColumn(
      {"Format", 64, 0, 80, false, "ext"}, [](std::string& out, const TCell& c) { out += c.Item.FileType; },
      [](const TCell& c, std::string&) -> std::string_view { return c.Item.FileType; });
  t[flvColType] = IntColumn(
      {"Type", 115, 0, 90, false, "type"},
      [](std::string& out, const TCell& c) {
        const int32_t category = c.Item.Category;
        // Folders always show entry 0. File categories outside 1 to kCategoryCount-1 fall to the
        // last entry; e.g. category 0 or 12 on a file shows Categories[11].
        out += c.Format.Texts.Categories[c.Item.IsFolder                             ? 0
                                         : category > 0 && category < kCategoryCount ? category
                                                                                     : kCategoryCount - 1];
      },
      [](const TCell& c) -> int64_t { return c.Item.IsFolder ? 0 : c.Item.Category; });
  t[flvColSize] = IntColumn(
      {"Size", 116, 0, 100, true, "size"},
      [](std::string& out, const TCell& c) {
        AppendFileSize(out, c.Item.FileSize, c.Format.Size, c.Format.Number);
      },
      [](const TCell& c) -> int64_t { return c.Item.FileSize; });
  t[flvColDate] = DateColumn<&TFileListViewItem::FileDate>({"Date", 117, 0, 135, false, "date"});
  t[flvColPath] = TextColumn(
      {"Path", 118, 0, 300, false, "path"}, [](std::string& out, const TCell& c) { out += c.Item.FilePath; },
      [](const TCell& c, std::string&) -> std::string_view { return c.Item.FilePath; });
  t[flvColFolder] = TextColumn(
      {"Folder", 119, 0, 90, false, "folder"},
      [](std::string& out, const TCell& c) { out += ContainingFolderName(c.Item.FilePath); },
      [](const TCell& c, std::string&) { return ContainingFolderName(c.Item.FilePath); });
  // The numbering column sorts by a constant key.
  t[flvColNumbering] = IntColumn(
      {"Number", 120, 0, 90, true, "numbering"},
      [](std::string& out, const TCell& c) { AppendNumber(out, int64_t{c.ItemIndex} + 1); },
      [](const TCell&) -> int64_t { return 0; });

  const TInfoKindSet folder = Bit(ikFolder);
  t[flvColFileCountDirect] = FolderColumn<&TFileListViewFolderInfo::FileCountDirect>(
      {"File Count Direct", 17, 121, 90, true, "filecount_direct", folder});
  t[flvColFolderCountDirect] = FolderColumn<&TFileListViewFolderInfo::FolderCountDirect>(
      {"Folder Count Direct", 122, 121, 90, true, "foldercount_direct", folder});
  t[flvColFileCountAll] = FolderColumn<&TFileListViewFolderInfo::FileCountAll>(
      {"File Count", 123, 0, 90, true, "filecount_all", folder});
  t[flvColFolderCountAll] = FolderColumn<&TFileListViewFolderInfo::FolderCountAll>(
      {"Folder Count", 124, 0, 90, true, "foldercount_all", folder});
  // Path length, folder level and the attribute flags read fields of the item itself, so these
  // columns need no record.
  t[flvColPathLength] = IntColumn(
      {"Path Length", 125, 0, 90, true, "pathlength"},
      [](std::string& out, const TCell& c) { AppendNumber(out, c.Item.PathLength); },
      [](const TCell& c) -> int64_t { return c.Item.PathLength; });
  t[flvColFolderLevel] = IntColumn(
      {"Folder Level", 126, 0, 90, true, "folderlevel"},
      [](std::string& out, const TCell& c) { AppendNumber(out, c.Item.FolderLevel); },
      [](const TCell& c) -> int64_t { return c.Item.FolderLevel; });
  t[flvColFolderDeepness] = FolderColumn<&TFileListViewFolderInfo::Deepness>(
      {"Deepness", 127, 0, 90, true, "folderdeepness", folder});
  t[flvColDateModified] =
      DateColumn<&TFileListViewItem::DateModified>({"Modified", 107, 0, 135, false, "date_modified"});
  t[flvColDateAccessed] =
      DateColumn<&TFileListViewItem::DateAccessed>({"Accessed", 128, 0, 135, false, "date_accessed"});
  t[flvColDateCreated] =
      DateColumn<&TFileListViewItem::DateCreated>({"Created", 129, 0, 135, false, "date_created"});

  const TInfoKindSet text = Bit(ikText);
  t[flvColTextEncoding] = TextInfoColumn<TEncodingShow, TKeyOf<CodePageOf>>(
      {"Encoding", 29, 0, 100, false, "text_encoding", text});
  t[flvColTextBOM] = TextInfoColumn<TBomShow, TKeyOf<BomOf>>({"BOM", 130, 0, 45, false, "text_bom", text});
  t[flvColTextEncodingWithBOM] = TextInfoColumn<TEncodingWithBomShow, TKeyOf<CodePageWithBomOf>>(
      {"Encoding", 29, 0, 110, false, "text_encodingwithbom", text});
  t[flvColTextLineBreakType] = TextInfoColumn<TLineBreakShow, TKeyOf<LineBreakOf>>(
      {"Line Break", 131, 0, 95, false, "text_linebreaktype", text});
  t[flvColTextLineCount] = TextInfoColumn<TNumberShow<LineCountOf>, TKeyOf<LineCountOf>>(
      {"Lines", 132, 0, 70, true, "text_linecount", text});
  t[flvColTextCharCount] = TextInfoColumn<TNumberShow<CharCountOf>, TKeyOf<CharCountOf>>(
      {"Characters", 94, 0, 70, true, "text_charcount", text});
  t[flvColTextWordCount] = TextInfoColumn<TNumberShow<WordCountOf>, TKeyOf<WordCountOf>>(
      {"Words", 96, 0, 70, true, "text_wordcount", text});

  // Types 26 to 51 (image, audio, video, document) have no reader: not offered.

  t[flvColAttributeHidden] = IntColumn(
      {"Hidden", 161, 0, 110, false, "attribute_hidden"},
      [](std::string& out, const TCell& c) { AppendYesNo(out, c.Item.Hidden, c.Format.Texts); },
      [](const TCell& c) -> int64_t { return c.Item.Hidden ? 1 : 0; });
  t[flvColAttributeReadOnly] = IntColumn(
      {"ReadOnly", 162, 0, 110, false, "attribute_readonly"},
      [](std::string& out, const TCell& c) { AppendYesNo(out, c.Item.ReadOnly, c.Format.Texts); },
      [](const TCell& c) -> int64_t { return c.Item.ReadOnly ? 1 : 0; });
  const TInfoKindSet attributes = Bit(ikAttributes);
  // Rating and Link need the attribute record; without it the rating sorts as 0 and the link as an
  // empty view.
  t[flvColAttributeRating] = IntColumn(
      {"Rating", 163, 0, 75, true, "attribute_rating", attributes},
      [](std::string& out, const TCell& c) {
        if (const auto* attribute = AttributeOf(c)) AppendNumber(out, attribute->Rating);
      },
      [](const TCell& c) -> int64_t {
        const auto* attribute = AttributeOf(c);
        return attribute ? attribute->Rating : 0;
      });
  t[flvColAttributeLink] = TextColumn(
      {"Link", 164, 0, 150, false, "attribute_link", attributes},
      [](std::string& out, const TCell& c) {
        if (const auto* attribute = AttributeOf(c)) out += attribute->Link;
      },
      [](const TCell& c, std::string&) -> std::string_view {
        const auto* attribute = AttributeOf(c);
        return attribute ? std::string_view(attribute->Link) : std::string_view();
      });

  const TInfoKindSet sums = Bit(ikCheckSums);
  // All eight check-sum columns share one builder; only the facts differ, and the slot follows
  // from the type.
  t[flvColCheckSumMD5] = CheckSumColumn({"MD5", 165, 0, 90, false, "checksum_md5", sums});
  t[flvColCheckSumCRC32] = CheckSumColumn({"CRC32", 166, 0, 90, false, "checksum_crc32", sums});
  t[flvColCheckSumCRC32B] = CheckSumColumn({"CRC32B", 167, 0, 90, false, "checksum_crc32b", sums});
  t[flvColCheckSumSHA1] = CheckSumColumn({"SHA1", 168, 0, 90, false, "checksum_sha1", sums});
  t[flvColCheckSumSHA2_224] = CheckSumColumn({"SHA224", 169, 0, 90, false, "checksum_sha224", sums});
  t[flvColCheckSumSHA2_256] = CheckSumColumn({"SHA256", 170, 0, 90, false, "checksum_sha256", sums});
  t[flvColCheckSumSHA2_384] = CheckSumColumn({"SHA384", 173, 0, 90, false, "checksum_sha384", sums});
  t[flvColCheckSumSHA2_512] = CheckSumColumn({"SHA512", 175, 0, 90, false, "checksum_sha512", sums});

  // Types 64 to 67 (image or video, audio or video) have no reader: not offered.

  t[flvColStatus] = IntColumn(
      {"Status", 41, 0, 110, false, "status"},
      [](std::string& out, const TCell& c) { out += StatusText(c.Format.Texts, c.Item.Status); },
      [](const TCell& c) -> int64_t { return c.Item.Status; });

  // The owner's custom text and number columns (69, 70) have no caller: not offered. The dynamic
  // column's caption and width are the owner's.
  t[flvColCustomDynamicContent] = TextColumn(
      {"", 0, 0, 0, false, "dyn"}, [](std::string& out, const TCell& c) { out += Fetched(c); },
      [](const TCell& c, std::string& scratch) -> std::string_view {
        // The fetched text is stored in the caller's scratch string so the returned view stays
        // valid while that string lives.
        scratch = Fetched(c);
        return scratch;
      });
  t[flvColMax].Key = "unknown";
  return t;
}

}  // namespace

const TColumnDescriptor& ColumnDescriptor(TFileListViewColumnType type) {
  // C++ initializes this static once, even when several threads make the first call at the same
  // time.
  static const TTable table = BuildTable();
  // A type outside flvColNone to flvColMax falls back to flvColNone, whose cell function is null.
  return table[type >= flvColNone && type <= flvColMax ? type : flvColNone];
}

}  // namespace kalvora
