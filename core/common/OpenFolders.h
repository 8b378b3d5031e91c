// While a thread works through the files of a few folders, those folders stay open and each file is
// reached from its folder instead of along its whole path: over many small files the path walks
// were a large part of the system's work. Only a thread that holds a TOpenFolders does so (the
// threads of a conversion run, for as long as the run); elsewhere the whole path is used, so no
// folder stays open beyond a run.
//
// A folder removed meanwhile is noticed when a file is not found from it: the call is made once
// more from the folder opened again by its path (a folder made again at that path is used). A
// folder renamed meanwhile is followed to its new place.
#pragma once

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <string>
#include <string_view>

namespace kalvora {

class TOpenFolders {
 public:
  TOpenFolders();  // for the calling thread, until destroyed
  ~TOpenFolders();
  TOpenFolders(const TOpenFolders&) = delete;
  TOpenFolders& operator=(const TOpenFolders&) = delete;

  // A path's folder as an open descriptor (AT_FDCWD and the whole path when it cannot be opened).
  struct TAt {
    int Folder;
    const char* Name;  // within Folder; points into the path given
    bool Reused;       // the folder was open already, so it may have been removed since
  };
  // For the calling thread's TOpenFolders, or the whole path when it has none.
  static TAt At(const std::string& path);
  // Calls op(folder, name) for path; once more from the folder opened again when the file was not
  // found from a folder opened before.
  template <typename TOp>
  static auto Call(const std::string& path, TOp op) {
    TAt at = At(path);
    auto result = op(at.Folder, at.Name);
    if (result < 0 && errno == ENOENT && at.Reused && Removed(at.Folder)) {
      Forget(path);
      at = At(path);
      result = op(at.Folder, at.Name);
    }
    return result;
  }

 private:
  static void Forget(const std::string& path);
  // errno is kept.
  static bool Removed(int folder);

  struct TEntry {
    std::string Folder;
    int Fd = -1;
    unsigned LastUse = 0;
  };
  std::array<TEntry, 2> entries_;  // a source's folder and a target's
  unsigned uses_ = 0;
  TOpenFolders* outer_;
};

// The usual calls, from the folder when the thread holds open folders.
int OpenInFolder(const std::string& path, int flags, mode_t mode = 0);
int StatInFolder(const std::string& path, struct stat& st, int flags);

}  // namespace kalvora
