// IConversionProgress: what the conversion run tells whoever follows it, and asks. The GUI's
// process progress dialog implements it (shown with show progress), and so does the batch report
// (verbose lines, failures, the cancel request of a signal). Called on the user-interface thread.
#pragma once

#include <cstdint>
#include <string>

namespace kalvora {

class IConversionProgress {
 public:
  virtual ~IConversionProgress() = default;
  // The run starts over fileCount files; with showProgress the dialog is shown.
  virtual void Start(int32_t /*fileCount*/, bool /*showProgress*/) {}
  // One more file: its source and target (empty when no target could be built).
  virtual void SetCurrentFiles(const std::string& /*source*/, const std::string& /*target*/) {}
  // Asked with show progress only, when the target exists and is another file than the source:
  // may it be replaced?
  virtual bool ConfirmOverwrite(const std::string& /*target*/) { return true; }
  // Polled after every file; true stops the run before the next one.
  virtual bool Canceled() { return false; }
  // False when the run need not wait for SetCurrentFiles before each file: Canceled is then also
  // polled every few milliseconds, and the run may have begun a file or two more when it stops.
  [[nodiscard]] virtual bool FollowsEachFile() const { return true; }
  // The final status of the list's file at index row, once its target is safely stored (or the file
  // failed).
  virtual void FileDone(int32_t /*row*/, const std::string& /*source*/, const std::string& /*target*/,
                        int32_t /*status*/) {}
  // The run is over; the dialog closes.
  virtual void Finish() {}
};

}  // namespace kalvora
