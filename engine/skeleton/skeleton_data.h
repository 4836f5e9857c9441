#pragma once
// Parsed skeleton data: the setup pose, slots, skins and animations of one ".json" file with the
// regions of its ".atlas". Immutable after parsing, so many nodes can share one copy.
#include <string>
#include <vector>

#include "engine/core/types.h"

namespace eng {

struct SkeletonData {
  std::string jsonFile, atlasFile;
};

}  // namespace eng
