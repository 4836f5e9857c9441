/*
 * Turns the text of a script into a list of checked commands; nothing is run here. parseScript()
 * cuts the text into lines, the Lexer splits a line into tokens, and check() tests the command's
 * name and arguments. The lexer and the checks throw Failure at the first problem, and
 * parseScript() turns it into an error with a line number. toEntryValue() stands apart and
 * converts one token into an argument for a native entry point.
 */
#include "engine/testing/script.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

namespace eng::testing {
namespace {

struct Failure {
  std::string message;
};

// Holds a reference to the text, which must outlive it. It is given one line at a time, so strings
// and arrays cannot run on to the next line.
class Lexer {
 public:
  explicit Lexer(const std::string& s) : s_(s) {}

  std::vector<ScriptToken> all() {
    std::vector<ScriptToken> out;
    while (true) {
      skipBlanks();
      if (atEnd() || s_[i_] == '#') break;
      out.push_back(token(0));
    }
    return out;
  }

 private:
  bool atEnd() const { return i_ >= s_.size(); }
  void skipBlanks() {
    while (!atEnd() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r')) ++i_;
  }

  // The caller has skipped blanks and made sure a character is left, since the first one is read
  // unchecked.
  ScriptToken token(int depth) {
    char c = s_[i_];
    if (c == '"') return string();
    if (c == '[') return array(depth);
    if (c == ']' || c == ',') throw Failure{std::string("unexpected '") + c + "'"};
    size_t start = i_;
    while (!atEnd() && s_[i_] != ' ' && s_[i_] != '\t' && s_[i_] != '\r' && s_[i_] != ',' &&
           s_[i_] != ']' && s_[i_] != '[' && s_[i_] != '"' && s_[i_] != '#')
      ++i_;
    ScriptToken t;
    t.text = s_.substr(start, i_ - start);
    if (t.text.empty()) throw Failure{"unexpected character"};
    char* end = nullptr;
    double v = std::strtod(t.text.c_str(), &end);
    // The whole word must be used up, so 12abc stays a word. The first-character test keeps out
    // the nan and inf that strtod accepts, and isfinite keeps out -inf and 1e999.
    bool numeric = (std::isdigit(static_cast<unsigned char>(t.text[0])) || t.text[0] == '-' ||
                    t.text[0] == '+' || t.text[0] == '.') &&
                   end == t.text.c_str() + t.text.size() && std::isfinite(v);
    if (numeric) {
      t.kind = ScriptToken::Kind::Number;
      t.number = v;
    }
    return t;
  }

  ScriptToken string() {
    ++i_;   // opening quote
    ScriptToken t;
    t.kind = ScriptToken::Kind::String;
    while (true) {
      if (atEnd()) throw Failure{"unterminated string"};
      char c = s_[i_++];
      if (c == '"') break;
      if (c == '\\') {
        if (atEnd()) throw Failure{"unterminated string"};
        char e = s_[i_++];
        // No other escape is known, so a backslash meant as text must be written twice.
        if (e != '"' && e != '\\') throw Failure{std::string("unknown escape \\") + e};
        c = e;
      }
      t.text += c;
    }
    return t;
  }

  ScriptToken array(int depth) {
    // The outermost array has depth 0, so eight levels fit and the ninth fails. The limit also
    // bounds the recursion in toEntryValue().
    if (depth >= 8) throw Failure{"arrays nested too deep"};
    ++i_;   // [
    ScriptToken t;
    t.kind = ScriptToken::Kind::Array;
    skipBlanks();
    // The empty array is taken here because the loop wants a value after the bracket and after
    // each comma: [1,] fails on the closing bracket.
    if (!atEnd() && s_[i_] == ']') {
      ++i_;
      return t;
    }
    while (true) {
      skipBlanks();
      if (atEnd() || s_[i_] == '#') throw Failure{"unterminated array"};
      t.items.push_back(token(depth + 1));
      skipBlanks();
      if (atEnd()) throw Failure{"unterminated array"};
      if (s_[i_] == ',') {
        ++i_;
        continue;
      }
      if (s_[i_] == ']') {
        ++i_;
        return t;
      }
      throw Failure{"expected ',' or ']' in array"};
    }
  }

  const std::string& s_;
  size_t i_ = 0;
};

bool isNumber(const ScriptToken& t) { return t.kind == ScriptToken::Kind::Number; }
// Judges the value, not the spelling: 5.0 and 1e3 pass. The magnitude must stay below 2^32, so
// 4294967295 passes and 4294967296 does not.
bool isInteger(const ScriptToken& t) {
  return isNumber(t) && std::floor(t.number) == t.number && std::fabs(t.number) < 4294967296.0;
}

void need(bool ok, const std::string& message) {
  if (!ok) throw Failure{message};
}

void count(const ScriptCommand& c, size_t lo, size_t hi) {
  size_t n = c.args.size();
  if (n < lo || n > hi) {
    std::string want = lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi);
    throw Failure{c.name + " takes " + want + " arguments, got " + std::to_string(n)};
  }
}

// Covers the arguments from `from` up to but not including `to`, and passes over missing ones, so
// count() has to come first.
void numbers(const ScriptCommand& c, size_t from, size_t to) {
  for (size_t i = from; i < to && i < c.args.size(); ++i)
    need(isNumber(c.args[i]), c.name + ": argument " + std::to_string(i + 1) + " is not a number");
}

void fingerId(const ScriptCommand& c, size_t index) {
  if (c.args.size() > index)
    need(isInteger(c.args[index]) && c.args[index].number >= 0 && c.args[index].number < 1000,
         c.name + ": finger id must be a whole number from 0 to 999");
}

// A branch must settle how many arguments there are before it reads them, because a[] does not
// check its index; count() does this by throwing.
void check(const ScriptCommand& c) {
  const std::string& n = c.name;
  const auto& a = c.args;
  if (n == "wait") {
    count(c, 1, 1);
    need(isNumber(a[0]) && a[0].number >= 0 && a[0].number <= 86400,
         "wait takes seconds from 0 to 86400");
  } else if (n == "frames") {
    count(c, 1, 1);
    // 5184000 frames are 86400 s at 60 a second, the same day that wait allows.
    need(isInteger(a[0]) && a[0].number >= 0 && a[0].number <= 5184000,
         "frames takes a whole number from 0 to 5184000");
  } else if (n == "tap" || n == "down" || n == "move" || n == "up" || n == "cancel") {
    count(c, 2, 3);
    numbers(c, 0, 2);
    fingerId(c, 2);
  } else if (n == "drag") {
    count(c, 5, 6);
    numbers(c, 0, 5);
    need(a[4].number >= 0 && a[4].number <= 3600, "drag takes seconds from 0 to 3600");
    fingerId(c, 5);
  } else if (n == "key") {
    count(c, 1, 1);
    need((a[0].kind == ScriptToken::Kind::Word && a[0].text == "back") || isInteger(a[0]),
         "key takes back or a key code");
  } else if (n == "background" || n == "foreground" || n == "dump") {
    count(c, 0, 0);
  } else if (n == "entry") {
    // Only the presence of a name is checked; whether it is registered and which arguments it
    // wants is not tested here.
    need(!a.empty() && a[0].kind == ScriptToken::Kind::Word, "entry takes a name");
  } else if (n == "seed") {
    count(c, 1, 1);
    need(isInteger(a[0]) && a[0].number >= 0, "seed takes a whole number from 0 to 4294967295");
  } else if (n == "random") {
    need(a.size() >= 2, "random takes a source and at least one value");
    const std::string& src = a[0].text;
    need(a[0].kind == ScriptToken::Kind::Word && (src == "arc4" || src == "rand" || src == "int"),
         "random source must be arc4, rand or int");
    for (size_t i = 1; i < a.size(); ++i) {
      need(isInteger(a[i]), "random values must be whole numbers");
      // isInteger() has already set the top for arc4 at 4294967295. The other sources are signed,
      // so -1 is accepted for them and refused for arc4.
      if (src == "arc4")
        need(a[i].number >= 0, "arc4 values are from 0 to 4294967295");
      else
        need(a[i].number >= -2147483648.0 && a[i].number <= 2147483647.0,
             "random values must fit in 32 bits");
    }
  } else if (n == "shot") {
    count(c, 1, 1);
    need(a[0].kind == ScriptToken::Kind::Word || a[0].kind == ScriptToken::Kind::String,
         "shot takes a file name");
    // The size test must come first, or size() - 4 would wrap round for a shorter name. It also
    // refuses a bare .png with nothing before it.
    need(a[0].text.size() > 4 && a[0].text.substr(a[0].text.size() - 4) == ".png",
         "shot takes a .png file name");
  } else if (n == "expect") {
    need(!a.empty() && a[0].kind == ScriptToken::Kind::Word, "expect takes scene, sound, music or key");
    const std::string& what = a[0].text;
    if (what == "scene") {
      count(c, 2, 2);
      need(a[1].kind == ScriptToken::Kind::Word || a[1].kind == ScriptToken::Kind::String,
           "expect scene takes a class name");
    } else if (what == "sound" || what == "music") {
      count(c, 2, 2);
      need(a[1].kind == ScriptToken::Kind::String, "expect " + what + " takes a quoted file name");
    } else if (what == "key") {
      count(c, 3, 3);
      need(a[1].kind == ScriptToken::Kind::String, "expect key takes a quoted key");
      const auto& v = a[2];
      // Bare words other than true and false are refused, so text to compare has to be quoted.
      need(v.kind == ScriptToken::Kind::String || v.kind == ScriptToken::Kind::Number ||
               (v.kind == ScriptToken::Kind::Word && (v.text == "true" || v.text == "false")),
           "expect key takes true, false, a number or a quoted string");
    } else {
      throw Failure{"expect takes scene, sound, music or key, not " + what};
    }
  } else {
    throw Failure{"unknown command " + n};
  }
}

}  // namespace

ScriptParse parseScript(const std::string& text) {
  ScriptParse out;
  size_t pos = 0;
  int line = 0;
  // The <= lets an empty text, or the piece after a last newline, pass as an empty line, which
  // yields no command.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string src = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    ++line;
    try {
      std::vector<ScriptToken> tokens = Lexer(src).all();
      // Blank and comment lines give no tokens but have been counted, so error lines match the
      // script.
      if (!tokens.empty()) {
        need(tokens[0].kind == ScriptToken::Kind::Word, "a line starts with a command");
        ScriptCommand c;
        c.line = line;
        c.name = tokens[0].text;
        c.args.assign(tokens.begin() + 1, tokens.end());
        c.source = src;
        check(c);
        out.commands.push_back(std::move(c));
      }
    } catch (const Failure& f) {
      out.ok = false;
      out.errorLine = line;
      out.error = f.message;
      // Drops the good commands before the error, so a caller never gets half a script.
      out.commands.clear();
      return out;
    }
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  return out;
}

EntryValue toEntryValue(const ScriptToken& t) {
  switch (t.kind) {
    case ScriptToken::Kind::Number: return EntryValue::ofNumber(t.number);
    case ScriptToken::Kind::String: return EntryValue::ofString(t.text);
    case ScriptToken::Kind::Array: {
      std::vector<EntryValue> items;
      for (const auto& i : t.items) items.push_back(toEntryValue(i));
      return EntryValue::ofArray(std::move(items));
    }
    case ScriptToken::Kind::Word:
      // Only the bare word becomes a boolean: "true" in quotes is a String token and stays text.
      if (t.text == "true" || t.text == "false") return EntryValue::ofBool(t.text == "true");
      return EntryValue::ofString(t.text);
  }
  return {};
}

}  // namespace eng::testing
