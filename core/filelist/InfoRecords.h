// The information records of the file list, one array per kind. An item refers to its record by
// index (or a marker, see FileListItems.h). Arrays only grow while the list has items and are
// emptied with it. Records are written only on the user-interface thread (by the list, when a
// reader delivers); readers work on copies.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/filelist/ChunkedArray.h"

namespace kalvora {

// The kinds of information, in the order of the progress reports. Folder statistics have no reader
// thread of their own: the list computes them in a background task (the media, image and
// document kinds have no reader in this program and are left out).
enum TInfoKind : int32_t {
  ikText = 0,
  ikAttributes,
  ikCheckSums,
  ikFolder,
  ikKindCount,
};
inline constexpr int32_t ikReaderCount = ikFolder;  // kinds with a reader thread
using TInfoKindSet = uint32_t;                      // bit (1 << kind) per kind

struct TFileListViewTextInfo {
  bool Done = false;
  uint32_t CodePage = 0;
  uint32_t LineBreak = 0;
  int32_t LineCount = 0;
  int32_t CharCount = 0;
  int32_t WordCount = 0;
  bool HasBOM = false;
  std::string FilePath;
};

struct TFileListViewFolderInfo {
  int32_t FileCountAll = 0;
  int32_t FileCountDirect = 0;
  int32_t FolderCountAll = 0;
  int32_t FolderCountDirect = 0;
  int32_t Deepness = 0;
};

struct TFileListViewAttributeInfo {
  bool Done = false;
  std::string Link;
  int32_t Rating = 0;
  std::string FilePath;
};

// Check-sum slots, in record order.
enum TCheckSumSlot : int32_t {
  csMD5 = 0,
  csCRC32 = 1,
  csCRC32B = 2,
  csSHA1 = 3,
  csSHA224 = 4,
  csSHA256 = 5,
  csSHA384 = 6,
  csSHA512 = 7,
  csSlotCount = 8,
};

// An empty digest means "not computed yet".
struct TFileListViewCheckSumInfo {
  std::array<std::string, csSlotCount> Digests;
};

// Chunked (ChunkedArray.h): a record is made for nearly every item added, so these grow as the
// items do and must not move everything at a doubling either.
struct TFileListInfoArrays {
  TChunkedArray<TFileListViewFolderInfo, 10> Folder;
  TChunkedArray<TFileListViewTextInfo, 12> Text;
  TChunkedArray<TFileListViewAttributeInfo, 12> Attribute;
  TChunkedArray<TFileListViewCheckSumInfo, 10> CheckSum;

  void Clear() { *this = TFileListInfoArrays(); }
};

}  // namespace kalvora
