#include "levels/dressingroom/cloth_backview.h"

#include "levels/bookroom/book_backview.h"

eng::Scene* cloth_backview::scene() { return standInScene<cloth_backview>(); }

bool cloth_backview::init() {
  return initStandIn("cloth_backview", ReturnsTo{&book_backview::scene});
}
