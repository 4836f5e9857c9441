// The desktop window: an SDL2 window with an OpenGL ES 2.0 context, running the game the way the
// host app does (native init, launch, then one engine frame per displayed frame).
//
// The game's view is the largest rectangle of the design's shape (4 : 3) centred in the window,
// black bars around it; touches map through it. Input: the mouse is finger 0, touch-screen
// fingers are further ids; Escape and the Android back key are the back key (code 6). Losing
// focus or minimising calls the background handler, coming back the foreground handler. Closing
// the window quits, and so does the back key on the title: there the game hands it to the host
// app (which leaves the app on a phone), and a desktop app closes its window. The host-app calls
// the bridge makes are printed on the console, one readable line each.
//
// For checks without a person at the screen:
//   SNUG_WINDOW_SHOT=FILE.png saves the window's picture after SNUG_WINDOW_FRAMES frames (default
//   150) and quits;
//   SNUG_WINDOW_EVENTS="FRAME COMMAND; ..." feeds input through SDL's own event queue at those
//   frames: "size W H" (resizes the window), "click X Y" (window points, released two frames
//   later), "key escape", "close", "shot FILE.png" (saves the picture and plays on).
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "bridge/settings.h"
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
#include "engine/testing/driver.h"
#include "host/host.h"
#include "host/sdl_audio.h"

#ifdef SNUG_HAVE_SDL2
#include <GLES2/gl2.h>
#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#define SNUG_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SNUG_LEAK_CHECK 1
#endif
#endif
#ifdef SNUG_LEAK_CHECK
#include <dlfcn.h>
#include <link.h>
#endif

namespace {

constexpr int kBackKey = 6;

// `host: sendScreen "Snugloft :: KitchenView"`: the method and its arguments, as a person reads it.
void printHostCall(const eng::HostCall& c) {
  std::string line = "host: " + c.method;
  for (const std::string& a : c.args) line += " " + eng::quoted(a);
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// The title's back key: the game asks the host app for its activity, which leaves the app.
bool leavesTheApp(const eng::HostCall& c) {
  return c.classPath == settings::kActivityClass && c.method == "getInstance";
}

#ifdef SNUG_LEAK_CHECK
// The leak check runs at exit, after SDL_Quit has unloaded the graphics driver; frames of a
// library that is gone cannot be named, so its own leaks (tools/lsan.supp) would read as ours.
// Every library loaded now stays loaded to the end.
void keepLibrariesLoaded() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && *info->dlpi_name)
          static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &names);
  for (const std::string& n : names) dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#endif

// One step of SNUG_WINDOW_EVENTS.
struct PlannedEvent {
  long frame = 0;
  std::string command;
  std::vector<std::string> args;
};

std::vector<PlannedEvent> readPlannedEvents(const char* text) {
  std::vector<PlannedEvent> plan;
  std::stringstream all(text ? text : "");
  std::string item;
  while (std::getline(all, item, ';')) {
    std::istringstream words(item);
    PlannedEvent e;
    if (!(words >> e.frame >> e.command)) continue;
    for (std::string w; words >> w;) e.args.push_back(w);
    if (e.command == "click" && e.args.size() == 2) {   // a press, released two frames later
      plan.push_back({e.frame, "down", e.args});
      plan.push_back({e.frame + 2, "up", e.args});
    } else {
      plan.push_back(e);
    }
  }
  return plan;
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
    // Mesa's rasteriser in a window: four worker threads at most, enough for the heaviest frame
    // at 60 a second without waking a thread per processor every frame; shaders cached on disk
    // so later starts are quicker.
    eng::Renderer::chooseRasterThreads(std::min(4, eng::Renderer::machineThreads()), true);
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
    eng::Host::get().onCall = [this](const eng::HostCall& c) {
      printHostCall(c);
      if (leavesTheApp(c)) quit_ = true;
    };
    eng::Trace::get().onEvent = printEvent;

    updateSize();
    eng::Director& director = eng::Director::get();
    if (!director.hasView()) director.createView("Snugloft");
    director.setDrawEveryFrame(true);
    app_->onLaunch();

    const char* shot = std::getenv("SNUG_WINDOW_SHOT");
    long shotFrame = 150;
    if (const char* f = std::getenv("SNUG_WINDOW_FRAMES")) shotFrame = std::max(1L, std::atol(f));
    const std::vector<PlannedEvent> plan = readPlannedEvents(std::getenv("SNUG_WINDOW_EVENTS"));
    long frame = 0;
    Uint64 freq = SDL_GetPerformanceFrequency(), next = SDL_GetPerformanceCounter();
    while (!quit_) {
      for (const PlannedEvent& p : plan)
        if (p.frame == frame + 1) play(p);
      SDL_Event e;
      while (SDL_PollEvent(&e)) handle(e);
      updateSize();
      clearBars();
      director.runFrame();
      ++frame;
      for (const PlannedEvent& p : plan)
        if (p.frame == frame && p.command == "shot" && !p.args.empty()) saveShot(p.args[0]);
      if (shot && frame == shotFrame) {
        saveShot(shot);
        quit_ = true;
      }
      SDL_GL_SwapWindow(window_);
      // Vsync may be missing (Xvfb): keep to 60 frames a second by the clock.
      next += freq / 60;
      Uint64 now = SDL_GetPerformanceCounter();
      if (now < next) SDL_Delay(Uint32((next - now) * 1000 / freq));
      else if (now - next > freq / 4) next = now;
    }
    // Closing saves as the game saves, then frees what the game and the engine hold (scenes,
    // cached pictures, the globals' nodes) while the context is still current.
    eng::Trace::get().onEvent = nullptr;
    eng::Host::get().onCall = nullptr;
    eng::KeyValueStore::get().flush();
    eng::testing::resetEngine();
    delete app_;
    app_ = nullptr;
    eng::Audio::get().setBackend(nullptr);
#ifdef SNUG_LEAK_CHECK
    keepLibrariesLoaded();
#endif
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
    return 0;
  }

 private:
  // The view: the largest rectangle of the design's shape in the drawable, centred (GL pixels,
  // origin bottom left). The director's frame is the view in window points.
  void updateSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &winW_, &winH_);
    SDL_GL_GetDrawableSize(window_, &w, &h);
    drawW_ = std::max(w, 1);
    drawH_ = std::max(h, 1);
    eng::Size design = eng::Director::get().designSize();
    double aspect = design.width / design.height;
    viewW_ = drawW_;
    viewH_ = int(std::lround(drawW_ / aspect));
    if (viewH_ > drawH_) {
      viewH_ = drawH_;
      viewW_ = int(std::lround(drawH_ * aspect));
    }
    viewX_ = (drawW_ - viewW_) / 2;
    viewY_ = (drawH_ - viewH_) / 2;
    pointsPerPixel_ = double(std::max(winW_, 1)) / drawW_;
    eng::Director::get().setFrameSize(
        {float(viewW_ * pointsPerPixel_), float(viewH_ * pointsPerPixel_)});
    eng::Renderer::get().setViewport(viewX_, viewY_, viewW_, viewH_);
  }

  // The renderer paints the view; the bars beside it are the window's own, black every frame
  // (a swapped-in buffer holds whatever it had).
  void clearBars() {
    if (viewW_ == drawW_ && viewH_ == drawH_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawW_, drawH_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  // Window points (y down) into the view's points.
  void touch(eng::TouchPhase phase, int id, float x, float y) {
    float left = float(viewX_ * pointsPerPixel_);
    float top = float((drawH_ - viewY_ - viewH_) * pointsPerPixel_);
    eng::EventDispatcher::get().queueTouches(phase, {{id, {x - left, y - top}}});
  }

  void saveShot(const std::string& path) {
    bool ok = saveWindow(path, drawW_, drawH_);
    std::printf("snugloft: %s %s\n", ok ? "saved" : "could not save", path.c_str());
    std::fflush(stdout);
  }

  // A planned step, pushed into SDL's queue so it takes the way a real one does.
  void play(const PlannedEvent& p) {
    auto number = [&](size_t i) { return i < p.args.size() ? std::atoi(p.args[i].c_str()) : 0; };
    SDL_Event e{};
    if (p.command == "size") {
      SDL_SetWindowSize(window_, std::max(number(0), 1), std::max(number(1), 1));
      return;
    }
    if (p.command == "down" || p.command == "up") {
      e.type = p.command == "down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = number(0);
      e.button.y = number(1);
      SDL_PushEvent(&e);
    } else if (p.command == "key" && !p.args.empty() && p.args[0] == "escape") {
      for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        e = SDL_Event{};
        e.type = type;
        e.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&e);
      }
    } else if (p.command == "close") {
      e.type = SDL_QUIT;
      SDL_PushEvent(&e);
    }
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
  int viewX_ = 0, viewY_ = 0, viewW_ = 1024, viewH_ = 768;
  double pointsPerPixel_ = 1;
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
