#include "engine/render/renderer.h"

#include "engine/render/image.h"

namespace eng {

void DrawContext::quad(Texture* t, const Affine& world, Size size, Rect uv, Color4B tint,
                       BlendFunc blend, bool flipX, bool flipY) {}
void DrawContext::colouredQuad(const Affine& world, Size size, Color4B c, BlendFunc blend) {}
void DrawContext::pushScissor(const Rect& designRect, const Affine& world) {}
void DrawContext::popScissor() {}
void DrawContext::flush() {}

Renderer& Renderer::get() { static Renderer r; return r; }
bool Renderer::initHeadless() { return false; }
bool Renderer::attachCurrentContext() { return false; }
bool Renderer::isReady() const { return false; }
void Renderer::setViewport(int w, int h) {}
void Renderer::drawScene(Scene* s) {}
Image* Renderer::screenshot(Scene* s, int w, int h) { return Image::create(w, h); }
void Renderer::drawNodeInto(Node* n, unsigned fbo, int w, int h) {}
void Renderer::reset() {}

}  // namespace eng
