// Sound through SDL2_mixer for the desktop window.
#include "engine/audio/audio.h"
