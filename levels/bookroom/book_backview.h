#pragma once
// Stand-in for the book and living room, level 6's second task hub, until that room is built:
// its screen name, the cross-promotion calls and a Level button back to the level screen. The
// shoe and sofa room's sub-next arrow leads here.
#include "kit/EntryStandIn.h"

class book_backview : public EntryStandIn {
 public:
  static eng::Scene* scene();
  bool init() override;
};
