#include "levels/bookroom/Book_area.h"

#include "levels/bookroom/book_backview.h"

eng::Scene* Book_area::scene() { return standInScene<Book_area>(); }

bool Book_area::init() { return initStandIn("Book_area", ReturnsTo{&book_backview::scene}); }
