#pragma once
// The skeleton-data cache: parsed skeleton data per atlas file, kept for the run, so a skeleton
// built again from the same atlas reads no file. Keyed by the atlas name alone (the skeleton file
// and the scale of a later build are not compared). Slots 1..199; slot 0 is never filled.
//
// Its bookkeeping lives in stored keys, written as the game always wrote them:
//   "SpineDataFlag_<atlas>" (bool), "SpineDataIndexNumber_<atlas>" (int), "SpineIndex" (next
//   slot), "SpineResetData" (next journal number, 1000 after launch), journal "1000", "1001", ...
// A hit is decided by the in-process table (the atlas was published in this process at the
// slot its stored index names), never by a stored flag alone: a flag left true by a killed
// process cannot hand one atlas another's data. With no free slot nothing is published and no key
// is written; the node then owns its data (logged once).
#include <array>
#include <memory>
#include <string>

#include "engine/skeleton/skeleton.h"

class SkeletonDataCache : public eng::SkeletonCache {
 public:
  static constexpr int kSlots = 200;
  static constexpr int kJournalStart = 1000;

  static SkeletonDataCache& get();
  // Installs the cache into the skeleton loader.
  static void install();

  std::shared_ptr<eng::SkeletonData> find(const std::string& atlasFile) override;
  bool publish(const std::string& atlasFile, std::shared_ptr<eng::SkeletonData> data) override;

  // The launch step: clears the flags the previous run journaled (at most 199), then
  // "SpineIndex" = 1, "IsAppOpenFirsTime_Spine" = false, "SpineResetData" = 1000.
  static void resetAtLaunch();
  // Forgets the in-process table (a new process).
  void clear();
  int filledSlots() const;

  static std::string flagKey(const std::string& atlas) { return "SpineDataFlag_" + atlas; }
  static std::string indexKey(const std::string& atlas) { return "SpineDataIndexNumber_" + atlas; }

 private:
  struct Slot {
    std::string atlas;
    std::shared_ptr<eng::SkeletonData> data;
  };
  std::array<Slot, kSlots> table_;
};
