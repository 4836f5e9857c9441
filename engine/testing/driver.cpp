/*
 * Runs the engine from a test or script: it sets up a process, feeds input, steps frames, then
 * inspects nodes, trace events and pictures. The constructor prepares the shared singletons
 * through configureProcess(), boot() launches an app, and touches() and key() queue input and run
 * one frame. The queries read the running scene or the trace without stepping. As the singletons
 * are process-wide, creating a second driver resets the state the first one uses.
 */
#include "engine/testing/driver.h"

#include <unistd.h>

#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/audio/audio.h"
#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/platform/host.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/render/gl_backend.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/scene/transition.h"
#include "engine/schedule/scheduler.h"
#include "engine/skeleton/skeleton.h"
#include "engine/storage/files.h"
#include "engine/storage/store.h"

namespace eng::testing {
namespace {

std::string makeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "snugloft-XXXXXX").string();
  // mkdtemp rewrites the X's in place, so it needs a writable, null-terminated buffer.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) return (std::filesystem::temp_directory_path() / "snugloft").string();
  return buf.data();
}

std::string num(double v) { return formatNumber(v); }

void dumpNode(std::ostringstream& out, Node* n, int depth) {
  out << std::string(size_t(depth) * 2, ' ') << n->className();
  std::string res = n->resourceName();
  if (!res.empty()) out << ' ' << eng::quoted(res);
  Vec2 p = n->position();
  out << " pos=(" << num(p.x) << ", " << num(p.y) << ")"
      << " scale=(" << num(n->scaleX()) << ", " << num(n->scaleY()) << ")"
      << " rot=" << num(n->rotation()) << " opacity=" << int(n->opacity())
      << " visible=" << (n->isVisible() ? 1 : 0) << " z=" << n->localZOrder()
      << " tag=" << n->tag() << " actions=" << n->runningActionCount() << '\n';
  for (Node* c : n->childrenInDrawOrder()) dumpNode(out, c, depth + 1);
}

// Adds a parent before its children; the index arguments of the find methods count in this order.
// A null node adds nothing, so callers need not check for a missing scene.
void collect(Node* n, const std::function<bool(Node*)>& pred, std::vector<Node*>& out) {
  if (!n) return;
  if (pred(n)) out.push_back(n);
  for (Node* c : n->children()) collect(c, pred, out);
}

}  // namespace

// Shots taken while a script plays: GL's read-back is turned and encoded on a thread of its own
// (it touches no engine state), and the bytes are written back on the engine thread, where
// failures can be logged. At most a few wait, so memory stays bounded.
struct Driver::ShotWriter {
  struct Job {
    std::string path;
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;   // read back, then the encoded file
    bool encoded = false, ok = false;
  };
  static constexpr size_t kMaxWaiting = 1;

  ShotWriter() : worker([this] { run(); }) {}
  // run() empties the queue before it stops, so this waits for shots still queued. Encoded files
  // not yet written are dropped; finishScreenshots() has to come first to keep them.
  ~ShotWriter() {
    {
      std::lock_guard<std::mutex> lock(m);
      stopping = true;
    }
    wake.notify_all();
    worker.join();
  }

  void add(Job job) {
    std::unique_lock<std::mutex> lock(m);
    // Holds the engine thread back, so at most one shot waits besides the one being encoded.
    done.wait(lock, [&] { return jobs.size() < kMaxWaiting; });
    jobs.push_back(std::move(job));
    wake.notify_all();
  }

  // Writes what is encoded (all of it when `wait`); the paths that failed.
  std::vector<std::string> write(bool wait) {
    std::vector<Job> ready;
    {
      std::unique_lock<std::mutex> lock(m);
      // busy covers the shot that has left the queue but is not yet in finished.
      if (wait) done.wait(lock, [&] { return busy == 0 && jobs.empty(); });
      // Taken out under the lock but written without it, so the worker can go on meanwhile.
      ready = std::move(finished);
      finished.clear();
    }
    std::vector<std::string> failed;
    for (Job& j : ready)
      if (!j.ok || !Files::get().write(j.path, j.pixels)) failed.push_back(j.path);
    return failed;
  }

  void run() {
    std::unique_lock<std::mutex> lock(m);
    while (true) {
      wake.wait(lock, [&] { return stopping || !jobs.empty(); });
      if (jobs.empty()) return;
      Job j = std::move(jobs.front());
      jobs.pop_front();
      // Raised under the same lock as the pop, so write(true) cannot see an empty queue and an
      // idle worker while this shot is in flight.
      ++busy;
      lock.unlock();
      std::vector<uint8_t> file;
      gl::toStraightTopFirst(j.pixels, j.w, j.h);
      j.ok = encodePng(j.pixels.data(), j.w, j.h, true, true, file, true);
      j.pixels = std::move(file);
      lock.lock();
      --busy;
      finished.push_back(std::move(j));
      done.notify_all();
    }
  }

  std::mutex m;
  std::condition_variable wake, done;
  std::deque<Job> jobs;
  std::vector<Job> finished;
  int busy = 0;
  bool stopping = false;
  // Failures noted by saveScreenshotLater() for finishScreenshots() to return. The worker does not
  // touch them, so they need no lock.
  std::vector<std::string> failedEarlier;
  // Declared last: members are initialised in this order, and the thread uses the ones above as
  // soon as it starts.
  std::thread worker;
};

void resetEngine() {
  Director::get().reset();
  runProcessResetHooks();       // the game's globals let go of their nodes first
  AutoreleasePool::current().drain();
  Scheduler::get().reset();
  EventDispatcher::get().reset();
  Audio::get().reset();
  TextureCache::get().reset();
  Renderer::get().reset();
  KeyValueStore::get().reset();
  Files::get().reset();
  Host::get().reset();
  RandomControl::reset();
  SkeletonNode::resetCounters();
  // A second time, for objects the resets since the first drain may have put in the pool.
  AutoreleasePool::current().drain();
  // Late, so events recorded by the resets above go too.
  Trace::get().clear();
  resetLogOnce();
}

Driver::Driver(DriverOptions o) : opts_(std::move(o)) {
  setLogQuiet(opts_.quietLog);
  dataDir_ = opts_.dataDir;
  if (dataDir_.empty()) {
    dataDir_ = makeTempDir();
    // The destructor deletes a folder made here; one named by the caller stays.
    ownsDataDir_ = true;
  } else {
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
  }
  if (dataDir_.back() != '/') dataDir_ += '/';
  // Comes before initHeadless() because it resets the renderer along with the rest.
  configureProcess();
  if (opts_.graphics) Renderer::get().initHeadless(opts_.rasterThreads);
}

Driver::~Driver() {
  // Shots are written out before the data folder, where they may lie, is deleted.
  finishScreenshots();
  shots_.reset();
  resetEngine();
  delete app_;
  app_ = nullptr;
  if (ownsDataDir_) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

// The environment a process of the host app starts in: the writable folder, the asset search
// paths, the store in that folder, the window size.
void Driver::configureProcess() {
  resetEngine();
  Files::get().setWritablePath(dataDir_);
  Files::get().setSyncWrites(!ownsDataDir_);   // a folder removed at the end need not reach the disk
  Files::get().setDefaultSearchPaths(opts_.assetDirs);
  // Reloads from disk: values set but not flushed are lost, as when a process is killed.
  KeyValueStore::get().open(dataDir_ + "store.json");
  Audio::get().loadLengthTables();
  Director::get().setFrameSize(opts_.frameSize);
}

void Driver::boot(const std::function<Application*()>& makeApp) {
  delete app_;
  app_ = makeApp();
  if (!app_) return;
  app_->recordAttributes();
  Director::get().setFrameSize(opts_.frameSize);
  if (!Director::get().hasView()) Director::get().createView("Snugloft");
  app_->onLaunch();
}

// The data folder and its files survive. There is no app until the next boot().
void Driver::newProcess() {
  configureProcess();
  delete app_;
  app_ = nullptr;
}

void Driver::runScene(Scene* s) {
  if (Director::get().runningScene())
    Director::get().replaceScene(s);
  else
    Director::get().runWithScene(s);
  frames(1);
}

void Driver::frames(int n) {
  for (int i = 0; i < n; ++i) {
    Director::get().runFrame();
    if (afterEachFrame) afterEachFrame();
  }
}

void Driver::advance(double seconds) {
  // Rounded up at 60 frames a second: 0.06 s is 3.6, so 4 frames. The small subtraction keeps
  // rounding error in the product from adding a frame.
  frames(int(std::ceil(seconds * 60.0 - 1e-9)));
}

uint64_t Driver::frame() const { return Clock::frame(); }
double Driver::time() const { return Clock::now(); }

// Takes points in design coordinates and the phase as a TouchPhase number. Points passed together
// are queued together, so a multi-touch step costs one frame.
void Driver::touches(int phase, const std::vector<std::pair<int, Vec2>>& points) {
  std::vector<TouchPoint> raw;
  for (const auto& [id, p] : points) raw.push_back({id, Director::get().designToView(p)});
  EventDispatcher::get().queueTouches(static_cast<TouchPhase>(phase), std::move(raw));
  frames(1);
}

void Driver::down(Vec2 p, int id) { touches(0, {{id, p}}); }
void Driver::move(Vec2 p, int id) { touches(1, {{id, p}}); }
void Driver::up(Vec2 p, int id) { touches(2, {{id, p}}); }
void Driver::cancel(Vec2 p, int id) { touches(3, {{id, p}}); }

void Driver::tap(Vec2 p, int id) {
  down(p, id);
  up(p, id);
}

// Half a second gives 30 moves plus a frame each for down and up, 32 in all. The last move already
// reaches the end point, and zero seconds still makes one move.
void Driver::drag(Vec2 from, Vec2 to, double seconds, int id) {
  int steps = std::max(1, int(std::ceil(seconds * 60.0 - 1e-9)));
  down(from, id);
  for (int i = 1; i <= steps; ++i) move(from + (to - from) * (float(i) / float(steps)), id);
  up(to, id);
}

void Driver::rub(const std::vector<Vec2>& path, double seconds, int id) {
  if (path.empty()) return;
  if (path.size() == 1) {
    drag(path[0], path[0], seconds, id);
    return;
  }
  std::vector<float> at{0};   // arc length at each corner
  for (size_t i = 1; i < path.size(); ++i) at.push_back(at.back() + path[i].distance(path[i - 1]));
  int steps = std::max(1, int(std::ceil(seconds * 60.0 - 1e-9)));
  down(path[0], id);
  size_t seg = 1;
  for (int i = 1; i <= steps; ++i) {
    // The distance due at this step, which keeps the speed constant across legs. For corners
    // (0,0), (30,0), (30,10) the lengths are 0, 30, 40; four steps aim at 10, 20, 30, 40, giving
    // (10,0), (20,0), (30,0) and, on the second leg, (30,10).
    float s = at.back() * float(i) / float(steps);
    while (seg + 1 < path.size() && at[seg] < s) ++seg;
    float len = at[seg] - at[seg - 1];
    // A repeated corner makes a leg of no length; taking its end avoids dividing by zero.
    float t = len > 0 ? (s - at[seg - 1]) / len : 1;
    move(path[seg - 1] + (path[seg] - path[seg - 1]) * std::clamp(t, 0.0f, 1.0f), id);
  }
  up(path.back(), id);
}

void Driver::key(int code) {
  EventDispatcher::get().queueKey(code, true);
  frames(1);
}

void Driver::background() {
  if (app_) app_->onBackground();
}

void Driver::foreground() {
  if (app_) app_->onForeground();
}

// Waits for the thread to end, so the entry and its caller do not run at once. An entry that waits
// for the calling thread would hang.
void Driver::fromOtherThread(const std::function<void()>& entry) {
  std::thread t(entry);
  t.join();
}

bool Driver::entry(const std::string& name, const EntryArgs& args, bool onOtherThread) {
  if (!onOtherThread) return callEntryPoint(name, args);
  bool found = false;
  fromOtherThread([&] { found = callEntryPoint(name, args); });
  return found;
}

Scene* Driver::runningScene() const { return Director::get().runningScene(); }

Node* Driver::layer() const {
  Scene* s = runningScene();
  // During a transition the scene coming in counts as the current one.
  if (auto* t = dynamic_cast<Transition*>(s)) s = t->incoming();
  return s ? s->mainLayer() : nullptr;
}

std::string Driver::layerClass() const {
  Node* l = layer();
  return l ? l->className() : std::string();
}

std::vector<Node*> Driver::findAll(const std::function<bool(Node*)>& pred, Node* root) const {
  std::vector<Node*> out;
  if (root) {
    collect(root, pred, out);
    return out;
  }
  // The transition's own tree comes first, then the incoming scene, then the outgoing one, so a
  // lookup by index meets the newer scene before the older.
  Scene* s = runningScene();
  collect(s, pred, out);
  if (auto* t = dynamic_cast<Transition*>(s)) {
    collect(t->incoming(), pred, out);
    if (t->outgoing() != t->incoming()) collect(t->outgoing(), pred, out);
  }
  return out;
}

Node* Driver::findPicture(const std::string& file, int index) const {
  auto all = findAll([&](Node* n) { return n->resourceName() == file; });
  return index >= 0 && size_t(index) < all.size() ? all[size_t(index)] : nullptr;
}

Node* Driver::findTag(int tag) const {
  auto all = findAll([&](Node* n) { return n->tag() == tag; });
  return all.empty() ? nullptr : all.front();
}

Node* Driver::findClass(const std::string& cls, int index) const {
  auto all = findAll([&](Node* n) { return n->className() == cls; });
  return index >= 0 && size_t(index) < all.size() ? all[size_t(index)] : nullptr;
}

Rect Driver::worldBox(Node* n) const {
  if (!n) return {};
  Node* p = n->parent();
  // The bounding box is in the parent's coordinates, so the parent's transform applies; a root has
  // none.
  return p ? p->worldTransform().applyToRect(n->boundingBox()) : n->boundingBox();
}

std::string Driver::dump() const {
  std::ostringstream out;
  Scene* s = runningScene();
  if (!s) return {};
  dumpNode(out, s, 0);
  if (auto* t = dynamic_cast<Transition*>(s)) {
    if (t->outgoing()) dumpNode(out, t->outgoing(), 1);
    if (t->incoming()) dumpNode(out, t->incoming(), 1);
  }
  return out.str();
}

Image* Driver::screenshot() {
  // Starts graphics on demand, for a driver made without them.
  if (!Renderer::get().isReady() && !Renderer::get().initHeadless(opts_.rasterThreads)) return nullptr;
  Size px = Director::get().frameSize();
  return Renderer::get().screenshot(runningScene(), int(px.width), int(px.height));
}

bool Driver::saveScreenshot(const std::string& path) {
  Image* img = screenshot();
  return img && img->savePng(path, true, Image::Compression::Fast);
}

void Driver::saveScreenshotLater(const std::string& path) {
  if (!shots_) shots_ = std::make_unique<ShotWriter>();
  // Writes out shots encoded since the last call, so finished files do not pile up in memory.
  for (std::string& f : shots_->write(false)) shots_->failedEarlier.push_back(std::move(f));
  ShotWriter::Job job;
  job.path = path;
  Size px = Director::get().frameSize();
  job.w = std::max(1, int(px.width));
  job.h = std::max(1, int(px.height));
  // Read back now, so the shot shows this moment however late it is encoded.
  job.pixels = Renderer::get().screenshotPixels(runningScene(), job.w, job.h);
  if (job.pixels.empty()) {   // no graphics: nothing to encode, and the shot fails
    shots_->failedEarlier.push_back(path);
    return;
  }
  shots_->add(std::move(job));
}

// Waits for shots still being encoded and hands over failures once: a second call returns an empty
// list unless newer shots failed.
std::vector<std::string> Driver::finishScreenshots() {
  if (!shots_) return {};
  std::vector<std::string> failed = std::move(shots_->failedEarlier);
  shots_->failedEarlier.clear();
  for (std::string& f : shots_->write(true)) failed.push_back(std::move(f));
  return failed;
}

// Refers to the live trace, so its contents change as frames run and go with clearEvents().
const std::vector<TraceEvent>& Driver::events() const { return Trace::get().events(); }

std::vector<TraceEvent> Driver::events(const std::string& kind) const {
  return Trace::get().ofKind(kind);
}

std::vector<std::string> Driver::soundsPlayed() const {
  std::vector<std::string> out;
  // A play event carries the file in its third field; events with fewer fields are skipped.
  for (const auto& e : Trace::get().ofKind("sound"))
    if (e.fields.size() >= 3 && e.fields[0] == "play") out.push_back(e.fields[2]);
  return out;
}

bool Driver::played(const std::string& file) const {
  for (const auto& f : soundsPlayed())
    if (f == file) return true;
  return false;
}

std::vector<std::string> Driver::analytics() const {
  std::vector<std::string> out;
  for (const auto& e : Trace::get().ofKind("analytics"))
    if (!e.fields.empty()) out.push_back(e.fields[0]);
  return out;
}

std::vector<std::string> Driver::hostMethods() const {
  std::vector<std::string> out;
  for (const auto& e : Trace::get().ofKind("host"))
    if (!e.fields.empty()) out.push_back(e.fields[0]);
  return out;
}

void Driver::clearEvents() { Trace::get().clear(); }

}  // namespace eng::testing
