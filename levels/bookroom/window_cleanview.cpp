#include "levels/bookroom/window_cleanview.h"

#include "levels/bookroom/book_backview.h"

eng::Scene* window_cleanview::scene() { return standInScene<window_cleanview>(); }

bool window_cleanview::init() {
  return initStandIn("window_cleanview", ReturnsTo{&book_backview::scene});
}
