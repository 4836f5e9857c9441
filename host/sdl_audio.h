#pragma once
// Sound through SDL2_mixer for the desktop window. Without an audio device (or without
// SDL2_mixer in the build) every call is silent; files that do not load play silently too.
#include <memory>

#include "engine/audio/audio.h"

std::unique_ptr<eng::AudioBackend> makeSdlAudio();
