#include "engine/render/render_target.h"

#include "engine/render/image.h"

namespace eng {

RenderTarget* RenderTarget::create(int w, int h) { return makeObject<RenderTarget>(w, h); }
bool RenderTarget::init(int w, int h) { w_ = w; h_ = h; setContentSize({float(w), float(h)}); return true; }
RenderTarget::~RenderTarget() = default;
void RenderTarget::begin() {}
void RenderTarget::visit(Node* n) {}
void RenderTarget::end() { ++passes_; }
void RenderTarget::clear(float r, float g, float b, float a) { ++clears_; }
void RenderTarget::renderNow() {}
Image* RenderTarget::readImage() { return Image::create(w_, h_); }
bool RenderTarget::savePng(const std::string& path, bool withAlpha) { return false; }
bool RenderTarget::saveToWritable(const std::string& name, bool withAlpha) { return false; }
Color4B RenderTarget::pixelAt(int x, int y) { return {}; }
float RenderTarget::alphaCoverage(const Rect& pixels, uint8_t minAlpha) { return 0; }
void RenderTarget::draw(DrawContext& ctx, const Affine& world) {}

}  // namespace eng
