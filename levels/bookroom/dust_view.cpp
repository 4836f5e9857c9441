#include "levels/bookroom/dust_view.h"

#include "levels/bookroom/book_backview.h"

eng::Scene* dust_view::scene() { return standInScene<dust_view>(); }

bool dust_view::init() { return initStandIn("dust_view", ReturnsTo{&book_backview::scene}); }
