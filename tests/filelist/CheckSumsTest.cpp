/*
 * Checks the digests CheckSumOfBytes and ComputeCheckSums produce as upper-case hex. Each
 * algorithm first hashes the same short text; then a file larger than the read block is hashed
 * with only some slots asked for, to check that slots outside the mask keep their previous text.
 * Empty files, missing files and folders cover the edge cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/filelist/CheckSums.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

TEST(CheckSums, StandardCheckValues) {
  struct Case {
    TCheckSumSlot slot;
    const char* digest;
  } cases[] = {
      {csMD5, "25F9E794323B453885F5181F1B624D0B"},
      {csCRC32, "181989FC"},   // CRC-32/BZIP2 0xFC891918, least significant byte first
      {csCRC32B, "CBF43926"},  // zlib CRC-32, most significant byte first
      {csSHA1, "F7C3BC1D808E04732ADF679965CCC34CA7AE3441"},
      {csSHA224, "9B3E61BF29F17C75572FAE2E86E17809A4513D07C8A18152ACF34521"},
      {csSHA256, "15E2B0D3C33891EBB0F1EF609EC419420C20E320CE94C65FBC8C3312448EB225"},
      {csSHA384,
       "EB455D56D2C1A69DE64E832011F3393D45F3FA31D6842F21AF92D2FE469C499DA5E3179847334A18479C8D1DEDEA1BE3"},
      {csSHA512,
       "D9E6762DD1C8EAF6D61B3C6192FC408D4D6D5F1176D0C29169BC24E71C3F274AD27FCD5811B313D681F7E55EC02D73D4"
       "99C95455B6B5BB503ACF574FBA8FFE85"},
  };
  // Every slot hashes the same nine ASCII digits, so each expected digest can be checked by hand
  // against that algorithm.
  for (const Case& c : cases) EXPECT_EQ(CheckSumOfBytes("123456789", c.slot), c.digest) << c.slot;
}

TEST(CheckSums, FilesReadInBlocksOnlyFillTheAskedSlots) {
  test::TempDir dir;
  std::string bytes((5 << 19) + 3, '\0');  // two and a half blocks and a ragged end
  // The byte pattern has period 251, which does not divide the block size, so no two blocks hold
  // the same bytes.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  test::WriteFile(dir / "big.bin", bytes);

  TCheckSumDigests digests;
  digests[csSHA1] = "KEPT";
  // Shifts bind tighter than |, so the mask has exactly the three requested slot bits.
  ASSERT_TRUE(ComputeCheckSums(dir / "big.bin", 1u << csCRC32 | 1u << csCRC32B | 1u << csSHA256, digests));
  EXPECT_EQ(digests[csCRC32], "583D9381");
  EXPECT_EQ(digests[csCRC32B], "65292DDE");
  EXPECT_EQ(digests[csSHA256], "6A0D0494A7C78FE65A0B0B905A9664429B076045F505EF0B63288F53787A593B");
  // Slots outside the mask keep their old text, whether filled or empty.
  EXPECT_EQ(digests[csSHA1], "KEPT");
  EXPECT_EQ(digests[csMD5], "");

  test::WriteFile(dir / "empty", "");
  ASSERT_TRUE(ComputeCheckSums(dir / "empty", 1u << csMD5, digests));
  // An empty file still succeeds and gives the MD5 of zero bytes.
  EXPECT_EQ(digests[csMD5], "D41D8CD98F00B204E9800998ECF8427E");

  // A missing file or a folder leaves every slot as it was.
  TCheckSumDigests untouched;
  // 0xFF asks for the low eight slot bits; failure must still leave every slot empty.
  EXPECT_FALSE(ComputeCheckSums(dir / "missing", 0xFF, untouched));
  EXPECT_FALSE(ComputeCheckSums(dir.Path(), 0xFF, untouched));
  for (const std::string& digest : untouched) EXPECT_EQ(digest, "");
}

}  // namespace
}  // namespace kalvora
