#pragma once
// Skeletal animation: skeleton data read from ".json" with its ".atlas", a node that poses and
// draws it, animation tracks, slots and bones.
//
// Tracks: setAnimation(track, name, loop) replaces the track's entry and drops its queue.
// addAnimation(track, name, loop, delay) queues behind the track's last entry P:
//   delay > 0  starts delay s after P's start (P's future start if P is queued), cutting P;
//              never before the call that queues it: a start already past begins at once, so a
//              reaction queued behind a long-running loop is shown rather than skipped;
//   delay ≤ 0  starts when P ends: a non-looping P at P.start + duration; a looping P at the end
//              of the cycle in progress when the entry becomes next (end of its first cycle if P
//              has not started); a zero-length P at P's start.
//   empty track (or its entry ended): after max(delay, 0) from now.
// A non-looping entry ending with nothing queued empties the track; the pose holds (so does a
// cleared track's). Tracks apply in index order, a higher one overriding what it keys; bones no
// track keys stay in the setup pose. Unknown names are logged no-ops. Times are on the node's
// animation clock: it starts at the game clock when the node is made and moves with it
// (time-scaled) while the node is on the running tree.
//
// Files are looked up on the search paths, then among the stand-ins (assets/skeletons/). A
// missing or broken ".json" gives an empty skeleton (no bones, slots, animations; durations 0)
// and one log line; what the reader does not support (meshes, constraints, events, draw order)
// is skipped and named in one line per file. Page pictures missing from disk make the regions
// draw as boxes in their attachments' colours (the stand-ins rely on it).
//
// Slots keep a colour; alpha 0 hides the attachment and survives later animations unless a
// timeline keys that slot's colour. Bones: world position in the node's own space (current after
// the skeletons advance at the start of the timer phase), local rotation in degrees
// counter-clockwise relative to the parent bone, local scale. Missing bones, slots, skins give
// nullptr / false, never a crash.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"

namespace eng {

struct SkeletonData;      // parsed, shareable; defined in skeleton_data.h

struct AnimationInfo {
  std::string name;
  float duration = 0;
};

struct TrackEntryInfo {   // for tests
  std::string animation;
  bool loop = false;
  double start = 0;       // when it starts (or started), on the node's animation clock
  float duration = 0;
};

class SkeletonBone {
 public:
  virtual ~SkeletonBone() = default;
  virtual const std::string& name() const = 0;
  virtual float worldX() const = 0;
  virtual float worldY() const = 0;
  virtual float rotation() const = 0;        // local, counter-clockwise degrees
  virtual float scaleX() const = 0;          // local
  virtual float scaleY() const = 0;
  virtual float worldRotation() const = 0;
  virtual float worldScaleX() const = 0;
  virtual float worldScaleY() const = 0;
};

class SkeletonSlot {
 public:
  virtual ~SkeletonSlot() = default;
  virtual const std::string& name() const = 0;
  virtual Color4F colour() const = 0;
  virtual void setColour(Color4F c) = 0;
  virtual void setAlpha(float a) = 0;
  virtual const std::string& attachment() const = 0;  // "" when the slot shows nothing
};

// The hook the game's skeleton-data cache plugs into: asked before a file is parsed, handed
// newly parsed data after. publish() returns true when the cache took ownership.
class SkeletonCache {
 public:
  virtual ~SkeletonCache() = default;
  virtual std::shared_ptr<SkeletonData> find(const std::string& atlasFile) = 0;
  virtual bool publish(const std::string& atlasFile, std::shared_ptr<SkeletonData> data) = 0;
};

class SkeletonNode : public Node {
 public:
  // Asks the installed cache first; parses the files otherwise (and offers the result to it).
  static SkeletonNode* create(const std::string& jsonFile, const std::string& atlasFile,
                              float scale = 1);
  static SkeletonNode* createWithData(std::shared_ptr<SkeletonData> data, bool ownsData);
  bool init(std::shared_ptr<SkeletonData> data, bool ownsData);
  bool init() override;                      // an empty skeleton
  SkeletonNode();
  ~SkeletonNode() override;
  static void setCache(SkeletonCache* cache);
  static std::shared_ptr<SkeletonData> parse(const std::string& jsonFile,
                                             const std::string& atlasFile, float scale);
  static int parseCount();                   // file parses in this process, for tests
  static void resetCounters();

  bool ownsData() const { return ownsData_; }
  std::shared_ptr<SkeletonData> data() const { return data_; }
  std::string resourceName() const override;

  // Tracks.
  bool setAnimation(int track, const std::string& name, bool loop);
  bool addAnimation(int track, const std::string& name, bool loop, float delay);
  void clearTrack(int track);
  void clearTracks();
  void setTimeScale(float s);
  float timeScale() const;
  TrackEntryInfo currentEntry(int track) const;   // animation "" when empty
  std::vector<TrackEntryInfo> queuedEntries(int track) const;

  // Animations in stored order; duration by exact, case-sensitive name, else 0.
  std::vector<AnimationInfo> animations() const;
  float animationDuration(const std::string& name) const;
  bool hasAnimation(const std::string& name) const;

  // Skins, slots and bones.
  bool setSkin(const std::string& name);
  std::string skin() const;                  // "" until a skin is set (the default skin is used)
  void setToSetupPose();                     // slots (colours included); emptied tracks let go
  void setSlotsToSetupPose();
  SkeletonSlot* findSlot(const std::string& name);
  SkeletonBone* findBone(const std::string& name);
  std::vector<SkeletonSlot*> slots();
  std::vector<SkeletonBone*> bones();

  // The box of the current pose (attachment vertices under the node transform), in the
  // parent's space; negative scale normalised.
  Rect poseBoundingBox() const;
  Rect boundingBox() const override;         // the pose box, so taps hit the drawn figure

  void advance(float dt) override;                    // called by the scheduler's first phase
  void draw(class DrawContext& ctx, const Affine& world) override;
  void onEnter() override;
  void onExit() override;

 private:
  std::shared_ptr<SkeletonData> data_;
  bool ownsData_ = true;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
