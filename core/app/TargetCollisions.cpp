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

}  // namespace

std::string FileIdentityOf(const std::string& path) {
  std::error_code ec;
  std::string normal = std::filesystem::absolute(std::filesystem::path(path), ec).lexically_normal().string();
  if (ec) normal = path;
  struct stat st {};
  if (stat(normal.c_str(), &st) == 0) return DeviceAndInode(st);
  const std::string folder = FolderOf(normal);
  if (stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    return DeviceAndInode(st) + "/" + std::string(FileNameOf(normal));
  return normal;
}

void MarkTargetCollisions(std::span<TConversionJob> jobs) {
  std::vector<std::string> sources;
  sources.reserve(jobs.size());
  std::unordered_map<std::string, size_t> jobOfSource;
  for (size_t i = 0; i < jobs.size(); ++i) {
    sources.push_back(FileIdentityOf(jobs[i].Source));
    jobOfSource.emplace(sources.back(), i);
  }
  std::unordered_map<std::string, size_t> claimed;
  for (size_t i = 0; i < jobs.size(); ++i) {
    TConversionJob& job = jobs[i];
    if (job.Target.empty() || !job.Refusal.empty()) continue;
    const std::string target = job.Target == job.Source ? sources[i] : FileIdentityOf(job.Target);
    if (target != sources[i] && jobOfSource.contains(target)) {
      job.Refusal = kTargetIsAnotherSource;
    } else if (!claimed.emplace(target, i).second) {
      job.Refusal = kTargetOfAnotherFile;
    }
  }
}

}  // namespace kalvora
