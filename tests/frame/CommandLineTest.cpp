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
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  const TCommandLine line = SplitCommandLine({"-batch", "f//", "./f/../f/a.txt", "openfile=0", "a=b=c", "=x",
                                              "openfile=1", "s.kvs", "loose", dir / "f/"},
                                             "kvs", standard);
  std::filesystem::current_path(previous);
  EXPECT_TRUE(line.BatchSwitch);
  EXPECT_EQ(line.Folders, (TStrArray{dir / "f", dir / "f"}));
  EXPECT_EQ(line.Files, TStrArray{dir / "f/a.txt"});
  EXPECT_EQ(line.SettingsFiles, TStrArray{"s.kvs"});
  EXPECT_EQ(line.Parameters, TStrArray{"loose"});
  ASSERT_EQ(line.KeyValues.Count(), 4);
  EXPECT_EQ(line.KeyValues.Get("openfile"), "1");
  EXPECT_EQ(line.KeyValues.KeyAt(0), "openfile");
  EXPECT_EQ(line.KeyValues.Get("a"), "b=c");
  EXPECT_EQ(line.KeyValues.Get(""), "x");
  EXPECT_EQ(line.KeyValues.Get("save", "none"), "");
}

TEST(CommandLineTest, StorageKeysBecomePatterns) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> pairs;
    TBatchStorage expected;
  };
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

class FakeFileList : public ICommandLineFileList {
 public:
  TStrArray Calls;
  bool AddOnlyTextFilesDefault() const override { return true; }
  void PrepareBatchAdding() override { Calls.push_back("prepare"); }
  void AddPath(const std::string& path, bool refresh) override {
    Calls.push_back("path " + path + (refresh ? " refresh" : ""));
  }
  void ApplyFolderSearch(const TBatchFolderSearch& search) override {
    Calls.push_back("search [" + search.NameFilter + "] [" + search.ExtensionFilter + "] " +
                    std::to_string(search.NameFilterIsRegex) + std::to_string(search.NameFilterMatchCase) +
                    std::to_string(search.SearchSubDirectories) + std::to_string(search.AddHiddenFiles) +
                    std::to_string(search.AddOnlyTextFiles));
  }
  void AddFolder(const std::string& folder, bool recurse, bool refresh) override {
    Calls.push_back("folder " + folder + (recurse ? " recurse" : "") + (refresh ? " refresh" : ""));
  }
};

TEST(CommandLineTest, FolderSearchOptionsApplyOnlyWithAFolder) {
  TCommandLine line;
  line.Files = {"a.txt", "b.txt"};
  line.KeyValues.Set("filter-ext", " txt-csv ");
  line.KeyValues.Set("filter-name", "rep.*");
  line.KeyValues.Set("filter-name-regex", "1");
  line.KeyValues.Set("search-subdirs", "0");
  line.KeyValues.Set("filter-onlytextfiles", "1");
  FakeFileList onlyFiles;
  AddBatchInput(line, onlyFiles);
  EXPECT_EQ(onlyFiles.Calls, (TStrArray{"prepare", "path a.txt", "path b.txt"}));

  line.Folders = {"notes", "more"};
  FakeFileList withFolders;
  AddBatchInput(line, withFolders);
  EXPECT_EQ(withFolders.Calls,
            (TStrArray{"prepare", "path a.txt", "path b.txt", "search [rep.*] [txt-csv] 10001",
                       "folder notes refresh", "folder more refresh"}));
}

}  // namespace
}  // namespace kalvora
