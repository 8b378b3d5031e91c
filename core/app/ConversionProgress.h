// IConversionProgress: what a conversion run of the window tells whoever follows it, and asks. The
// window's process progress dialog implements it; the main controller calls it on the
// user-interface thread as the run's events arrive. Cancelling goes the other way, through
// TMainController::CancelRun.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/app/RunPlan.h"

namespace kalvora {

class IConversionProgress {
 public:
  virtual ~IConversionProgress() = default;
  // The run starts over fileCount files; with showProgress the dialog is shown.
  virtual void Start(int32_t /*fileCount*/, bool /*showProgress*/) {}
  // One more file: its source and target (empty when no target could be built).
  virtual void SetCurrentFiles(const std::string& /*source*/, const std::string& /*target*/) {}
  // Asked with show progress only, when the target exists: may it be replaced? The dialog may
  // also cancel the run here (the question closed): this file then keeps its target.
  // It answers through answer, at once or once the user has chosen.
  virtual void ConfirmOverwrite(const std::string& /*target*/, std::function<void(bool)> answer) {
    answer(true);
  }
  // The final status of a job, once its target is safely stored (or the file failed).
  virtual void FileDone(const TConversionJob& /*job*/, int32_t /*status*/) {}
  // The run is over; the dialog closes.
  virtual void Finish() {}
};

}  // namespace kalvora
