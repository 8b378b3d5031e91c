// The column descriptor table of the file list: one descriptor per column type, holding every fact
// the list needs of that type in one place: caption (before and after a language is applied),
// default width, alignment, stored key, the readers it needs, the cell-text function and the
// sort-key function. Column records (FileListColumns.h), cell texts (CellText.h) and sorting
// (FileListSort.h) all read this table; nothing else switches on the column type. Types without a
// cell function (the media, image and document types, the owner's custom text and number
// types, the markers) are not offered: the list never registers them. Stateless; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/filelist/CellText.h"
#include "core/filelist/FileListColumns.h"
#include "core/filelist/FileListItems.h"
#include "core/filelist/InfoRecords.h"

namespace kalvora {

// Everything a cell-text or sort-key function may look at.
struct TCellContext {
  const TFileListViewItem& Item;
  int32_t ItemIndex;
  const TFileListInfoArrays& Infos;
  const TCellFormat& Format;
  const TFileListViewColumnInfo& Column;
  const TDynamicTextFetch* Fetch;  // the owner's dynamic cells; null or empty: "?"
};

enum class TSortKeyKind { Text, Float, Int };

struct TColumnDescriptor {
  const char* Caption = "";  // before any language is applied
  int CaptionText = 0;       // text number of the language caption (0: none)
  int CaptionText2 = 0;      // a second text number, joined to the first with a space
  int32_t Width = 0;
  TColumnAlignment Alignment = TColumnAlignment::Left;
  const char* Key = nullptr;  // stored key; the dynamic type adds its sub-index
  TInfoKindSet Needs = 0;
  // Appends the cell text; null for a type that is not offered.
  void (*CellText)(std::string& out, const TCellContext& cell) = nullptr;
  TSortKeyKind SortKind = TSortKeyKind::Int;
  // The key of the kind above (the other two are null). Text keys are upper-cased by the sort;
  // scratch may hold the text the returned view points into.
  std::string_view (*TextKey)(const TCellContext& cell, std::string& scratch) = nullptr;
  double (*FloatKey)(const TCellContext& cell) = nullptr;
  int64_t (*IntKey)(const TCellContext& cell) = nullptr;
};

// The descriptor of a type; an empty one (nothing offered) outside 0 to flvColMax.
const TColumnDescriptor& ColumnDescriptor(TFileListViewColumnType type);

}  // namespace kalvora
