// Symbolic links and file lists in batch runs, end to end on the built program: what the user
// names is followed or imported; what a folder search finds is not, unless follow-links=1. Files
// converted through a link are the files it points to, and every link stays a link.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "tests/app/KalvoraProcess.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Erases the CR of each CRLF pair. The search resumes at the same position, which now holds the
// LF, so "a\r\n" becomes "a\n".
std::string WithLf(std::string text) {
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
  return text;
}

TEST(BatchLinksTest, NamedLinksAndListsAreFollowedFoundOnesOnlyWhenAsked) {
  // Each link target is relative to the link's own folder. The link tree/sub/loop resolves to tree
  // itself, so a search that follows links meets the same folder again, yet the follow-links case
  // still expects every file exactly once.
  const std::map<std::string, std::string> links = {
      {"tree/file-link.txt", "../elsewhere/o.txt"},
      {"tree/folder-link", "../elsewhere/deep"},
      {"tree/sub/loop", ".."},
  };
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::set<std::string> converted;
  } cases[] = {
      {"a search skips found links and imports no list",
       {"tree/"},
       {"tree/a.txt", "tree/sub/s.txt", "tree/names.filelist"}},
      {"follow-links=1 follows them, every file once",
       {"tree/", "follow-links=1"},
       {"tree/a.txt", "tree/sub/s.txt", "tree/names.filelist", "elsewhere/o.txt", "elsewhere/deep/d.txt"}},
      {"a named link to a file", {"tree/file-link.txt"}, {"elsewhere/o.txt"}},
      {"a named link to a folder", {"tree/folder-link"}, {"elsewhere/deep/d.txt"}},
      {"a named list", {"tree/names.filelist"}, {"tree/names.filelist", "elsewhere/listed.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // The file list holds the absolute path of elsewhere/listed.txt, which depends on the
    // temporary folder, so the tree is built anew inside each case.
    const std::map<std::string, std::string> files = {
        {"tree/a.txt", "a\r\n"},
        {"tree/sub/s.txt", "s\r\n"},
        {"tree/names.filelist", dir / "elsewhere/listed.txt" + "\r\n"},
        {"elsewhere/listed.txt", "l\r\n"},
        {"elsewhere/o.txt", "o\r\n"},
        {"elsewhere/deep/d.txt", "d\r\n"},
    };
    for (const auto& [path, bytes] : files) WriteFile(dir / path, bytes);
    for (const auto& [path, target] : links) fs::create_symlink(target, dir / path);
    // lb=lf strips the CR from every converted file. Converted and untouched files can then be
    // told apart by their bytes alone.
    std::vector<std::string> arguments = {"-batch", "lb=lf"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());

    const test::KalvoraResult result = test::RunKalvora(dir.Path(), arguments);
    EXPECT_EQ(result.ExitStatus, 0) << result.Err;
    const std::string count = std::to_string(c.converted.size());
    EXPECT_NE(result.Err.find(count + " of " + count + " files converted"), std::string::npos) << result.Err;
    // Files reached through a link are checked under their target paths; everything not expected
    // to be converted must keep its CRLF bytes.
    for (const auto& [path, bytes] : files)
      EXPECT_EQ(ReadFile(dir / path), c.converted.contains(path) ? WithLf(bytes) : bytes) << path;
    // Each link must still be a link with its old target, which shows the conversion wrote to the
    // file behind the link instead of replacing the link.
    for (const auto& [path, target] : links) {
      EXPECT_TRUE(fs::is_symlink(dir / path)) << path;
      EXPECT_EQ(fs::read_symlink(dir / path), target) << path;
    }
  }
}

}  // namespace
}  // namespace kalvora
