#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "core/common/FileBytes.h"
#include "tests/support/RunAsNobody.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using namespace std::string_literals;

std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 4096);
  return bytes;
}

TEST(FileBytes, ReadsSmallAndMappedFilesByteExactly) {
  test::TempDir dir;
  TFileBytes file;  // one object for all, so each Open must replace what the last one held
  for (const size_t size : {size_t{0}, size_t{1}, size_t{4096}, size_t{(1 << 20) - 1}, size_t{1 << 20},
                            size_t{(5 << 20) + 3}, size_t{100}}) {
    SCOPED_TRACE(size);
    const std::string path = dir / ("f" + std::to_string(size));
    const std::string bytes = Pattern(size);
    test::WriteFile(path, bytes);
    ASSERT_EQ(file.Open(path), TFileAccess::Ok);
    EXPECT_EQ(file.Access(), TFileAccess::Ok);
    EXPECT_TRUE(file.Bytes() == bytes);
    EXPECT_FALSE(file.Changed());
  }
  file.Close();
  EXPECT_TRUE(file.Bytes().empty());
}

TEST(FileBytes, TellsMissingFromUnreadable) {
  test::TempDir dir;
  test::WriteFile(dir / "file.txt", "content");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  const struct {
    std::string path;
    TFileAccess access;
  } cases[] = {
      {"", TFileAccess::Missing},
      {dir / "missing.txt", TFileAccess::Missing},
      {dir / "missing/file.txt", TFileAccess::Missing},
      {dir / "file.txt/below", TFileAccess::Missing},
      // The part before the NUL exists; the name as a whole cannot.
      {dir / "file.txt\0.bak"s, TFileAccess::Missing},
      {dir.Path(), TFileAccess::Unreadable},
      {dir / "fifo", TFileAccess::Unreadable},  // refused without waiting for a writer
      {"/dev/null", TFileAccess::Unreadable},
      {"/proc/self/mem", TFileAccess::Unreadable},  // opens, but its first read fails (EIO)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.path));
    TFileBytes file;
    test::WriteFile(dir / "other.txt", "held before");
    ASSERT_EQ(file.Open(dir / "other.txt"), TFileAccess::Ok);
    EXPECT_EQ(file.Open(c.path), c.access);
    EXPECT_EQ(file.Access(), c.access);
    EXPECT_TRUE(file.Bytes().empty());
  }
}

TEST(FileBytes, ReadsFilesThatReportNoSize) {
  TFileBytes file;
  ASSERT_EQ(file.Open("/proc/self/status"), TFileAccess::Ok);
  EXPECT_NE(file.Bytes().find("Name:"), std::string_view::npos);
}

TEST(FileBytes, NamesThatAreNotUtf8AreReadLikeOthers) {
  test::TempDir dir;
  const std::string path = dir / "caf\xE9\xFF\x01.txt";
  test::WriteFile(path, "bytes");
  TFileBytes file;
  ASSERT_EQ(file.Open(path), TFileAccess::Ok);
  EXPECT_EQ(file.Bytes(), "bytes");
}

TEST(FileBytes, MappedFileThatShrinksReadsZerosInsteadOfCrashing) {
  test::TempDir dir;
  const std::string path = dir / "shrinking.txt";
  const size_t size = 4 << 20;
  test::WriteFile(path, std::string(size, 'x'));
  TFileBytes file;
  ASSERT_EQ(file.Open(path), TFileAccess::Ok);
  ASSERT_EQ(truncate(path.c_str(), 4096), 0);
  const std::string_view bytes = file.Bytes();
  ASSERT_EQ(bytes.size(), size);
  EXPECT_EQ(bytes[0], 'x');
  EXPECT_EQ(bytes[size - 1], '\0');
  EXPECT_EQ(bytes.find_first_not_of('\0', 4096), std::string_view::npos);
  EXPECT_TRUE(file.Changed());
  // A fresh Open sees the file as it is now.
  ASSERT_EQ(file.Open(path), TFileAccess::Ok);
  EXPECT_EQ(file.Bytes(), std::string(4096, 'x'));
  EXPECT_FALSE(file.Changed());
}

// Large files are walked with their bytes read ahead on another thread: every walk, whatever its
// steps, sees the bytes of the file; a walk back starts over; a second scratch reads for itself.
TEST(FileBytes, PiecesOfLargeFilesAreTheFileWhateverTheWalk) {
  test::TempDir dir;
  const size_t size = (9 << 20) + 5;
  const std::string bytes = Pattern(size);
  test::WriteFile(dir / "large.txt", bytes);
  test::WriteFile(dir / "other.txt", Pattern(6 << 20).substr(1));
  TFileBytes file;
  ASSERT_EQ(file.Open(dir / "large.txt"), TFileAccess::Ok);
  const struct {
    size_t step;     // piece length asked for
    size_t advance;  // how far the next piece begins
  } walks[] = {
      {(256 << 10) + 1, (256 << 10) - 3},  // overlapping a little, like the text pieces
      {100 << 10, 100 << 10},
      {700 << 10, 650 << 10},    // spanning chunks and wrapping around them
      {(3 << 19) - 7, 1 << 20},  // nearly all chunks at once
      {4 << 20, 4 << 20},        // more than read ahead: read directly
      {1, 4099},
  };
  std::string scratch;
  std::string other;
  for (const auto& walk : walks) {
    SCOPED_TRACE(walk.step);
    for (size_t at = 3; at < size; at += walk.advance) {
      const std::string_view piece = file.Piece(at, walk.step, scratch);
      ASSERT_TRUE(piece == std::string_view(bytes).substr(at, walk.step)) << at;
      // Another scratch asks elsewhere meanwhile; the walk's piece stays as it was.
      const size_t elsewhere = (at * 31) % size;
      ASSERT_TRUE(file.Piece(elsewhere, 5000, other) == std::string_view(bytes).substr(elsewhere, 5000));
      ASSERT_TRUE(piece == std::string_view(bytes).substr(at, walk.step)) << at;
    }
  }
  EXPECT_TRUE(file.Complete());
  // The object reads the next file with the same thread and chunks.
  ASSERT_EQ(file.Open(dir / "other.txt"), TFileAccess::Ok);
  EXPECT_TRUE(file.Piece(0, 300 << 10, scratch) == std::string_view(file.Bytes()).substr(0, 300 << 10));
}

TEST(FileBytes, WalkOverAFileThatShrinksEndsShort) {
  test::TempDir dir;
  const std::string path = dir / "shrinking.txt";
  test::WriteFile(path, Pattern(8 << 20));
  TFileBytes file;
  ASSERT_EQ(file.Open(path), TFileAccess::Ok);
  std::string scratch;
  EXPECT_EQ(file.Piece(0, 1000, scratch).size(), 1000u);
  ASSERT_EQ(truncate(path.c_str(), 6 << 20), 0);
  size_t at = 1000;
  std::string_view piece;
  do {
    piece = file.Piece(at, 256 << 10, scratch);
    at += piece.size();
  } while (piece.size() == size_t{256} << 10);
  // What was read ahead before the cut may still come; nothing beyond the file's old end does.
  EXPECT_LT(at, size_t{8} << 20);
  EXPECT_TRUE(file.Piece(at, 10, scratch).empty());
  EXPECT_FALSE(file.Complete());
}

TEST(FileBytesDeathTest, LostPagesOfOtherMappingsStillEndTheProcess) {
  test::TempDir dir;
  test::WriteFile(dir / "held.txt", std::string(2 << 20, 'h'));
  test::WriteFile(dir / "foreign.txt", std::string(2 << 20, 'f'));
  const auto touchLostPage = [&] {
    TFileBytes held;  // puts the handler in place
    if (held.Open(dir / "held.txt") != TFileAccess::Ok) return;
    const int fd = open((dir / "foreign.txt").c_str(), O_RDONLY);
    const auto* foreign =
        static_cast<const volatile char*>(mmap(nullptr, 2 << 20, PROT_READ, MAP_SHARED, fd, 0));
    if (ftruncate(open((dir / "foreign.txt").c_str(), O_WRONLY), 0) != 0) return;
    std::printf("%c", foreign[1 << 20]);
  };
  // Killed by SIGBUS as without the handler (under a sanitizer, by its report).
  EXPECT_DEATH(touchLostPage(), "");
}

TEST(FileBytes, FileWithoutReadPermissionIsUnreadable) {
  test::TempDir dir;
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  test::WriteFile(dir / "small.txt", "secret");
  test::WriteFile(dir / "large.txt", std::string(2 << 20, 's'));
  ASSERT_EQ(chmod((dir / "small.txt").c_str(), 0), 0);
  ASSERT_EQ(chmod((dir / "large.txt").c_str(), 0), 0);
  const auto answer = test::RunAsNobody([&] {
    std::string result;
    for (const char* name : {"small.txt", "large.txt", "missing.txt"}) {
      TFileBytes file;
      result += std::to_string(static_cast<int>(file.Open(dir / name))) + std::to_string(file.Bytes().size());
    }
    return result;
  });
  ASSERT_TRUE(answer.has_value());
  const auto code = [](TFileAccess access) { return std::to_string(static_cast<int>(access)) + "0"; };
  EXPECT_EQ(*answer,
            code(TFileAccess::Unreadable) + code(TFileAccess::Unreadable) + code(TFileAccess::Missing));
}

}  // namespace
}  // namespace kalvora
