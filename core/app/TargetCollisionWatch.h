// The collision check of the target-path column. A run refuses a file whose target is another
// file's source or an earlier file's target; the column shows "Error" for those rows before the
// run. The check looks at every item and at the file system, so it runs in the background over a
// copy of the items and the storage options, and is redone once after the changes that arrived
// while it ran: adding 100,000 rows in batches costs a few checks, not one per batch.
// User-interface thread only.
#pragma once

#include <functional>
#include <unordered_set>

#include "core/common/BackgroundTask.h"
#include "core/filelist/FileList.h"
#include "core/output/SaveSettingsContainer.h"

namespace kalvora {

class TTargetCollisionWatch {
 public:
  TTargetCollisionWatch(IUiDispatcher& dispatcher, const TFileList& list,
                        const TSaveSettingsContainer& storage);

  // The items or the storage options changed.
  void Renew();
  // Whether the latest finished check found the item's target taken.
  [[nodiscard]] bool Collides(TItemId id) const { return colliding_.contains(id); }
  // A check is running or waiting to run.
  [[nodiscard]] bool Checking() const { return task_.Running(); }

  std::function<void()> OnResult;  // a check finished with a different result

 private:
  void StartCheck();

  const TFileList& list_;
  const TSaveSettingsContainer& storage_;
  TBackgroundTask task_;
  bool renewAgain_ = false;
  std::unordered_set<TItemId> colliding_;
};

}  // namespace kalvora
