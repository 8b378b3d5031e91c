/*
 * Checks how program arguments are sorted into settings files, folders, files, batch switches,
 * key-value pairs and loose parameters, and how save keys become output patterns. ClassifyArgument
 * decides one argument, and SplitCommandLine applies it to the whole list. SplitCommandLine also
 * makes paths absolute against the working folder and merges pairs over a standard set.
 * KeyArgumentCount finds where key parsing ends, and BatchStorageOf reads the save keys. Real
 * files go into a TempDir because classification looks at the file system.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/frame/CommandLine.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using test::TempDir;
using test::WriteFile;

TEST(CommandLineTest, ClassifiesEachArgumentByTheFirstMatchingKind) {
  TempDir dir;
  WriteFile(dir / "notes/a.txt", "a");
  WriteFile(dir / "x=y", "file whose name holds an equals sign");
  struct Case {
    std::string argument;
    TArgumentKind kind;
  };
  // Checks run in this order: settings extension (any case, file need not exist), existing folder,
  // existing file, exact batch switch, then key=value split at the first '=', else parameter. So
  // an existing file named "x=y" stays a file, "-Batch" is no switch and a missing path is a
  // parameter.
  const std::vector<Case> cases = {
      {dir / "my.kvs", akSettingsFile},  // needs not exist
      {dir / "UPPER.KVS", akSettingsFile},
      {dir / "notes", akFolder},
      {dir / "notes/", akFolder},
      {dir / "notes/a.txt", akFile},
      {dir / "x=y", akFile},
      {"-batch", akBatchSwitch},
      {"-cl", akBatchSwitch},
      {"-Batch", akParameter},
      {"-hide", akParameter},
      {dir / "missing.txt", akParameter},
      {"a=b=c", akKeyValue},
      {"=x", akKeyValue},
      {".kvs", akParameter},  // a leading dot starts no extension
      {"", akParameter},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyArgument(c.argument, "kvs"), c.kind) << c.argument;
}

TEST(CommandLineTest, SplitMakesPathsAbsoluteKeepsOrderAndLetsLaterPairsWin) {
  TempDir dir;
  WriteFile(dir / "f/a.txt", "a");
  TKeyValueArrayObj standard;
  standard.Add("openfile", "0");
  standard.Add("save", "");
  // Relative arguments resolve against the working folder, so the test enters the temp folder for
  // the call and restores it afterwards.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  const TCommandLine line = SplitCommandLine({"-batch", "f//", "./f/../f/a.txt", "openfile=0", "a=b=c", "=x",
                                              "openfile=1", "s.kvs", "loose", dir / "f/"},
                                             "kvs", standard);
  std::filesystem::current_path(previous);
  EXPECT_TRUE(line.BatchSwitch);
  // "f//" and "dir/f/" normalize to the same folder, and the duplicate is kept in argument order.
  EXPECT_EQ(line.Folders, (TStrArray{dir / "f", dir / "f"}));
  EXPECT_EQ(line.Files, TStrArray{dir / "f/a.txt"});
  // Settings files are kept as written, not made absolute.
  EXPECT_EQ(line.SettingsFiles, TStrArray{"s.kvs"});
  EXPECT_EQ(line.Parameters, TStrArray{"loose"});
  // There are four keys: openfile and save from the standard set, then "a" and the empty key. The
  // later openfile=1 replaces the value but keeps the key at its first position.
  ASSERT_EQ(line.KeyValues.Count(), 4);
  EXPECT_EQ(line.KeyValues.Get("openfile"), "1");
  EXPECT_EQ(line.KeyValues.KeyAt(0), "openfile");
  EXPECT_EQ(line.KeyValues.Get("a"), "b=c");
  EXPECT_EQ(line.KeyValues.Get(""), "x");
  // The standard set's empty save counts as present, so the fallback "none" is not returned.
  EXPECT_EQ(line.KeyValues.Get("save", "none"), "");
}

TEST(CommandLineTest, AfterTheEndOfKeysEveryArgumentIsAPath) {
  TempDir dir;
  WriteFile(dir / "f/a.txt", "a");
  const TStrArray arguments = {"-batch", "lb=lf", "--", "-cl", "s.kvs", "x=y", "--", dir / "f"};
  // Only arguments before the first "--" count: "-batch" and "lb=lf".
  EXPECT_EQ(KeyArgumentCount(arguments), 2u);
  const TCommandLine line = SplitCommandLine(arguments, "kvs", {});
  EXPECT_TRUE(line.BatchSwitch);
  EXPECT_TRUE(line.SettingsFiles.empty());
  EXPECT_EQ(line.Folders, TStrArray{dir / "f"});
  // After the marker nothing is read as a switch, settings file or pair. Only existing paths are
  // still sorted out, and the second "--" stays plain text.
  EXPECT_EQ(line.Parameters, (TStrArray{"-cl", "s.kvs", "x=y", "--"}));
  ASSERT_EQ(line.KeyValues.Count(), 1);
  EXPECT_EQ(line.KeyValues.Get("lb"), "lf");
}

TEST(CommandLineTest, StorageKeysBecomePatterns) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> pairs;
    TBatchStorage expected;
  };
  // Unset parts read "<keep>". save-format wins over save-ext and is trimmed; "keep" or an empty
  // value leaves "<keep>". openfile "1" is true but delfile "yes" is not, and save is trimmed into
  // the target path.
  const std::vector<Case> cases = {
      {{}, {"<keep>", "<keep>", "<keep>", false, false, ""}},
      {{{"save-ext", "htm"}}, {"<keep>", "<keep>", "htm", false, false, ""}},
      {{{"save-ext", "htm"}, {"save-format", " txt "}}, {"<keep>", "<keep>", "txt", false, false, ""}},
      {{{"save-folder", " out "}, {"save-name", "keep"}, {"save-format", ""}},
       {"out", "<keep>", "<keep>", false, false, ""}},
      {{{"openfile", "1"}, {"delfile", "yes"}, {"save", " out/%name%.txt "}},
       {"<keep>", "<keep>", "<keep>", true, false, "out/%name%.txt"}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    TKeyValueArrayObj keys;
    for (const auto& [key, value] : cases[i].pairs) keys.Set(key, value);
    const TBatchStorage storage = BatchStorageOf(keys);
    const TBatchStorage& expected = cases[i].expected;
    EXPECT_EQ(storage.Folder, expected.Folder) << i;
    EXPECT_EQ(storage.Name, expected.Name) << i;
    EXPECT_EQ(storage.Format, expected.Format) << i;
    EXPECT_EQ(storage.OpenFileAfterCreating, expected.OpenFileAfterCreating) << i;
    EXPECT_EQ(storage.DeleteOriginalFile, expected.DeleteOriginalFile) << i;
    EXPECT_EQ(storage.TargetPath, expected.TargetPath) << i;
  }
}

}  // namespace
}  // namespace kalvora
