#pragma once
// The headless driver: boots a game the way the host app does and plays it the way a child
// does, frame by frame, then answers what a player would notice.
//
//   eng::testing::Driver d;              // a fresh process: temporary writable folder
//   d.boot(makeGameApp);                 // native init and the launch handler
//   d.advance(1.0);                      // whole frames of 1/60 s
//   d.tap({512, 384});                   // design point, y up; goes through view -> design
//   EXPECT_EQ(d.layerClass(), "MainScreen");
//   EXPECT_TRUE(d.played("Other button.mp3"));
//
// Touch points are design points; they are turned into view pixels and back through the
// director, so the real conversion into each layer (squeezed layers included) is used.
// Every input call (down, move, up, cancel, touches, key) queues its event and runs one frame,
// so the event is delivered in that frame's input phase: tap = down, frame, up, frame; drag =
// down, one move per frame along the line over ceil(seconds × 60) frames, up.
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/types.h"
#include "engine/platform/entry_points.h"
#include "engine/platform/trace.h"

namespace eng {
class Node;
class Scene;
class Image;
}  // namespace eng

namespace eng::testing {

// Screen point of a point in a layer squeezed to X `sx` about the window centre.
constexpr Vec2 squeezed(Vec2 layerPoint, float sx = 0.8f) {
  return {512 + (layerPoint.x - 512) * sx, layerPoint.y};
}

struct DriverOptions {
  Size frameSize{1024, 768};
  std::string dataDir;                  // "" = a new temporary folder, removed at the end
  std::vector<std::string> assetDirs;   // "" = the repository's assets/ folder
  bool graphics = true;                 // EGL headless context (pixels, screenshots)
  // Mesa's rasteriser threads: none for tests (drawing stays on the test's thread, where the
  // leak checker can stop it); the script runner takes the machine's.
  int rasterThreads = 0;
  bool quietLog = true;
};

// A driver without a graphics context: the game's logic runs the same, nothing is drawn, and
// thousands of inputs stay quick.
inline DriverOptions logicOnly() {
  DriverOptions o;
  o.graphics = false;
  return o;
}

class Driver {
 public:
  explicit Driver(DriverOptions o = {});
  ~Driver();

  // --- process --------------------------------------------------------------------------------
  void boot(const std::function<Application*()>& makeApp);   // native init, then launch
  void newProcess();        // every singleton reset, stored files kept; boot() again after
  void runScene(Scene* s);  // runs a directly built scene (no launch) and advances one frame
  Application* app() const { return app_; }
  std::string dataDir() const { return dataDir_; }

  // --- time -----------------------------------------------------------------------------------
  void frames(int n);
  std::function<void()> afterEachFrame;   // called after every frame the driver runs (tools)
  void advance(double seconds);         // ceil(seconds × 60) frames
  uint64_t frame() const;
  double time() const;

  // --- input ----------------------------------------------------------------------------------
  void down(Vec2 p, int id = 0);
  void move(Vec2 p, int id = 0);
  void up(Vec2 p, int id = 0);
  void cancel(Vec2 p, int id = 0);
  void tap(Vec2 p, int id = 0);                              // down, one frame, up, one frame
  void drag(Vec2 from, Vec2 to, double seconds, int id = 0); // one move per frame
  void rub(const std::vector<Vec2>& path, double seconds, int id = 0);
  void touches(int phase, const std::vector<std::pair<int, Vec2>>& points); // 0..3 = began..cancelled
  void key(int code);                                        // released
  void backKey() { key(6); }
  void background();
  void foreground();
  void fromOtherThread(const std::function<void()>& entry);  // runs it on a thread, joins
  // A native entry point by its registered name, on this thread (false when unknown);
  // onOtherThread runs it from a separate thread, as the host app may.
  bool entry(const std::string& name, const EntryArgs& args = {}, bool onOtherThread = false);

  // --- what is on screen ----------------------------------------------------------------------
  Scene* runningScene() const;
  Node* layer() const;                  // the running scene's own layer (or the transition's incoming)
  std::string layerClass() const;       // "" when none
  std::vector<Node*> findAll(const std::function<bool(Node*)>& pred, Node* root = nullptr) const;
  Node* findPicture(const std::string& file, int index = 0) const;   // picture/plist/skeleton file
  Node* findTag(int tag) const;
  Node* findClass(const std::string& cls, int index = 0) const;
  Rect worldBox(Node* n) const;
  std::string dump() const;             // the node tree, one line per node
  Image* screenshot();                  // draws the running scene (auto-released)
  bool saveScreenshot(const std::string& path);   // drawn, encoded (quickly) and written now
  // Drawn now; turned and encoded on a writer thread while the frames go on, written by this
  // thread at its next shot or at finishScreenshots().
  void saveScreenshotLater(const std::string& path);
  // Waits for the writer and writes what is left; the shots that could not be saved, in order.
  std::vector<std::string> finishScreenshots();

  // --- what was heard and sent ----------------------------------------------------------------
  const std::vector<TraceEvent>& events() const;
  std::vector<TraceEvent> events(const std::string& kind) const;
  std::vector<std::string> soundsPlayed() const;             // files, in order
  bool played(const std::string& file) const;
  std::vector<std::string> analytics() const;                // screen names, in order
  std::vector<std::string> hostMethods() const;              // method names, in order
  void clearEvents();

 private:
  void configureProcess();
  struct ShotWriter;
  std::unique_ptr<ShotWriter> shots_;
  DriverOptions opts_;
  Application* app_ = nullptr;
  std::string dataDir_;
  bool ownsDataDir_ = false;
};

// Resets every engine singleton (director, scheduler, dispatcher, audio ids, texture cache,
// random sources, event log, host fake) as a new process would find them. Keeps files.
void resetEngine();

}  // namespace eng::testing
