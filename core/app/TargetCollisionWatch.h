// The collision check of the target-path column. A run refuses a file whose target is another
// file's source or an earlier file's target; the column shows "Error" for those rows before the
// run. The check looks at every item and at the file system, so it runs in the background over a
// copy of the items and the storage options, and is redone once after the changes that arrived
// while it ran. While a folder search adds rows none starts: the check would compete with the
// search and its readers for every batch and be outdated by the next, so the owner renews once
// the adding is done (the list's OnAddingDone). User-interface thread only.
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

  // The items or the storage options changed; while the list searches, this waits for the next
  // Renew after the search.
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
