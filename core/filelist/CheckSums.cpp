/*
 * Computes check sums of files and of bytes in memory through one TCheckSumRun. The run feeds each
 * block to OpenSSL digest contexts, to the zlib CRC and to a table-driven CRC-32/BZIP2 side by
 * side. A file is read in 1 MiB blocks into a per-thread buffer. Results are gathered in a local
 * array and moved into the caller's array only after every algorithm finished and the whole file
 * was read, so any failure leaves the caller's digests untouched.
 */
#include "core/filelist/CheckSums.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <memory>
#include <vector>

namespace kalvora {

namespace {

constexpr size_t kBlockSize = size_t{1} << 20;

// CRC-32/BZIP2: polynomial 0x04C11DB7, not reflected; eight tables for eight bytes a step.
struct TBzip2CrcTables {
  uint32_t t[8][256];
  TBzip2CrcTables() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t crc = i << 24;
      // Each byte value is shifted into the top of the register and run through eight
      // most-significant-bit-first steps of the polynomial.
      for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
      t[0][i] = crc;
    }
    // t[k][i] pushes t[k-1][i] through one more zero byte, so table k accounts for a byte that
    // sits k positions before the end of an eight-byte step.
    for (int k = 1; k < 8; ++k)
      for (uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 24];
  }
};

uint32_t Bzip2CrcUpdate(uint32_t crc, const unsigned char* p, size_t n) {
  static const TBzip2CrcTables tables;
  const auto& t = tables.t;
  while (n >= 8) {
    // The first four bytes are XORed into the big-endian register and pass through t[7] to t[4].
    // The last four bytes bypass the register and enter directly through t[3] to t[0].
    crc ^= static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
    crc = t[7][crc >> 24] ^ t[6][(crc >> 16) & 0xFF] ^ t[5][(crc >> 8) & 0xFF] ^ t[4][crc & 0xFF] ^
          t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    p += 8;
    n -= 8;
  }
  while (n-- > 0) crc = (crc << 8) ^ t[0][(crc >> 24) ^ *p++];
  return crc;
}

const EVP_MD* DigestOf(int slot) {
  switch (slot) {
    case csMD5:
      return EVP_md5();
    case csSHA1:
      return EVP_sha1();
    case csSHA224:
      return EVP_sha224();
    case csSHA256:
      return EVP_sha256();
    case csSHA384:
      return EVP_sha384();
    case csSHA512:
      return EVP_sha512();
    default:
      return nullptr;
  }
}

std::string Hex(const unsigned char* bytes, size_t n) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(2 * n, '0');
  for (size_t i = 0; i < n; ++i) {
    text[2 * i] = kDigits[bytes[i] >> 4];
    text[2 * i + 1] = kDigits[bytes[i] & 15];
  }
  return text;
}

struct TEvpCtxFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

// All requested algorithms fed block by block.
class TCheckSumRun {
 public:
  explicit TCheckSumRun(TCheckSumSlots slots) : slots_(slots) {
    for (int slot = 0; slot < csSlotCount; ++slot) {
      // Only slots with an OpenSSL digest get a context; the two CRC slots and unknown slot
      // numbers get none.
      const EVP_MD* md = (slots & (1u << slot)) ? DigestOf(slot) : nullptr;
      if (md == nullptr) continue;
      contexts_[slot].reset(EVP_MD_CTX_new());
      // A failed allocation or init marks the run failed but the loop goes on, and Finish then
      // returns false.
      if (!contexts_[slot] || EVP_DigestInit_ex(contexts_[slot].get(), md, nullptr) != 1) ok_ = false;
    }
  }

  void Update(const unsigned char* p, size_t n) {
    // crc32_z continues from the previous value, so feeding blocks one after another equals one
    // call over the whole file.
    if (slots_ & (1u << csCRC32B)) crc32b_ = crc32_z(crc32b_, p, n);
    if (slots_ & (1u << csCRC32)) bzip2_ = Bzip2CrcUpdate(bzip2_, p, n);
    for (auto& ctx : contexts_)
      if (ctx && EVP_DigestUpdate(ctx.get(), p, n) != 1) ok_ = false;
  }

  bool Finish(TCheckSumDigests& digests) {
    TCheckSumDigests results;
    for (int slot = 0; slot < csSlotCount; ++slot) {
      if (!contexts_[slot]) continue;
      unsigned char md[EVP_MAX_MD_SIZE];
      unsigned int length = 0;
      // A digest that fails to finalize returns false before anything reaches the caller's array.
      if (EVP_DigestFinal_ex(contexts_[slot].get(), md, &length) != 1) return false;
      results[slot] = Hex(md, length);
    }
    if (!ok_) return false;
    if (slots_ & (1u << csCRC32B)) {
      // CRC32B is written most significant byte first; 0x12345678 becomes "12345678".
      const auto v = static_cast<uint32_t>(crc32b_);
      const unsigned char bytes[] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                     static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
      results[csCRC32B] = Hex(bytes, 4);
    }
    if (slots_ & (1u << csCRC32)) {
      // The register started as all ones and is complemented here, then written least significant
      // byte first; v = 0x12345678 becomes "78563412".
      const uint32_t v = ~bzip2_;
      const unsigned char bytes[] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                     static_cast<unsigned char>(v >> 16),
                                     static_cast<unsigned char>(v >> 24)};
      results[csCRC32] = Hex(bytes, 4);
    }
    for (int slot = 0; slot < csSlotCount; ++slot)
      if (slots_ & (1u << slot)) digests[slot] = std::move(results[slot]);
    return true;
  }

 private:
  TCheckSumSlots slots_;
  std::unique_ptr<EVP_MD_CTX, TEvpCtxFree> contexts_[csSlotCount];
  // crc32_z(0, nullptr, 0) yields zlib's initial CRC value.
  uLong crc32b_ = crc32_z(0, nullptr, 0);
  uint32_t bzip2_ = 0xFFFFFFFFu;
  bool ok_ = true;
};

}  // namespace

bool ComputeCheckSums(const std::string& path, TCheckSumSlots slots, TCheckSumDigests& digests) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  // thread_local keeps the 1 MiB buffer across calls on the same thread, and concurrent threads
  // never share one.
  thread_local std::vector<unsigned char> block;
  block.resize(kBlockSize);
  TCheckSumRun run(slots);
  bool ok = true;
  for (;;) {
    const ssize_t n = read(fd, block.data(), block.size());
    // A read interrupted by a signal is retried instead of ending the file.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Zero bytes read means end of file and counts as success; a negative result is a read
      // error.
      ok = n == 0;
      break;
    }
    run.Update(block.data(), static_cast<size_t>(n));
  }
  close(fd);
  // Finish runs only after a complete read, so a partial file never produces digests.
  return ok && run.Finish(digests);
}

std::string CheckSumOfBytes(std::string_view bytes, TCheckSumSlot slot) {
  // When Finish returns false, digests stays default-constructed and an empty string is returned.
  TCheckSumRun run(1u << slot);
  run.Update(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  TCheckSumDigests digests;
  run.Finish(digests);
  return digests[slot];
}

}  // namespace kalvora
