/*
 * Turns a property list of physics shapes into named bodies with circle and polygon fixtures.
 * Reader first reads the text into a tree of Value, moving one cursor forward, and parseShapeFile
 * then walks that tree. Broken text or a missing "bodies" dictionary fails the whole parse with a
 * reason in `why`. A bad part inside a body is left out or replaced by a default, in many cases
 * with a note, and the rest is kept.
 */
#include "kit/ShapeFile.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <memory>

namespace {

// --- a small reader for the property-list subset: dict, array, key, string, real, integer,
// true, false. Everything else (comments, the XML declaration, the doctype) is skipped.

struct Value {
  // Tells which of the fields below holds the content; the others keep their defaults.
  enum class Kind { Dict, Array, String, Number, Bool };
  Kind kind = Kind::String;
  std::string text;
  double number = 0;
  bool boolean = false;
  std::vector<std::string> keys;    // a dictionary's keys, in file order
  std::vector<Value> values;        // ... and their values
  std::vector<Value> array;

  // The first of two equal keys wins. On anything but a dictionary `keys` is empty and the result
  // is null, so callers may look up a key without checking the kind. The pointer is good only
  // while the tree stays unchanged.
  const Value* find(const std::string& key) const {
    for (size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == key) return &values[i];
    return nullptr;
  }
};

class Reader {
 public:
  explicit Reader(const std::string& s) : s_(s) {}

  // Reading ends at the closing plist tag; text after it is not looked at.
  bool document(Value& root, std::string& why) {
    skipMisc();
    if (!openTag(tag_) || tag_ != "plist") return fail(why, "no <plist> element");
    if (selfClosed_) return fail(why, "empty <plist>");
    skipMisc();
    if (!value(root, 0)) return fail(why, error_);
    skipMisc();
    if (!closeTag("plist")) return fail(why, "<plist> is not closed");
    return true;
  }

 private:
  // Limits the recursion of value, which goes one call deeper for each nested dict or array. The
  // root is depth 0, so depth 32 is still read and 33 is refused.
  static constexpr int kMaxDepth = 32;

  bool fail(std::string& why, const std::string& text) {
    why = text.empty() ? "not a property list" : text;
    return false;
  }
  bool err(const std::string& text) {
    // The first error is kept, with the cursor's place at that moment.
    if (error_.empty()) error_ = text + " at byte " + std::to_string(pos_);
    return false;
  }

  void skipSpace() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  // compare throws when pos_ is past the end, so every move of the cursor must stop at s_.size()
  // at the latest. Near the end the shorter rest simply compares unequal.
  bool startsWith(const char* t) const { return s_.compare(pos_, std::strlen(t), t) == 0; }

  // Spaces, comments, declarations and doctypes.
  void skipMisc() {
    for (;;) {
      skipSpace();
      // Tested before the plain "<!" case, because a comment may hold a '>' of its own. An
      // unclosed comment moves the cursor to the end, and the next tag read then fails.
      if (startsWith("<!--")) {
        size_t end = s_.find("-->", pos_ + 4);
        pos_ = end == std::string::npos ? s_.size() : end + 3;
      } else if (startsWith("<?") || startsWith("<!")) {
        size_t end = s_.find('>', pos_);
        pos_ = end == std::string::npos ? s_.size() : end + 1;
      } else {
        return;
      }
    }
  }

  // <name attr="..."> or <name/>; attributes are ignored.
  bool openTag(std::string& name) {
    skipMisc();
    // A closing tag is refused without being consumed, so closeTag can still read it.
    if (pos_ >= s_.size() || s_[pos_] != '<' || startsWith("</")) return false;
    size_t end = s_.find('>', pos_);
    if (end == std::string::npos) return false;
    std::string inside = s_.substr(pos_ + 1, end - pos_ - 1);
    pos_ = end + 1;
    // The slash is noted and removed before the name is cut at the first space: array id="a"/
    // gives the name array with selfClosed_ set.
    selfClosed_ = !inside.empty() && inside.back() == '/';
    if (selfClosed_) inside.pop_back();
    size_t cut = 0;
    while (cut < inside.size() && !std::isspace(static_cast<unsigned char>(inside[cut]))) ++cut;
    name = inside.substr(0, cut);
    return !name.empty();
  }

  bool closeTag(const std::string& name) {
    skipMisc();
    const std::string want = "</" + name;
    // On a mismatch the cursor stays in front of the tag. The dict and array loops rely on this:
    // they try the closing tag first and then read the same place as an item.
    if (!startsWith(want.c_str())) return false;
    size_t end = s_.find('>', pos_);
    if (end == std::string::npos) return false;
    pos_ = end + 1;
    return true;
  }

  // Text up to the next '<', with the five standard entities decoded.
  std::string text() {
    size_t end = s_.find('<', pos_);
    if (end == std::string::npos) end = s_.size();
    std::string raw = s_.substr(pos_, end - pos_);
    // Leaves the cursor on the '<', where closeTag expects it.
    pos_ = end;
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '&') {
        out += raw[i];
        continue;
      }
      static const std::pair<const char*, char> kEntities[] = {
          {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
      bool done = false;
      for (const auto& [name, c] : kEntities)
        if (raw.compare(i, std::strlen(name), name) == 0) {
          out += c;
          // Steps to the entity's last character, and the loop's ++i then passes it. Decoded text
          // is not scanned again, so "&amp;lt;" becomes "&lt;". An unknown entity keeps its '&'
          // and is copied as it stands.
          i += std::strlen(name) - 1;
          done = true;
          break;
        }
      if (!done) out += '&';
    }
    return out;
  }

  bool value(Value& v, int depth) {
    if (depth > kMaxDepth) return err("nested too deeply");
    std::string name;
    if (!openTag(name)) return err("a value was expected");
    if (name == "true" || name == "false") {
      v.kind = Value::Kind::Bool;
      v.boolean = name == "true";
      return selfClosed_ || closeTag(name) || err("<" + name + "> is not closed");
    }
    // An empty real or integer holds no number, so it ends in the error branch.
    if (selfClosed_) {   // <string/>, <dict/>, <array/>
      if (name == "dict") v.kind = Value::Kind::Dict;
      else if (name == "array") v.kind = Value::Kind::Array;
      else if (name == "string") v.kind = Value::Kind::String;
      else return err("unknown element <" + name + "/>");
      return true;
    }
    if (name == "string" || name == "real" || name == "integer") {
      std::string t = text();
      if (!closeTag(name)) return err("<" + name + "> is not closed");
      if (name == "string") {
        v.kind = Value::Kind::String;
        v.text = t;
        return true;
      }
      char* end = nullptr;
      v.kind = Value::Kind::Number;
      // strtod takes the leading number and ignores what follows, so "32px" gives 32. Text without
      // a number leaves `end` at its start, and "1e999" overflows to infinity; the next line
      // refuses both.
      v.number = std::strtod(t.c_str(), &end);
      if (end == t.c_str() || !std::isfinite(v.number)) return err("<" + name + "> is not a number");
      return true;
    }
    if (name == "dict") {
      v.kind = Value::Kind::Dict;
      for (;;) {
        skipMisc();
        if (closeTag("dict")) return true;
        std::string key;
        if (!openTag(key) || key != "key") return err("a <key> was expected");
        // A self-closed key counts as an empty name and has neither text nor closing tag to read.
        std::string k = selfClosed_ ? std::string() : text();
        if (!selfClosed_ && !closeTag("key")) return err("<key> is not closed");
        Value child;
        if (!value(child, depth + 1)) return false;
        // Stored only after the value was read in full, so keys and values keep the same length,
        // as find needs.
        v.keys.push_back(std::move(k));
        v.values.push_back(std::move(child));
      }
    }
    if (name == "array") {
      v.kind = Value::Kind::Array;
      for (;;) {
        skipMisc();
        if (closeTag("array")) return true;
        Value child;
        if (!value(child, depth + 1)) return false;
        v.array.push_back(std::move(child));
      }
    }
    return err("unknown element <" + name + ">");
  }

  // A reference, not a copy: the text must outlive the reader.
  const std::string& s_;
  size_t pos_ = 0;
  // Belongs to the tag opened last, so it has to be read before the next openTag.
  bool selfClosed_ = false;
  std::string tag_, error_;
};

// --- from the property list to shapes ---------------------------------------------------------

double number(const Value* v, double fallback) {
  if (!v) return fallback;
  if (v->kind == Value::Kind::Number) return v->number;
  if (v->kind == Value::Kind::Bool) return v->boolean ? 1 : 0;
  if (v->kind == Value::Kind::String) {
    char* end = nullptr;
    double d = std::strtod(v->text.c_str(), &end);
    if (end != v->text.c_str() && std::isfinite(d)) return d;
  }
  return fallback;
}

// "{x, y}" -> point; false when the text is not two finite numbers in braces.
bool point(const std::string& t, eng::Vec2& out) {
  // "{1, 2}" has its brace at 0, comma at 2 and closing brace at 5, which cuts out "1" and " 2";
  // strtod skips the space. `out` is written only on success, so a caller's default survives a bad
  // text.
  size_t open = t.find('{'), comma = t.find(','), close = t.find('}');
  if (open == std::string::npos || comma == std::string::npos || close == std::string::npos ||
      !(open < comma && comma < close))
    return false;
  std::string xs = t.substr(open + 1, comma - open - 1), ys = t.substr(comma + 1, close - comma - 1);
  char* ex = nullptr;
  char* ey = nullptr;
  double x = std::strtod(xs.c_str(), &ex), y = std::strtod(ys.c_str(), &ey);
  if (ex == xs.c_str() || ey == ys.c_str() || !std::isfinite(x) || !std::isfinite(y) ||
      std::fabs(x) > 1e7 || std::fabs(y) > 1e7)
    return false;
  out = {float(x), float(y)};
  return true;
}

// Convex, counter-clockwise or clockwise, with area; 3 to 8 points (the physics library's limit).
bool usablePolygon(const std::vector<eng::Vec2>& p) {
  if (p.size() < 3 || p.size() > 8) return false;
  double area = 0;
  int sign = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    // The indices wrap round, so the last corners are checked against the first ones too.
    const eng::Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    area += double(a.x) * b.y - double(b.x) * a.y;
    // The cross product of two edges in a row; its sign is the turning direction, and a change of
    // sign means a dent. A unit square turns by 1 at each corner, and its `area` sums to 2, halved
    // to 1 at the end.
    double turn = double(b.x - a.x) * (c.y - b.y) - double(b.y - a.y) * (c.x - b.x);
    if (std::fabs(turn) < 1e-9) return false;   // repeated or collinear points
    int s = turn > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return std::fabs(area) / 2 > 1e-3;
}

}  // namespace

bool parseShapeFile(const std::string& text, ShapeFile& out, std::string& why) {
  // Cleared first, so a failed parse leaves no bodies from an earlier file.
  out = {};
  Value root;
  Reader reader(text);
  if (!reader.document(root, why)) return false;
  if (root.kind != Value::Kind::Dict) {
    why = "the property list holds no dictionary";
    return false;
  }
  if (const Value* meta = root.find("metadata")) {
    double ptm = number(meta->find("ptm_ratio"), 32);
    // A ratio outside these bounds is ignored and the default of ShapeFile stays.
    if (ptm > 0.01 && ptm < 10000) out.ptmRatio = float(ptm);
  }
  const Value* bodies = root.find("bodies");
  if (!bodies || bodies->kind != Value::Kind::Dict) {
    why = "no \"bodies\" dictionary";
    return false;
  }
  for (size_t i = 0; i < bodies->keys.size(); ++i) {
    const std::string& name = bodies->keys[i];
    const Value& b = bodies->values[i];
    if (b.kind != Value::Kind::Dict) {
      out.notes.push_back(name + ": not a dictionary");
      continue;
    }
    ShapeBody body;
    // A body without an anchor point keeps the default silently; only an unreadable one is noted.
    if (const Value* a = b.find("anchorpoint"); a && a->kind == Value::Kind::String) {
      eng::Vec2 anchor;
      if (point(a->text, anchor) && std::fabs(anchor.x) <= 1e3f && std::fabs(anchor.y) <= 1e3f)
        body.anchor = anchor;
      else
        out.notes.push_back(name + ": anchor point unreadable");
    }
    const Value* fixtures = b.find("fixtures");
    if (fixtures && fixtures->kind == Value::Kind::Array) {
      for (const Value& f : fixtures->array) {
        if (f.kind != Value::Kind::Dict) continue;
        ShapeFixture fx;
        // The fixture's own defaults serve as fallbacks for missing values.
        fx.density = float(number(f.find("density"), fx.density));
        fx.friction = float(number(f.find("friction"), fx.friction));
        fx.restitution = float(number(f.find("restitution"), fx.restitution));
        fx.isSensor = number(f.find("isSensor"), 0) != 0;
        // Drops the sign and wraps to 16 bits, so 65537 gives 1. The wrap is done on the double,
        // because converting a value too large for int is undefined.
        fx.categoryBits = int(std::fmod(std::fabs(number(f.find("filter_categoryBits"), 1)), 65536));
        fx.maskBits = int(std::fmod(std::fabs(number(f.find("filter_maskBits"), 65535)), 65536));
        // The group keeps its sign and is clamped instead of wrapped: 40000 becomes 32767.
        fx.groupIndex = int(std::fmax(-32768, std::fmin(32767, number(f.find("filter_groupIndex"), 0))));
        const Value* type = f.find("fixture_type");
        const bool circle = type && type->kind == Value::Kind::String && type->text == "CIRCLE";
        if (circle) {
          fx.kind = ShapeFixture::Kind::Circle;
          const Value* c = f.find("circle");
          // A missing radius reads as 0, which the check below turns down.
          fx.radius = float(number(c ? c->find("radius") : nullptr, 0));
          const Value* pos = c ? c->find("position") : nullptr;
          // The result is not needed: an unreadable position leaves the centre at its default.
          if (pos && pos->kind == Value::Kind::String) point(pos->text, fx.centre);
          if (!(fx.radius > 0 && fx.radius < 1e7f)) {
            out.notes.push_back(name + ": a circle without a usable radius");
            continue;
          }
          body.fixtures.push_back(fx);
          continue;
        }
        const Value* polygons = f.find("polygons");
        if (!polygons || polygons->kind != Value::Kind::Array) continue;
        for (const Value& poly : polygons->array) {
          std::vector<eng::Vec2> points;
          bool ok = poly.kind == Value::Kind::Array;
          // Stops at the first bad point. That point is still pushed, but the whole list is then
          // dropped.
          for (size_t j = 0; ok && j < poly.array.size(); ++j) {
            eng::Vec2 p;
            ok = poly.array[j].kind == Value::Kind::String && point(poly.array[j].text, p);
            points.push_back(p);
          }
          if (ok && usablePolygon(points))
            fx.polygons.push_back(std::move(points));
          else
            out.notes.push_back(name + ": a polygon left out (3 to 8 convex points with area)");
        }
        // A fixture left with no polygon is dropped, while its body is still stored.
        if (!fx.polygons.empty()) body.fixtures.push_back(std::move(fx));
      }
    }
    // When a body name occurs twice, the later body replaces the earlier one.
    out.bodies[name] = std::move(body);
  }
  return true;
}
