#include "levels/bookroom/book_backview.h"

eng::Scene* book_backview::scene() { return standInScene<book_backview>(); }

bool book_backview::init() { return initStandIn("book_backview"); }
