/*
 * Shares parsed skeleton data between builds: the data sits in a process-wide table, the
 * bookkeeping in the key-value store. publish takes the next slot, raises the atlas's flag and
 * journals its name; find follows the stored index back to the slot and checks it against the
 * table. resetAtLaunch walks the journal to lower old flags and belongs before the first publish,
 * which refuses an atlas whose flag is still up.
 */
#include "kit/SkeletonDataCache.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/platform/log.h"
#include "engine/storage/store.h"

using namespace eng;

namespace {
constexpr const char* kTag = "SkeletonCache";

KeyValueStore& store() { return KeyValueStore::get(); }
void setBool(const std::string& k, bool v) { store().setBool(k, v); store().flush(); }
void setInt(const std::string& k, int v) { store().setInt(k, v); store().flush(); }
void setString(const std::string& k, const std::string& v) { store().setString(k, v); store().flush(); }

void clearForNewProcess() { SkeletonDataCache::get().clear(); }
}  // namespace

SkeletonDataCache& SkeletonDataCache::get() {
  static SkeletonDataCache cache;
  static const bool hooked = [] {
    addProcessResetHook(&clearForNewProcess);
    return true;
  }();
  (void)hooked;
  return cache;
}

void SkeletonDataCache::install() { SkeletonNode::setCache(&get()); }

std::shared_ptr<SkeletonData> SkeletonDataCache::find(const std::string& atlas) {
  if (!store().getBool(flagKey(atlas), false)) return nullptr;
  log(kTag, LogPriority::Debug, "%s Created From Cache Animations ", atlas.c_str());
  int i = store().getInt(indexKey(atlas), 0);
  // A missing index reads as 0 and fails here; the bounds also keep a stale stored number from
  // indexing outside the table.
  if (i < 1 || i >= kSlots) return nullptr;
  const Slot& slot = table_[i];
  if (!slot.data || slot.atlas != atlas) return nullptr;
  return slot.data;
}

bool SkeletonDataCache::publish(const std::string& atlas, std::shared_ptr<SkeletonData> data) {
  if (!data || store().getBool(flagKey(atlas), false)) return false;
  int i = store().getInt("SpineIndex", 0);
  // resetAtLaunch restarts SpineIndex at 1 but leaves the table alone, so the slot may still be
  // filled; it is then refused, not overwritten.
  if (i < 1 || i >= kSlots || table_[i].data) {
    logOnce(kTag, "no free skeleton-data slot for " + atlas + "; it is parsed for each build");
    return false;
  }
  setBool(flagKey(atlas), true);
  table_[i] = {atlas, std::move(data)};
  setInt(indexKey(atlas), i);
  log(kTag, LogPriority::Debug, "%d Created From File index", store().getInt(indexKey(atlas), 0));
  setInt("SpineIndex", i + 1);
  int journal = store().getInt("SpineResetData", 0);
  setString(std::to_string(journal), atlas);
  setInt("SpineResetData", journal + 1);
  return true;
}

void SkeletonDataCache::resetAtLaunch() {
  int n = store().getInt("SpineResetData", 0);
  // With 1003 stored, last is 1002 and the flags named by entries 1000 to 1002 are lowered; the
  // cap is 1000 + 200 - 2 = 1198.
  if (n >= kJournalStart) {
    // A run publishes at most 199 atlases, so no more journal entries can be its own.
    int last = std::min(n - 1, kJournalStart + kSlots - 2);
    for (int j = kJournalStart; j <= last; ++j)
      setBool("SpineDataFlag_" + store().getString(std::to_string(j), ""), false);
  }
  setInt("SpineIndex", 1);
  setBool("IsAppOpenFirsTime_Spine", false);
  setInt("SpineResetData", kJournalStart);
}

// The stored flags stay up, so find and publish both turn those atlases away until resetAtLaunch
// lowers them.
void SkeletonDataCache::clear() { table_ = {}; }

int SkeletonDataCache::filledSlots() const {
  int n = 0;
  for (const auto& s : table_) n += s.data ? 1 : 0;
  return n;
}
