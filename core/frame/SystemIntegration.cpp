/*
 * Maps each integration switch onto the desktop-entry helpers. IsOn queries the helpers on every
 * call. Switch builds a fresh product entry for the stored program, then writes or removes it.
 */
#include "core/frame/SystemIntegration.h"

#include "core/frame/DesktopEntry.h"

namespace kalvora {

TSystemIntegration::TSystemIntegration(TEnvironment environment, std::string program, TToolRunner run)
    : environment_(std::move(environment)), program_(std::move(program)), run_(std::move(run)) {}

bool TSystemIntegration::IsOn(TIntegration integration) const {
  switch (integration) {
    case TIntegration::FileAssociation:
      return FileAssociationExists(environment_);
    case TIntegration::AutoStart:
      return AutostartEntryExists(environment_);
    case TIntegration::DesktopShortcut:
      return DesktopShortcutExists(environment_);
  }
  // Reached only for a value outside the three enumerators.
  return false;
}

bool TSystemIntegration::Switch(TIntegration integration, bool on) {
  // The entry is built anew on each call, so the autostart change below never reaches the other
  // entries.
  TDesktopEntry entry = ProductDesktopEntry(program_);
  switch (integration) {
    case TIntegration::FileAssociation:
      // Both directions of the file association get the tool runner; the autostart and shortcut
      // calls do not.
      return on ? WriteFileAssociation(environment_, entry, run_) : RemoveFileAssociation(environment_, run_);
    case TIntegration::AutoStart:
      // A session start opens no files.
      entry.FieldCode.clear();
      return on ? WriteAutostartEntry(environment_, entry) : RemoveAutostartEntry(environment_);
    case TIntegration::DesktopShortcut:
      return on ? WriteDesktopShortcut(environment_, entry) : RemoveDesktopShortcut(environment_);
  }
  return false;
}

std::string RunningProgramFile(const TEnvironment& environment) {
  return environment.ApplicationFolder() + "kalvora";
}

}  // namespace kalvora
