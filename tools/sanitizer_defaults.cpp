// The options every process of the sanitizer build starts with (CMakeLists.txt links this into
// each of its programs); ASAN_OPTIONS still adds to them and overrides them.
//
// intercept_tls_get_addr=0: the sanitizer runtime keeps its own table of the thread storage that
// dynamically loaded libraries get (here only the graphics driver and LLVM, loaded by EGL), and
// under a busy parallel suite that table sometimes holds a nonsense range; the leak check at exit
// scans it and dies ("Tracer caught signal 11"; with LSAN_OPTIONS=verbosity=1:log_threads=1 the
// line before reads like "DTLS 9 at 0x000000000fc2-0x0018000020c4"). Without the interception
// nothing of ours goes unscanned: our thread storage is static, and allocations the loader makes
// for those libraries count as reachable anyway.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
