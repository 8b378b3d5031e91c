#include "core/app/TargetCollisions.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/common/Folders.h"
#include "core/common/OpenFolders.h"
#include "core/common/TextRules.h"

namespace kalvora {

namespace {

// From this many jobs on, the sources are looked at on two threads: one look per file is most of
// the check, and the run waits for it.
constexpr size_t kSourcesOnTwoThreadsFrom = 4096;

// What a path names: the device and inode of an existing file; of its folder with the name for a
// file that is not there yet; nothing but the normal spelling in a folder that is not there. The
// name is a view of the job's path or of a spelling TFileKeys keeps.
struct TFileKey {
  dev_t Device = 0;
  ino_t Inode = 0;
  std::string_view Name;  // empty for an existing file
  bool operator==(const TFileKey&) const = default;
};

struct TFileKeyHash {
  size_t operator()(const TFileKey& key) const {
    return std::hash<std::string_view>{}(key.Name) ^ (key.Inode * 0x9E3779B97F4A7C15ull) ^ key.Device;
  }
};

template <typename T>
using TKeyMap = std::unordered_map<TFileKey, T, TFileKeyHash>;

// Absolute, without empty, "." or ".." parts (a closing separator is allowed).
bool IsNormalPath(std::string_view path) {
  if (path.empty() || path.front() != '/') return false;
  for (size_t start = 1; start < path.size();) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part == "." || part == ".." || (part.empty() && end < path.size())) return false;
    start = end + 1;
  }
  return true;
}

struct TStringHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// The files of a run mostly share their folders: each folder is looked at once, and a file is
// looked at from its open folder (TOpenFolders) rather than along its whole path. In a folder that
// is not there (a new output tree) no file is. Used on the thread that made it.
class TFileKeys {
 public:
  // A path that is not normal is spelled normally in spellings, which the keys then view. Without
  // lookAtFiles, a file in an existing folder is named by the folder and its name whether it is
  // there or not.
  explicit TFileKeys(std::deque<std::string>& spellings, bool lookAtFiles = true)
      : spellings_(spellings), lookAtFiles_(lookAtFiles) {}

  // The key stays valid while the path and the spellings do.
  TFileKey Of(const std::string& path) {
    const std::string& normal = IsNormalPath(path) ? path : spellings_.emplace_back(AbsoluteNormalPath(path));
    const std::string_view name = FileNameOf(normal);
    const std::string_view folder = std::string_view(normal).substr(0, normal.size() - name.size());
    auto it = folders_.find(folder);
    if (it == folders_.end()) it = folders_.emplace(std::string(folder), Look(folder)).first;
    const TFolder& found = it->second;
    if (found.Inode == 0) return {0, 0, normal};
    if (!lookAtFiles_) return {found.Device, found.Inode, name};
    // Looked at once, in a moment: a folder removed meanwhile needs no second look.
    const TOpenFolders::TAt at = TOpenFolders::At(normal);
    struct stat st {};
    if (fstatat(at.Folder, at.Name, &st, 0) == 0) return {st.st_dev, st.st_ino, {}};
    return {found.Device, found.Inode, name};
  }

 private:
  struct TFolder {
    dev_t Device = 0;
    ino_t Inode = 0;  // 0: no folder there
  };

  TFolder Look(std::string_view folder) {
    struct stat st {};
    if (stat(std::string(folder).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    return {st.st_dev, st.st_ino};
  }

  std::unordered_map<std::string, TFolder, TStringHash, std::equal_to<>> folders_;
  std::deque<std::string>& spellings_;
  const bool lookAtFiles_;
  TOpenFolders open_;
};

void KeysOfSources(std::span<const TConversionJob> jobs, std::span<TFileKey> keys, bool lookAtFiles,
                   std::deque<std::string>& spellings) {
  TFileKeys files(spellings, lookAtFiles);
  for (size_t i = 0; i < jobs.size(); ++i) keys[i] = files.Of(jobs[i].Source);
}

// spellings: two, one for each thread.
std::vector<TFileKey> SourceKeys(std::span<const TConversionJob> jobs, bool lookAtFiles,
                                 std::array<std::deque<std::string>, 2>& spellings) {
  std::vector<TFileKey> keys(jobs.size());
  if (!lookAtFiles) {
    KeysOfSources(jobs, keys, false, spellings[0]);
    return keys;
  }
  size_t half = jobs.size();
  std::thread helper;
  if (jobs.size() >= kSourcesOnTwoThreadsFrom && std::thread::hardware_concurrency() > 1) {
    try {
      helper = std::thread(KeysOfSources, jobs.subspan(jobs.size() / 2),
                           std::span(keys).subspan(jobs.size() / 2), true, std::ref(spellings[1]));
      half = jobs.size() / 2;
    } catch (const std::system_error&) {
      // One thread looks at them all.
    }
  }
  KeysOfSources(jobs.first(half), std::span(keys).first(half), true, spellings[0]);
  if (helper.joinable()) helper.join();
  return keys;
}

}  // namespace

void MarkTargetCollisions(std::span<TConversionJob> jobs) {
  std::deque<std::string> targetSpellings;
  std::vector<TFileKey> targets(jobs.size());
  TFileKeys targetKeys(targetSpellings);
  // Targets that all lie in folders not there yet (a new output tree) name no existing file: a
  // source can equal one only when its folder is missing too, so the sources are not looked at.
  bool lookAtSources = false;
  for (size_t i = 0; i < jobs.size(); ++i) {
    const TConversionJob& job = jobs[i];
    if (job.Target.empty() || !job.Refusal.empty()) continue;
    if (job.Target == job.Source) {
      lookAtSources = true;
      continue;
    }
    targets[i] = targetKeys.Of(job.Target);
    lookAtSources = lookAtSources || targets[i].Inode != 0;
  }
  std::array<std::deque<std::string>, 2> sourceSpellings;
  const std::vector<TFileKey> sources = SourceKeys(jobs, lookAtSources, sourceSpellings);
  // Unless they are looked at, sources in existing folders cannot name a target (all of which lie in
  // missing folders), so only those in missing folders are kept.
  TKeyMap<size_t> jobOfSource;
  jobOfSource.reserve(lookAtSources ? jobs.size() : 0);
  for (size_t i = 0; i < jobs.size(); ++i)
    if (lookAtSources || sources[i].Inode == 0) jobOfSource.emplace(sources[i], i);
  TKeyMap<size_t> claimed;
  claimed.reserve(jobs.size());
  for (size_t i = 0; i < jobs.size(); ++i) {
    TConversionJob& job = jobs[i];
    if (job.Target.empty() || !job.Refusal.empty()) continue;
    if (job.Target == job.Source) targets[i] = sources[i];
    if (targets[i] != sources[i] && jobOfSource.contains(targets[i])) {
      job.Refusal = kTargetIsAnotherSource;
    } else if (!claimed.emplace(targets[i], i).second) {
      job.Refusal = kTargetOfAnotherFile;
    }
  }
}

}  // namespace kalvora
