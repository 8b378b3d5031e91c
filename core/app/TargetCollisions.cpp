#include "core/app/TargetCollisions.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "core/common/TextRules.h"

namespace kalvora {

namespace {

std::string DeviceAndInode(const struct stat& st) {
  return "@" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// Paths of the list are absolute and normal already; only others pay for making them so.
std::string NormalPath(const std::string& path) {
  const bool normal = !path.empty() && path.front() == '/' && path.find("//") == std::string::npos &&
                      path.find("/./") == std::string::npos && path.find("/../") == std::string::npos &&
                      !path.ends_with("/.") && !path.ends_with("/..");
  if (normal) return path;
  std::error_code ec;
  std::string made = std::filesystem::absolute(std::filesystem::path(path), ec).lexically_normal().string();
  return ec ? path : made;
}

// A file that does not exist yet is named by its folder's identity and its name; the files of a
// run mostly share their folders, so each folder is looked at once, and first: in a folder that is
// not there (a new output tree) no file is.
std::string IdentityOf(const std::string& path, std::unordered_map<std::string, std::string>& folders) {
  const std::string normal = NormalPath(path);
  struct stat st {};
  auto [it, fresh] = folders.try_emplace(FolderOf(normal));
  if (fresh) it->second = stat(it->first.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? DeviceAndInode(st) : "";
  if (it->second.empty()) return normal;
  if (stat(normal.c_str(), &st) == 0) return DeviceAndInode(st);
  return it->second + "/" + std::string(FileNameOf(normal));
}

}  // namespace

std::string FileIdentityOf(const std::string& path) {
  std::unordered_map<std::string, std::string> folders;
  return IdentityOf(path, folders);
}

void MarkTargetCollisions(std::span<TConversionJob> jobs) {
  std::unordered_map<std::string, std::string> folders;
  std::vector<std::string> sources;
  sources.reserve(jobs.size());
  std::unordered_map<std::string, size_t> jobOfSource;
  for (size_t i = 0; i < jobs.size(); ++i) {
    sources.push_back(IdentityOf(jobs[i].Source, folders));
    jobOfSource.emplace(sources.back(), i);
  }
  std::unordered_map<std::string, size_t> claimed;
  for (size_t i = 0; i < jobs.size(); ++i) {
    TConversionJob& job = jobs[i];
    if (job.Target.empty() || !job.Refusal.empty()) continue;
    const std::string target = job.Target == job.Source ? sources[i] : IdentityOf(job.Target, folders);
    if (target != sources[i] && jobOfSource.contains(target)) {
      job.Refusal = kTargetIsAnotherSource;
    } else if (!claimed.emplace(target, i).second) {
      job.Refusal = kTargetOfAnotherFile;
    }
  }
}

}  // namespace kalvora
