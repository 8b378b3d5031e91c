// Check sums of whole files for the list's check-sum columns: MD5, SHA-1 and SHA-2 (OpenSSL
// libcrypto), "CRC32B" (the zlib CRC-32, written most significant byte first) and "CRC32"
// (CRC-32/BZIP2, written least significant byte first). Digests are upper-case hexadecimal. A file
// is read once in large blocks for all requested algorithms. Stateless; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/filelist/InfoRecords.h"

namespace kalvora {

using TCheckSumDigests = std::array<std::string, csSlotCount>;
using TCheckSumSlots = uint32_t;  // bit (1 << slot) per requested algorithm

// Fills the requested slots from the file's content. On a file that cannot be opened or read to
// the end, returns false and leaves every slot as it was.
bool ComputeCheckSums(const std::string& path, TCheckSumSlots slots, TCheckSumDigests& digests);

// The digest text of bytes already in memory.
std::string CheckSumOfBytes(std::string_view bytes, TCheckSumSlot slot);

}  // namespace kalvora
