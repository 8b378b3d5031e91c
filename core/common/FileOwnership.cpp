/*
 * Describes a path in the form ls -l shows it: a type letter, nine permission letters, and the
 * owner and group names. It uses lstat, so a symbolic link describes itself, not its target. When
 * no name is found, the owner or group falls back to its numeric id. A failed lstat gives a
 * default-constructed result.
 */
#include "core/common/FileOwnership.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace kalvora {

namespace {

char TypeLetter(mode_t mode) {
  if (S_ISDIR(mode)) return 'd';
  if (S_ISLNK(mode)) return 'l';
  if (S_ISCHR(mode)) return 'c';
  if (S_ISBLK(mode)) return 'b';
  if (S_ISFIFO(mode)) return 'p';
  if (S_ISSOCK(mode)) return 's';
  return '-';
}

std::string PermissionText(mode_t mode) {
  std::string text(1, TypeLetter(mode));
  const mode_t bits[] = {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP, S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH};
  const char letters[] = "rwxrwxrwx";
  // Index 0 holds the type letter, so permission i lands at i+1; indexes 3, 6 and 9 are the
  // execute letters of user, group and other.
  for (int i = 0; i < 9; ++i) text += (mode & bits[i]) ? letters[i] : '-';
  // The special bits replace the execute letter, lower case when execute is also set.
  const auto special = [&](size_t at, mode_t bit, char letter) {
    // For example, mode 04644 gives "-rwSr--r--" and 04755 gives "-rwsr-xr-x".
    if (mode & bit) text[at] = text[at] == '-' ? static_cast<char>(letter - 'a' + 'A') : letter;
  };
  special(3, S_ISUID, 's');
  special(6, S_ISGID, 's');
  special(9, S_ISVTX, 't');
  return text;
}

std::string UserName(uid_t uid) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // The buffer has a fixed size. An entry too large for it makes the call fail, and the number is
  // shown instead.
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->pw_name;
  return std::to_string(uid);
}

std::string GroupName(gid_t gid) {
  std::vector<char> buffer(16384);
  group entry{};
  group* found = nullptr;
  if (getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->gr_name;
  return std::to_string(gid);
}

}  // namespace

TFileOwnership ReadFileOwnership(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return {};
  return {true, PermissionText(info.st_mode), UserName(info.st_uid), GroupName(info.st_gid)};
}

}  // namespace kalvora
