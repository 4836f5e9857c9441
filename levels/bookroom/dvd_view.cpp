#include "levels/bookroom/dvd_view.h"

#include "levels/bookroom/book_backview.h"

eng::Scene* dvd_view::scene() { return standInScene<dvd_view>(); }

bool dvd_view::init() { return initStandIn("dvd_view", ReturnsTo{&book_backview::scene}); }
