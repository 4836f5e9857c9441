// CPU images and the PNG reader and writer (libpng).
#include "engine/render/image.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <fstream>
#include <mutex>

#include "engine/platform/log.h"
#include "engine/storage/files.h"

namespace eng {

namespace {

// Per side, given to libpng. The pixel counts below are the tighter limit: 16384 x 16384 would
// pass this one but is 16 times kMaxPixels.
constexpr uint32_t kMaxSide = 16384;
constexpr uint64_t kMaxPixels = 4096ull * 4096;        // decoded: far above any picture of the game
constexpr uint64_t kMaxImagePixels = 8192ull * 8192;   // made in memory (read-backs)

struct MemoryReader {
  const uint8_t* data;
  size_t size, at;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t n) {
  auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (n > r->size - r->at) png_error(png, "truncated");
  std::memcpy(out, r->data + r->at, n);
  r->at += n;
}

void writeToVector(png_structp png, png_bytep in, png_size_t n) {
  auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  v->insert(v->end(), in, in + n);
}

void flushNothing(png_structp) {}
void quietWarning(png_structp, png_const_charp) {}
// libpng requires that its error handler does not return. This one stores the reason in the
// caller's string, then jumps to the setjmp of the function that made the png struct.
void errorToJump(png_structp png, png_const_charp msg) {
  auto* why = static_cast<std::string*>(png_get_error_ptr(png));
  if (why) *why = msg ? msg : "error";
  png_longjmp(png, 1);
}

// Decodes any PNG into straight RGBA8 rows, top row first. False (with a reason) on bad input.
bool decode(const std::vector<uint8_t>& bytes, int& w, int& h, std::vector<uint8_t>& px,
            std::string& why) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    why = "not a PNG file";
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &why, errorToJump, quietWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  MemoryReader reader{bytes.data(), bytes.size(), 0};
  // Declared before setjmp, as the jump back must not skip a destructor; the error path then frees
  // it by its ordinary return.
  std::vector<png_bytep> rows;
  // Each libpng error from here on, including the png_error calls below, comes back here with why
  // filled in.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, readFromMemory);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_set_chunk_malloc_max(png, 8 * 1024 * 1024);
  png_read_info(png, info);
  png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  // The cast keeps the product in 64 bits. 4096 x 4096 just passes; 5000 x 4000 is 20,000,000
  // pixels against 16,777,216 and is refused.
  if (width == 0 || height == 0 || uint64_t(width) * height > kMaxPixels) png_error(png, "size out of range");
  int type = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
  // The transforms below bring each PNG kind to four 8-bit channels: 16-bit samples are cut to 8,
  // palettes and greys become RGB, and a tRNS chunk becomes real alpha.
  if (depth == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // type is still the file's own, so tRNS is asked about separately; only a picture with neither
  // source of alpha gets the opaque filler byte.
  if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  // Must come before png_read_update_info, which fixes the row layout; interlaced files are then
  // filled in over several passes.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The rows below are exactly width * 4 bytes apart, so a longer row would be written past its
  // end.
  if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "unexpected row layout");
  px.assign(size_t(width) * height * 4, 0);
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = px.data() + size_t(y) * width * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  // Set only on success; after a failure px may hold a half-decoded picture.
  w = int(width);
  h = int(height);
  return true;
}

// Reads the header only: the size, checked as decode() checks it.
bool header(const std::vector<uint8_t>& bytes, int& w, int& h, std::string& why) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    why = "not a PNG file";
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &why, errorToJump, quietWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  MemoryReader reader{bytes.data(), bytes.size(), 0};
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, readFromMemory);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_set_chunk_malloc_max(png, 8 * 1024 * 1024);
  // Reading stops here, before the pixel data, so a file with damaged pixels still gives its size
  // and can fail later in decode().
  png_read_info(png, info);
  png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  if (width == 0 || height == 0 || uint64_t(width) * height > kMaxPixels) png_error(png, "size out of range");
  png_destroy_read_struct(&png, &info, nullptr);
  w = int(width);
  h = int(height);
  return true;
}

// Appends a whole PNG to out, converting one row at a time from RGBA8. A failure part way leaves
// the bytes written so far in out. premultipliedToRgb matters only without alpha.
bool encodeRows(const uint8_t* rgba, int w, int h, bool withAlpha, bool premultipliedToRgb,
                std::vector<uint8_t>& out, bool fast) {
  std::string why;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &why, errorToJump, quietWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  int channels = withAlpha ? 4 : 3;
  std::vector<uint8_t> row(size_t(w) * channels);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, writeToVector, flushNothing);
  if (fast) {
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  }
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8,
               withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = rgba + size_t(y) * w * 4;
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = src + x * 4;
      uint8_t* d = &row[size_t(x) * channels];
      if (withAlpha) {
        std::memcpy(d, p, 4);
      } else if (premultipliedToRgb) {
        // Rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100, and alpha 0 gives
        // 0.
        for (int c = 0; c < 3; ++c) d[c] = uint8_t((p[c] * p[3] + 127) / 255);
      } else {
        std::memcpy(d, p, 3);
      }
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// The last one-colour picture encoded: a run without graphics reads back nothing but its
// targets' clear colour, and the encoder gives the same bytes for the same picture.
struct OneColourPng {
  // Each input that changes the encoded bytes is part of the key; empty bytes means nothing is
  // kept yet.
  int w = 0, h = 0;
  uint32_t colour = 0;
  bool withAlpha = false, premultipliedToRgb = false, fast = false;
  std::vector<uint8_t> bytes;
};

// Held while encoding as well, so a second thread with the same picture waits and reuses the
// result.
std::mutex oneColourMutex;
OneColourPng lastOneColour;

bool oneColour(const uint8_t* rgba, size_t pixels) {
  // Compares the buffer with itself one pixel further on: if each pixel equals the next, all are
  // equal. For 3 pixels it compares 8 bytes, pixels 0-1 with 1-2.
  return pixels < 2 || std::memcmp(rgba, rgba + 4, (pixels - 1) * 4) == 0;
}

}  // namespace

// fast takes a third of the time for files a little larger.
bool encodePng(const uint8_t* rgba, int w, int h, bool withAlpha, bool premultipliedToRgb,
               std::vector<uint8_t>& out, bool fast) {
  if (w <= 0 || h <= 0) return false;
  // Mixed pictures skip the cache and its lock, so threads can encode them side by side.
  if (!oneColour(rgba, size_t(w) * h))
    return encodeRows(rgba, w, h, withAlpha, premultipliedToRgb, out, fast);
  uint32_t colour;
  std::memcpy(&colour, rgba, 4);
  std::lock_guard<std::mutex> lock(oneColourMutex);
  OneColourPng& last = lastOneColour;
  if (last.bytes.empty() || last.w != w || last.h != h || last.colour != colour ||
      last.withAlpha != withAlpha || last.premultipliedToRgb != premultipliedToRgb ||
      last.fast != fast) {
    // A vector of its own, so a failed encoding touches neither out nor the kept picture.
    std::vector<uint8_t> bytes;
    if (!encodeRows(rgba, w, h, withAlpha, premultipliedToRgb, bytes, fast)) return false;
    last = {w, h, colour, withAlpha, premultipliedToRgb, fast, std::move(bytes)};
  }
  out.insert(out.end(), last.bytes.begin(), last.bytes.end());
  return true;
}

Image* Image::create(int width, int height) { return makeObject<Image>(width, height); }

Image* Image::fromPng(const std::string& path) {
  auto bytes = Files::get().read(path);
  if (!bytes) {
    std::ifstream in(path, std::ios::binary);
    if (in) bytes = std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  if (!bytes) {
    logOnce("engine", "picture " + path + " unreadable");
    return nullptr;
  }
  return fromPngBytes(*bytes, path);
}

Image* Image::fromPngBytes(const std::vector<uint8_t>& bytes, const std::string& nameForLog) {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  std::string why;
  if (!decode(bytes, w, h, px, why)) {
    logOnce("engine", "picture " + nameForLog + " is not a readable PNG (" + why + ")");
    return nullptr;
  }
  Image* img = new Image();
  img->w_ = w;
  img->h_ = h;
  img->px_ = std::move(px);
  img->autorelease();
  return img;
}

bool Image::pngSize(const std::vector<uint8_t>& bytes, const std::string& nameForLog, int& w,
                    int& h) {
  std::string why;
  if (header(bytes, w, h, why)) return true;
  logOnce("engine", "picture " + nameForLog + " is not a readable PNG (" + why + ")");
  return false;
}

bool Image::init(int width, int height) {
  // Negative sides are tested first, since the casts would turn them into huge values. Zero is
  // allowed and gives an image with no pixels; a refusal leaves the old pixels alone.
  if (width < 0 || height < 0 || uint64_t(width) * uint64_t(height) > kMaxImagePixels) return false;
  w_ = width;
  h_ = height;
  px_.assign(size_t(w_) * h_ * 4, 0);
  return true;
}

Color4B Image::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return {};
  // Rows are packed: in a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const uint8_t* p = &px_[(size_t(y) * w_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  uint8_t* p = &px_[(size_t(y) * w_ + x) * 4];
  p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
}

// Without alpha the RGB is that of the premultiplied pixel: transparent comes out black.
bool Image::savePng(const std::string& path, bool withAlpha, Compression c) const {
  std::vector<uint8_t> data;
  // The whole PNG is built in memory first, so a failed encoding never reaches the file.
  if (isEmpty() || !encodePng(px_.data(), w_, h_, withAlpha, true, data, c == Compression::Fast)) {
    logEngine("render: could not encode %s", path.c_str());
    return false;
  }
  if (!Files::get().write(path, data)) {
    logEngine("render: could not write %s", path.c_str());
    return false;
  }
  return true;
}

}  // namespace eng
