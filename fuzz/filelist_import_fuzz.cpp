// Importing arbitrary bytes as a file list: never crashes, adds only existing files named by the
// lines (a list that names itself or another list is followed once), and exporting the result and
// importing it again without following lists gives the same paths in the same order. The fuzzer
// works in a folder of its own holding a few files that inputs can name by relative path.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/filelist/FileList.h"

namespace {

namespace fs = std::filesystem;

const kalvora::TFileListLocale kLocale{"dd.mm.yyyy", {",", "."}, "/"};

void Write(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

bool MakeWorkFolder() {
  const fs::path folder = fs::temp_directory_path() / ("kalvora-import-fuzz-" + std::to_string(getpid()));
  fs::create_directories(folder / "sub");
  fs::current_path(folder);
  Write("a.txt", "alpha\r\n");
  Write("b.txt", "beta\n");
  Write("sub/c.txt", "gamma");
  Write("x.filelist", "a.txt\r\nsub/c.txt\r\nx.filelist\r\ninput.filelist\r\n");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = MakeWorkFolder();
  (void)ready;
  Write("input.filelist", std::string(reinterpret_cast<const char*>(data), size));

  kalvora::TFileList list(nullptr, kLocale);
  if (!list.ImportFileList("input.filelist", true)) std::abort();
  for (const kalvora::TFileListViewItem& item : list.Items())
    if (item.IsFolder || !fs::is_regular_file(item.FilePath)) std::abort();

  if (!list.ExportFileList("export.txt")) std::abort();
  kalvora::TFileList again(nullptr, kLocale);
  again.AllowFileListImport = false;
  if (!again.ImportFileList("export.txt", true) || again.GetCount() != list.GetCount()) std::abort();
  for (int32_t i = 0; i < list.GetCount(); ++i)
    if (again.GetFileName(i) != list.GetFileName(i)) std::abort();
  return 0;
}
