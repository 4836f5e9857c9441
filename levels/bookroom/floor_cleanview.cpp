#include "levels/bookroom/floor_cleanview.h"

#include "levels/bookroom/book_backview.h"

eng::Scene* floor_cleanview::scene() { return standInScene<floor_cleanview>(); }

bool floor_cleanview::init() {
  return initStandIn("floor_cleanview", ReturnsTo{&book_backview::scene});
}
