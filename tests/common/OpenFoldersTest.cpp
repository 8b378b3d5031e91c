#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/common/FileBytes.h"
#include "core/common/OpenFolders.h"
#include "core/common/SafeSave.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;
namespace fs = std::filesystem;

// A run keeps its folders open; whatever the user does to them meanwhile, files are read and written
// at the paths they name.
TEST(OpenFoldersTest, AFolderRemovedAndMadeAgainIsTheOneUsed) {
  TempDir dir;
  const std::string folder = dir / "f";
  const std::string a = folder + "/a.txt";
  const std::string b = folder + "/b.txt";
  TOpenFolders open;
  WriteFile(a, "a");
  ASSERT_EQ(SaveBytesToFile(a, "new a"), TSaveResult::Ok);
  TFileBytes bytes;
  ASSERT_EQ(bytes.Open(a), TFileAccess::Ok);
  bytes.Close();

  fs::remove_all(folder);
  ASSERT_EQ(SaveBytesToFile(b, "b"), TSaveResult::Ok) << "a new file in the folder made again";
  EXPECT_EQ(ReadFile(b), "b");

  fs::remove_all(folder);
  WriteFile(b, "old b");
  EXPECT_EQ(bytes.Open(b), TFileAccess::Ok) << "read from the folder made again";
  EXPECT_EQ(std::string(bytes.Bytes()), "old b");
  bytes.Close();

  fs::remove_all(folder);
  WriteFile(b, "older b");
  ASSERT_EQ(SaveBytesToFile(b, "newest b"), TSaveResult::Ok) << "replaced in the folder made again";
  EXPECT_EQ(ReadFile(b), "newest b");

  fs::remove_all(folder);
  EXPECT_EQ(bytes.Open(a), TFileAccess::Missing);
}

// More folders than are kept open at once, in turn: each still gets its own files.
TEST(OpenFoldersTest, ManyFoldersInTurnEachGetTheirFiles) {
  TempDir dir;
  TOpenFolders open;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 9; ++i) {
      const std::string path = dir / ("d" + std::to_string(i) + "/f.txt");
      ASSERT_EQ(SaveBytesToFile(path, std::to_string(round * 10 + i)), TSaveResult::Ok) << path;
    }
  }
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(ReadFile(dir / ("d" + std::to_string(i) + "/f.txt")), std::to_string(10 + i));
}

}  // namespace
}  // namespace kalvora
