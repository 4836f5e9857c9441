// The ".atlas" text reader. A page starts with its picture file name (the first line, or the
// first line after a blank one); "key: value" lines then describe the page until a line without
// a colon names a region, whose own "key: value" lines follow (indented or not).
#include <cstdlib>
#include <string_view>

#include "engine/skeleton/skeleton_data.h"

namespace eng {

namespace {

std::string_view trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

// Up to `max` comma-separated numbers; returns how many were read.
int numbers(std::string_view s, float* out, int max) {
  int n = 0;
  while (n < max) {
    std::string_view part = trim(s.substr(0, s.find(',')));
    std::string tmp(part);
    char* end = nullptr;
    double v = std::strtod(tmp.c_str(), &end);
    if (tmp.empty() || end == tmp.c_str()) break;
    out[n++] = float(v);
    size_t comma = s.find(',');
    if (comma == std::string_view::npos) break;
    s.remove_prefix(comma + 1);
  }
  return n;
}

int toInt(float v) {
  if (!(v > -1e7f && v < 1e7f)) return 0;  // NaN and absurd sizes count as 0
  return int(v);
}

}  // namespace

const AtlasRegion* Atlas::find(const std::string& name) const {
  for (const auto& r : regions)
    if (r.name == name) return &r;
  return nullptr;
}

bool readAtlas(const std::string& text, Atlas& out, std::string& error) {
  out = Atlas();
  bool pageNext = true;     // the next name line starts a page
  AtlasRegion* region = nullptr;
  bool origSeen = false;
  size_t lineNo = 0;
  auto finishRegion = [&] {
    if (region && !origSeen) {
      region->originalWidth = float(region->width);
      region->originalHeight = float(region->height);
    }
  };
  std::string_view all(text);
  while (!all.empty()) {
    size_t nl = all.find('\n');
    std::string_view line = trim(all.substr(0, nl));
    all.remove_prefix(nl == std::string_view::npos ? all.size() : nl + 1);
    ++lineNo;
    if (line.empty()) {
      pageNext = true;
      continue;
    }
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      finishRegion();
      region = nullptr;
      if (pageNext) {
        out.pages.push_back({std::string(line), 0, 0});
        pageNext = false;
      } else {
        if (out.pages.empty()) {
          error = "region before any page at line " + std::to_string(lineNo);
          return false;
        }
        out.regions.push_back({});
        region = &out.regions.back();
        region->name = std::string(line);
        region->page = int(out.pages.size()) - 1;
        origSeen = false;
      }
      continue;
    }
    if (out.pages.empty()) {
      error = "\"key: value\" before any page at line " + std::to_string(lineNo);
      return false;
    }
    pageNext = false;
    std::string_view key = trim(line.substr(0, colon));
    std::string_view value = trim(line.substr(colon + 1));
    float v[4] = {0, 0, 0, 0};
    int n = numbers(value, v, 4);
    if (!region) {
      if (key == "size" && n >= 2) {
        out.pages.back().width = toInt(v[0]);
        out.pages.back().height = toInt(v[1]);
      }
      continue;  // format, filter, repeat, pma, scale: nothing to do for us
    }
    if (key == "xy" && n >= 2) {
      region->x = toInt(v[0]);
      region->y = toInt(v[1]);
    } else if (key == "size" && n >= 2) {
      region->width = toInt(v[0]);
      region->height = toInt(v[1]);
    } else if (key == "bounds" && n >= 4) {
      region->x = toInt(v[0]);
      region->y = toInt(v[1]);
      region->width = toInt(v[2]);
      region->height = toInt(v[3]);
    } else if (key == "orig" && n >= 2) {
      region->originalWidth = v[0];
      region->originalHeight = v[1];
      origSeen = true;
    } else if (key == "offset" && n >= 2) {
      region->offsetX = v[0];
      region->offsetY = v[1];
    } else if (key == "offsets" && n >= 4) {
      region->offsetX = v[0];
      region->offsetY = v[1];
      region->originalWidth = v[2];
      region->originalHeight = v[3];
      origSeen = true;
    } else if (key == "rotate") {
      region->rotated = value == "true" || (n >= 1 && toInt(v[0]) % 360 == 90);
    }
  }
  finishRegion();
  return true;
}

}  // namespace eng
