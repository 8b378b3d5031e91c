#include "core/app/TargetCollisions.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/common/OpenFolders.h"
#include "core/common/TextRules.h"

namespace kalvora {

namespace {

// From this many jobs on, the sources are looked at on two threads: one look per file is most of
// the check, and the run waits for it.
constexpr size_t kSourcesOnTwoThreadsFrom = 4096;

// What a path names: the device and inode of an existing file; of its folder with the name for a
// file that is not there yet; nothing but the normal spelling in a folder that is not there.
struct TFileKey {
  dev_t Device = 0;
  ino_t Inode = 0;
  std::string Name;  // empty for an existing file
  bool operator==(const TFileKey&) const = default;
};

struct TFileKeyHash {
  size_t operator()(const TFileKey& key) const {
    return std::hash<std::string>{}(key.Name) ^ (key.Inode * 0x9E3779B97F4A7C15ull) ^ key.Device;
  }
};

template <typename T>
using TKeyMap = std::unordered_map<TFileKey, T, TFileKeyHash>;

// Paths of the list are absolute and normal already; only others pay for making them so (in made).
std::string_view NormalPath(const std::string& path, std::string& made) {
  const bool normal = !path.empty() && path.front() == '/' && path.find("//") == std::string::npos &&
                      path.find("/./") == std::string::npos && path.find("/../") == std::string::npos &&
                      !path.ends_with("/.") && !path.ends_with("/..");
  if (normal) return path;
  std::error_code ec;
  made = std::filesystem::absolute(std::filesystem::path(path), ec).lexically_normal().string();
  return ec ? path : made;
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
  // Without lookAtFiles, a file in an existing folder is named by the folder and its name whether
  // it is there or not.
  explicit TFileKeys(bool lookAtFiles = true) : lookAtFiles_(lookAtFiles) {}

  TFileKey Of(const std::string& path) {
    const std::string_view normal = NormalPath(path, made_);
    const std::string_view name = FileNameOf(normal);
    const std::string_view folder = normal.substr(0, normal.size() - name.size());
    auto it = folders_.find(folder);
    if (it == folders_.end()) it = folders_.emplace(std::string(folder), Look(folder)).first;
    const TFolder& found = it->second;
    if (found.Inode == 0) return {0, 0, std::string(normal)};
    if (!lookAtFiles_) return {found.Device, found.Inode, std::string(name)};
    // Looked at once, in a moment: a folder removed meanwhile needs no second look.
    const TOpenFolders::TAt at = TOpenFolders::At(normal.data() == path.data() ? path : made_);
    struct stat st {};
    if (fstatat(at.Folder, at.Name, &st, 0) == 0) return {st.st_dev, st.st_ino, {}};
    return {found.Device, found.Inode, std::string(name)};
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
  const bool lookAtFiles_;
  std::string made_;
  TOpenFolders open_;
};

void KeysOfSources(std::span<const TConversionJob> jobs, std::span<TFileKey> keys, bool lookAtFiles) {
  TFileKeys files(lookAtFiles);
  for (size_t i = 0; i < jobs.size(); ++i) keys[i] = files.Of(jobs[i].Source);
}

std::vector<TFileKey> SourceKeys(std::span<const TConversionJob> jobs, bool lookAtFiles) {
  std::vector<TFileKey> keys(jobs.size());
  if (!lookAtFiles) {
    KeysOfSources(jobs, keys, false);
    return keys;
  }
  size_t half = jobs.size();
  std::thread helper;
  if (jobs.size() >= kSourcesOnTwoThreadsFrom && std::thread::hardware_concurrency() > 1) {
    try {
      helper = std::thread(KeysOfSources, jobs.subspan(jobs.size() / 2),
                           std::span(keys).subspan(jobs.size() / 2), true);
      half = jobs.size() / 2;
    } catch (const std::system_error&) {
      // One thread looks at them all.
    }
  }
  KeysOfSources(jobs.first(half), std::span(keys).first(half), true);
  if (helper.joinable()) helper.join();
  return keys;
}

}  // namespace

void MarkTargetCollisions(std::span<TConversionJob> jobs) {
  std::vector<TFileKey> targets(jobs.size());
  TFileKeys targetKeys;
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
  const std::vector<TFileKey> sources = SourceKeys(jobs, lookAtSources);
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
    } else if (!claimed.emplace(std::move(targets[i]), i).second) {
      job.Refusal = kTargetOfAnotherFile;
    }
  }
}

}  // namespace kalvora
