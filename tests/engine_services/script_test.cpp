// The script language: what parses, and the line and reason of what does not.
#include <gtest/gtest.h>

#include "engine/testing/script.h"

using eng::testing::parseScript;
using eng::testing::ScriptToken;

// One text holds every command form, and the checks below pick out the cases where the parser
// could lose or alter something: line numbers, quotes, arrays, escapes and line ends.
TEST(Script, ParsesEveryCommandWithCommentsStringsAndArrays) {
  auto p = parseScript(
      "# the title road\n"
      "\n"
      "wait 1.5   # the splash\n"
      "frames 3\n"
      "tap 512 384\n"
      "down 10 20 1\n"
      "move 11 21 1\n"
      "up 11 21 1\n"
      "cancel 0 0\n"
      "drag 100 100 300 100 0.5 2\n"
      "key back\n"
      "key 4\n"
      "background\n"
      "foreground\n"
      "entry getMoreAppImgPath [\"a.png\", \"b #c.png\"] []\n"
      "entry FullAdClosedCallback true\n"
      "seed 5489\n"
      "random arc4 0 4294967295\n"
      "random int -3 4\n"
      "shot \"title screen.png\"\n"
      "dump\n"
      "expect scene MainScreen\n"
      "expect sound \"TIME TO WASH THEM WITH WATER  .mp3\"\n"
      "expect music \"say \\\"hi\\\" \\\\.mp3\"\n"
      "expect key \"SpineIndex\" 1\n"
      "expect key \"AdScaleRatio\" 1.0\n"
      "expect key \"isObbLoaded\" false\n"
      "expect key \"1000\" \"Girl.atlas\"\r\n");
  ASSERT_TRUE(p.ok) << p.errorLine << ": " << p.error;
  ASSERT_EQ(p.commands.size(), 26u);
  EXPECT_EQ(p.commands[0].name, "wait");
  EXPECT_EQ(p.commands[0].line, 3);
  EXPECT_EQ(p.commands[0].args[0].number, 1.5);
  const auto& entry = p.commands[12];
  // The entry's name is the first argument, followed by the two arrays; the empty [] counts as an
  // argument too.
  ASSERT_EQ(entry.args.size(), 3u);
  EXPECT_EQ(entry.args[1].kind, ScriptToken::Kind::Array);
  ASSERT_EQ(entry.args[1].items.size(), 2u);
  EXPECT_EQ(entry.args[1].items[1].text, "b #c.png");   // a # inside quotes is text
  EXPECT_TRUE(entry.args[2].items.empty());
  // Index 1 because the name comes first. The bare word true becomes a Bool value, not a string.
  EXPECT_EQ(eng::testing::toEntryValue(p.commands[13].args[1]).kind, eng::EntryValue::Kind::Bool);
  // Both spaces before .mp3 survive, since quoted text is kept exactly.
  EXPECT_EQ(p.commands[20].args[1].text, "TIME TO WASH THEM WITH WATER  .mp3");
  // After C++ has read its own escapes, the script still holds \" and \\, which the parser turns
  // into a quote and a single backslash.
  EXPECT_EQ(p.commands[21].args[1].text, "say \"hi\" \\.mp3");
  // This line ends in \r\n, and the carriage return must not end up in the value.
  EXPECT_EQ(p.commands[25].args[2].text, "Girl.atlas");
}

TEST(Script, ErrorsNameTheLineAndTheReason) {
  // The reason is a fragment looked for inside the message, so the wording around it may change
  // without breaking a case.
  struct Case { const char* text; int line; const char* reason; };
  const Case cases[] = {
      {"wait 1\nwiat 2\n", 2, "unknown command wiat"},
      {"tap 1\n", 1, "tap takes 2 to 3 arguments, got 1"},
      {"tap x 2\n", 1, "not a number"},
      {"tap 1 2 -1\n", 1, "finger id"},
      {"wait -1\n", 1, "wait takes seconds"},
      {"frames 1.5\n", 1, "whole number"},
      {"drag 0 0 1 1\n", 1, "drag takes 5 to 6 arguments"},
      {"key front\n", 1, "key takes back or a key code"},
      {"dump now\n", 1, "dump takes 0 arguments"},
      {"entry\n", 1, "entry takes a name"},
      {"entry \"quoted\"\n", 1, "entry takes a name"},
      {"entry x [1, 2\n", 1, "unterminated array"},
      {"entry x [1 2]\n", 1, "expected ',' or ']'"},
      {"entry x ]\n", 1, "unexpected ']'"},
      {"seed -4\n", 1, "seed takes a whole number"},
      {"random arc4\n", 1, "at least one value"},
      {"random dice 4\n", 1, "arc4, rand or int"},
      {"random arc4 -1\n", 1, "arc4 values"},
      {"shot picture.jpg\n", 1, ".png"},
      {"expect\n", 1, "expect takes scene"},
      {"expect colour red\n", 1, "not colour"},
      {"expect sound Other.mp3\n", 1, "quoted file name"},
      {"expect key SpineIndex 1\n", 1, "quoted key"},
      {"expect key \"k\" maybe\n", 1, "true, false"},
      {"expect music \"open\n", 1, "unterminated string"},
      {"expect music \"bad \\n escape\"\n", 1, "unknown escape"},
      {"\n\n  42 wait\n", 3, "starts with a command"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto p = parseScript(c.text);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.errorLine, c.line);
    EXPECT_NE(p.error.find(c.reason), std::string::npos) << p.error;
    // The first case has a valid wait before its typo, and even that command is dropped.
    EXPECT_TRUE(p.commands.empty());   // nothing half-runs
  }
}

TEST(Script, AnEmptyScriptIsFine) {
  // Covers no text at all, a lone line end, a comment without a closing line end, and a line of
  // mere spaces and tabs. All of them parse to zero commands and no error.
  for (const char* text : {"", "\n", "# only a comment", "   \t  \n# x\n"}) {
    auto p = parseScript(text);
    EXPECT_TRUE(p.ok) << text;
    EXPECT_TRUE(p.commands.empty());
  }
}
