/*
 * Registers the program per user by writing a desktop entry into the applications folder and a
 * MIME package into mime/packages/, both under the data-home folder, and it can also remove or
 * check for both files. Every path comes from DataHomeFolder, which uses XDG_DATA_HOME when it is
 * absolute and otherwise HOME plus .local/share/. When neither gives a folder, each path helper
 * returns an empty string, which the callers treat as failure or as nothing to do. After writing
 * or removing, the desktop and MIME database tools run through an injectable runner; by default
 * that is RunToolIfPresent, which spawns each tool and waits for it.
 */
#include "core/frame/FileAssociation.h"

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <vector>

#include "core/common/Folders.h"
#include "core/common/SafeSave.h"

// Passed to posix_spawnp so that the tools inherit this process's environment.
extern char** environ;

namespace kalvora {
namespace {

constexpr std::string_view kMimePackageFileName = "kalvora.xml";

// An empty data-home folder stays empty through this helper and the path helpers built on it, so a
// caller needs to test only the final result.
std::string ApplicationsFolder(const TEnvironment& environment) {
  const std::string data = DataHomeFolder(environment);
  return data.empty() ? std::string() : data + "applications/";
}

std::string MimeFolder(const TEnvironment& environment) {
  const std::string data = DataHomeFolder(environment);
  return data.empty() ? std::string() : data + "mime/";
}

std::string DesktopEntryPath(const TEnvironment& environment) {
  const std::string folder = ApplicationsFolder(environment);
  return folder.empty() ? std::string() : folder + std::string(kDesktopEntryFileName);
}

// Example: with HOME=/home/u and no XDG_DATA_HOME, this gives
// /home/u/.local/share/mime/packages/kalvora.xml.
std::string MimePackagePath(const TEnvironment& environment) {
  const std::string folder = MimeFolder(environment);
  return folder.empty() ? std::string() : folder + "packages/" + std::string(kMimePackageFileName);
}

// The error_code overload makes an unreadable path count as absent instead of throwing. An empty
// path is false without touching the filesystem.
bool Exists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(path, error);
}

// The runner reports nothing back, so both tools run in turn, the desktop database first.
void UpdateDatabases(const TEnvironment& environment, const TToolRunner& run) {
  run({"update-desktop-database", ApplicationsFolder(environment)});
  run({"update-mime-database", MimeFolder(environment)});
}

}  // namespace

// posix_spawnp looks the tool up on PATH. If spawning fails, as it does for a tool that is not
// installed, the function returns without waiting. Otherwise it blocks until the child exits and
// ignores the exit status.
void RunToolIfPresent(const TStrArray& arguments) {
  if (arguments.empty()) return;
  std::vector<char*> argv;
  // The pointers point into the caller's strings, which outlive the call; posix_spawnp takes char*
  // const*, hence the cast, and it needs the nullptr that ends the list.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return;
  int status = 0;
  waitpid(pid, &status, 0);
}

std::string SettingsMimePackageText() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
         "  <mime-type type=\"application/x-kalvora-settings\">\n"
         "    <comment>Kalvora settings</comment>\n"
         "    <comment xml:lang=\"de\">Kalvora-Einstellungen</comment>\n"
         "    <sub-class-of type=\"text/plain\"/>\n"
         "    <icon name=\"kalvora\"/>\n"
         "    <glob pattern=\"*.kvs\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
}

std::string DataHomeFolder(const TEnvironment& environment) {
  const std::optional<std::string> data = environment.Variable("XDG_DATA_HOME");
  // Only an absolute XDG_DATA_HOME counts: "/data" gives "/data/", while a relative or empty value
  // falls back to HOME.
  if (data && data->starts_with('/')) return *data + "/";
  const std::optional<std::string> home = environment.Variable("HOME");
  return home && !home->empty() ? *home + "/.local/share/" : std::string();
}

bool WriteFileAssociation(const TEnvironment& environment, const TDesktopEntry& entry,
                          const TToolRunner& run) {
  const std::string applications = ApplicationsFolder(environment);
  // The folders are created before saving. MimeFolder is non-empty whenever the applications
  // folder is, because both derive from the same data-home folder.
  if (applications.empty() || !EnsureFolder(applications) ||
      !EnsureFolder(MimeFolder(environment) + "packages/"))
    return false;
  // The && short-circuits: if the desktop entry cannot be saved, the MIME package is not
  // attempted.
  const bool written =
      SaveBytesToFile(DesktopEntryPath(environment), DesktopEntryText(entry)) == TSaveResult::Ok &&
      SaveBytesToFile(MimePackagePath(environment), SettingsMimePackageText()) == TSaveResult::Ok;
  // The databases are refreshed even after a failed write, so a file that was written still gets
  // indexed.
  UpdateDatabases(environment, run);
  return written;
}

bool RemoveFileAssociation(const TEnvironment& environment, const TToolRunner& run) {
  // Without a data-home folder neither file can exist, so there is nothing to remove and the call
  // reports success.
  if (DataHomeFolder(environment).empty()) return true;
  std::error_code error;
  // Errors are ignored here, including a file that is already gone; success is judged afterwards
  // by checking that neither file exists.
  std::filesystem::remove(DesktopEntryPath(environment), error);
  std::filesystem::remove(MimePackagePath(environment), error);
  UpdateDatabases(environment, run);
  return !Exists(DesktopEntryPath(environment)) && !Exists(MimePackagePath(environment));
}

// True only when both files are present.
bool FileAssociationExists(const TEnvironment& environment) {
  return Exists(DesktopEntryPath(environment)) && Exists(MimePackagePath(environment));
}

}  // namespace kalvora
