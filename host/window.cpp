// The desktop window: an SDL2 window with an OpenGL ES 2.0 context, running the game the way the
// host app does (native init, launch, then one engine frame per displayed frame).
//
// Input: the mouse is finger 0, touch-screen fingers are further ids; Escape and the Android back
// key are the back key (code 6). Losing focus or minimising calls the background handler, coming
// back the foreground handler; closing the window quits. The host-app calls the bridge makes are
// printed on the console.
//
// For checks without a person at the screen: SNUG_WINDOW_SHOT=FILE.png saves the window's picture
// after SNUG_WINDOW_FRAMES frames (default 150) and quits.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "app/game_app.h"
#include "engine/audio/audio.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/platform/host.h"
#include "engine/platform/log.h"
#include "engine/platform/trace.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/storage/files.h"
#include "engine/storage/store.h"
#include "host/host.h"
#include "host/sdl_audio.h"

#ifdef SNUG_HAVE_SDL2
#include <GLES2/gl2.h>
#include <SDL.h>

namespace {

constexpr int kBackKey = 6;

void printHostCall(const eng::HostCall& c) {
  std::string line = "host: " + c.method + " " + c.signature;
  for (const std::string& a : c.args) line += " " + eng::quoted(a);
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void printEvent(const eng::TraceEvent& e) {
  if (e.kind == "analytics" || e.kind == "url" || e.kind == "msgbox" || e.kind == "scene") {
    std::printf("%s: %s\n", e.kind.c_str(), e.details.c_str());
    std::fflush(stdout);
  }
}

// The process the host app would give us: writable folder, search paths, the store in it.
void configure(const HostArgs& args) {
  std::string data = args.dataDir;
  if (data.empty()) data = eng::Files::get().writablePath();
  if (data.back() != '/') data += '/';
  std::error_code ec;
  std::filesystem::create_directories(data, ec);
  eng::Files::get().setWritablePath(data);
  eng::Files::get().setDefaultSearchPaths(args.assetDirs);
  eng::KeyValueStore::get().open(data + "store.json");
}

bool saveWindow(const std::string& path, int w, int h) {
  eng::Image* img = eng::Image::create(w, h);
  std::vector<uint8_t> px(size_t(w) * h * 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &px[(size_t(h - 1 - y) * w + x) * 4];
      img->setPixel(x, y, {p[0], p[1], p[2], 255});
    }
  return img->savePng(path, false);
}

class Window {
 public:
  int run(const HostArgs& args) {
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    bool ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    std::string why = ok ? "" : SDL_GetError();
    // Without a display SDL falls back to its offscreen driver: nobody would see the window.
    const char* driver = ok ? SDL_GetCurrentVideoDriver() : nullptr;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (ok && driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy") &&
        !(asked && *asked)) {
      ok = false;
      why = std::string("only the ") + driver + " video driver is available";
    }
    if (!ok) {
      std::fprintf(stderr,
                   "snugloft: no display (SDL: %s). Run with xvfb-run, or use --headless --script FILE\n",
                   why.c_str());
      SDL_Quit();
      return 1;
    }
    configure(args);
    app_ = makeGameApp();   // native init
    if (!app_) {
      std::fprintf(stderr, "snugloft: the game did not start\n");
      return 1;
    }
    app_->recordAttributes();
    eng::ContextAttributes a = app_->recordedAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow("Snugloft", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      std::fprintf(stderr, "snugloft: no window (SDL: %s). Run with xvfb-run, or use --headless --script FILE\n",
                   SDL_GetError());
      return 1;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      // No ES profile: a desktop context that takes the ES 2.0 shaders (#version 100) will do.
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
      context_ = SDL_GL_CreateContext(window_);
    }
    if (!context_ || !eng::Renderer::get().attachCurrentContext()) {
      std::fprintf(stderr, "snugloft: no OpenGL ES 2.0 context (SDL: %s)\n", SDL_GetError());
      return 1;
    }
    SDL_GL_SetSwapInterval(1);
    eng::Audio::get().setBackend(makeSdlAudio());
    eng::Host::get().onCall = printHostCall;
    eng::Trace::get().onEvent = printEvent;

    updateSize();
    eng::Director& director = eng::Director::get();
    if (!director.hasView()) director.createView("Snugloft");
    director.setDrawEveryFrame(true);
    app_->onLaunch();

    const char* shot = std::getenv("SNUG_WINDOW_SHOT");
    long shotFrame = 150;
    if (const char* f = std::getenv("SNUG_WINDOW_FRAMES")) shotFrame = std::max(1L, std::atol(f));
    long frame = 0;
    Uint64 freq = SDL_GetPerformanceFrequency(), next = SDL_GetPerformanceCounter();
    while (!quit_) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) handle(e);
      updateSize();
      director.runFrame();
      ++frame;
      if (shot && frame == shotFrame) {
        bool ok = saveWindow(shot, drawW_, drawH_);
        std::printf("snugloft: %s %s\n", ok ? "saved" : "could not save", shot);
        quit_ = true;
      }
      SDL_GL_SwapWindow(window_);
      // Vsync may be missing (Xvfb): keep to 60 frames a second by the clock.
      next += freq / 60;
      Uint64 now = SDL_GetPerformanceCounter();
      if (now < next) SDL_Delay(Uint32((next - now) * 1000 / freq));
      else if (now - next > freq / 4) next = now;
    }
    eng::Trace::get().onEvent = nullptr;
    eng::Audio::get().stopAll();
    eng::Audio::get().setBackend(nullptr);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
    return 0;
  }

 private:
  void updateSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &winW_, &winH_);
    SDL_GL_GetDrawableSize(window_, &w, &h);
    drawW_ = std::max(w, 1);
    drawH_ = std::max(h, 1);
    eng::Director::get().setFrameSize({float(std::max(winW_, 1)), float(std::max(winH_, 1))});
    eng::Renderer::get().setViewport(drawW_, drawH_);
  }

  void touch(eng::TouchPhase phase, int id, float x, float y) {
    eng::EventDispatcher::get().queueTouches(phase, {{id, {x, y}}});
  }

  int fingerId(SDL_FingerID f, bool add) {
    auto it = fingers_.find(f);
    if (it != fingers_.end()) return it->second;
    if (!add) return -1;
    int id = 1;
    for (bool used = true; used; ++id) {
      used = false;
      for (auto& [k, v] : fingers_) used |= v == id;
      if (!used) break;
    }
    fingers_[f] = id;
    return id;
  }

  void setBackground(bool on) {
    if (on == background_) return;
    background_ = on;
    if (on) app_->onBackground();
    else app_->onForeground();
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            setBackground(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            setBackground(false);
            break;
          case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouseDown_ = true;
        touch(eng::TouchPhase::Began, 0, float(e.button.x), float(e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        touch(eng::TouchPhase::Moved, 0, float(e.motion.x), float(e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        touch(eng::TouchPhase::Ended, 0, float(e.button.x), float(e.button.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int id = fingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) break;
        float x = e.tfinger.x * float(winW_), y = e.tfinger.y * float(winH_);
        eng::TouchPhase phase = e.type == SDL_FINGERDOWN   ? eng::TouchPhase::Began
                                : e.type == SDL_FINGERUP ? eng::TouchPhase::Ended
                                                         : eng::TouchPhase::Moved;
        touch(phase, id, x, y);
        if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
          eng::EventDispatcher::get().queueKey(kBackKey, e.type == SDL_KEYUP);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        setBackground(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        setBackground(false);
        break;
    }
  }

  eng::Application* app_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  int winW_ = 1024, winH_ = 768, drawW_ = 1024, drawH_ = 768;
  bool quit_ = false, mouseDown_ = false, background_ = false;
  std::map<SDL_FingerID, int> fingers_;
};

}  // namespace

int runWindow(const HostArgs& args) { return Window().run(args); }

#else

int runWindow(const HostArgs& args) {
  std::fprintf(stderr, "snugloft: built without SDL2, so there is no window; use --headless --script FILE\n");
  return 1;
}

#endif
