// The colouring book's fill on the largest picture it holds (1030 x 770), against OpenCV's
// floodFill on the same picture in the same run as a yardstick. The picture is the first line-art
// stand-in stretched to that size (its outlines then 8 to 10 pixels wide); every fill starts in
// its sky, the largest area. The grids (and OpenCV's image) are put back outside the timing.
//
//   bench_flood_fill [--benchmark_filter=...]
//
// OpenCV is linked into this benchmark only; tools/bench.sh installs it (tools/bench-deps.txt).
// Ours paints 5 x 5 blocks over a lattice (a different, coarser fill), so the figures compare
// the cost of filling the same area, not the same pixels.
#include <benchmark/benchmark.h>

#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/render/image.h"
#include "engine/testing/driver.h"
#include "levels/repair/FloodFill.h"
#include "state/globals.h"

namespace {

constexpr int kW = FloodFill::kMaxWidth, kH = FloodFill::kMaxHeight;
constexpr int kSeedX = 600, kSeedY = 700;   // in the sky, y from the bottom

// The stand-in line art, nearest-neighbour stretched, bottom row first.
eng::Image* stretchedPicture() {
  static eng::Retained<eng::Image> picture;
  if (picture) return picture;
  eng::Retained<eng::Image> art(
      eng::Image::fromPng(std::string(SNUG_SOURCE_DIR) + "/assets/pictures/big-pic01.png"));
  if (!art) {
    std::fprintf(stderr, "bench_flood_fill: no assets/pictures/big-pic01.png\n");
    std::exit(1);
  }
  picture = eng::Image::create(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      picture->setPixel(x, y, art->pixel(x * art->width() / kW, art->height() - 1 - y * art->height() / kH));
  return picture;
}

struct Book {
  Book() : driver({.graphics = false}) {
    fill = FloodFill::create();
    fill->retain();
    paint_work_problem_solve = true;
  }
  ~Book() { fill->release(); }
  void reset() {
    fill->takePicture(*stretchedPicture());
    fill->seedColor = {255, 255, 255, 255};
    fill->color = {51, 51, 255, 255};
  }
  eng::testing::Driver driver;
  FloodFill* fill = nullptr;
};

Book& book() {
  static auto* b = new Book();
  return *b;
}

// The lattice fill alone.
void BM_LatticeFill(benchmark::State& state) {
  Book& b = book();
  for (auto _ : state) {
    state.PauseTiming();
    b.reset();
    state.ResumeTiming();
    b.fill->floodFill41(kSeedX, kSeedY);
    benchmark::DoNotOptimize(b.fill->fillDone);
  }
  int painted = 0;
  for (int x = 0; x < kW; ++x)
    for (int y = 0; y < kH; ++y) painted += b.fill->current(x, y) == b.fill->color;
  state.counters["pixels"] = painted;
}
BENCHMARK(BM_LatticeFill)->Unit(benchmark::kMillisecond);

// What a fill request does before its upload: the lattice fill, the line restore over the whole
// picture and the write of every pixel into the texture.
void BM_FillRequestBeforeUpload(benchmark::State& state) {
  Book& b = book();
  for (auto _ : state) {
    state.PauseTiming();
    b.reset();
    state.ResumeTiming();
    b.fill->floodFill41(kSeedX, kSeedY);
    b.fill->restoreLines();
    b.fill->writeTexture();
  }
}
BENCHMARK(BM_FillRequestBeforeUpload)->Unit(benchmark::kMillisecond);

// OpenCV: 4-connected, exact colour, on the same picture (BGR, top row first).
void BM_OpenCvFloodFill(benchmark::State& state) {
  eng::Image* picture = stretchedPicture();
  cv::Mat original(kH, kW, CV_8UC3);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      eng::Color4B c = picture->pixel(x, kH - 1 - y);
      original.at<cv::Vec3b>(y, x) = {c.b, c.g, c.r};
    }
  cv::Mat work;
  for (auto _ : state) {
    state.PauseTiming();
    original.copyTo(work);
    state.ResumeTiming();
    int area = cv::floodFill(work, cv::Point(kSeedX, kH - 1 - kSeedY), cv::Scalar(255, 51, 51),
                             nullptr, cv::Scalar(0, 0, 0), cv::Scalar(0, 0, 0), 4);
    benchmark::DoNotOptimize(area);
    state.counters["pixels"] = area;
  }
}
BENCHMARK(BM_OpenCvFloodFill)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
