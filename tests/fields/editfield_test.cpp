#include "fields/editfield.h"

#include <gtest/gtest.h>

#include "fields/fieldstate.h"
#include "screen/input.h"
#include "support/field_fixture.h"

namespace cdfkit {
namespace {

TEST(Maskcodes, TildesMakeLiteralsAndTakeNoPosition) {
  bstr mask = "##~/##";
  IntArray codes;
  maskcodes(mask, codes);
  EXPECT_EQ(mask, "##/##");
  ASSERT_EQ(codes.ubound(), 5);
  const i16 want[] = {1, 1, 0, 1, 1};
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(codes(k), want[k - 1]) << k;
  // Every placeholder in order, an escaped one, a plain literal, an escaped
  // tilde and a tilde at the end that escapes nothing.
  mask = "#DULBA;CG ~#x~~~";
  maskcodes(mask, codes);
  EXPECT_EQ(mask, "#DULBA;CG #x~");
  const i16 all[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0, 0};
  ASSERT_EQ(codes.ubound(), 13);
  for (int k = 1; k <= 13; ++k) EXPECT_EQ(codes(k), all[k - 1]) << k;
}

TEST(Acceptchar, ClassesAndConversions) {
  StrArray classes;
  charclasses(classes, ",");
  struct Case {
    char mask, typed;
    i16 result;
    char stored;
  } cases[] = {
      {'#', '7', 2, '7'},   {'#', 'a', 0, 'a'},       {'D', ',', 2, ','}, {'D', '.', 0, '.'},
      {'U', 'q', 2, 'Q'},   {'U', '5', 0, '5'},       {'L', 'Q', 2, 'q'}, {'B', 'q', 2, 'q'},
      {'A', '5', 2, '5'},   {'A', '!', 0, '!'},       {';', '!', 2, '!'}, {';', 'a', 0, 'a'},
      {'C', '*', 2, '*'},   {'C', 'x', 0, 'x'},       {'G', 'y', 2, 'Y'}, {'G', 'x', 0, 'X'},
      {' ', '\x07', -1, 7}, {'U', '\x82', 2, '\x82'},
  };
  for (const auto& c : cases) {
    bstr mask(1, c.mask), ch(1, c.typed);
    IntArray codes;
    maskcodes(mask, codes);
    i16 cursor = 1;
    EXPECT_EQ(acceptchar(ch, cursor, 0, codes, mask, classes), c.result) << c.mask << c.typed;
    EXPECT_EQ(ch, bstr(1, c.stored)) << c.mask << c.typed;
  }
  // The next separator is recognised; the cursor jumps to it only when the
  // text already holds it; beyond the mask everything goes.
  bstr mask = "##~/##", ch = "/";
  IntArray codes;
  maskcodes(mask, codes);
  i16 cursor = 1;
  EXPECT_EQ(acceptchar(ch, cursor, 0, codes, mask, classes), 1);
  EXPECT_EQ(cursor, 1);
  EXPECT_EQ(acceptchar(ch, cursor, 3, codes, mask, classes), 1);
  EXPECT_EQ(cursor, 3);
  cursor = 6;
  EXPECT_EQ(acceptchar(ch = "x", cursor, 3, codes, mask, classes), -1);
}

TEST(Alignliterals, SegmentsAreRightAlignedAtTheirSeparators) {
  bstr mask = "##~/##~/####";
  IntArray codes;
  maskcodes(mask, codes);
  bstr text = "1/5/1993";
  i16 cursor = 3, reached = 0;
  EXPECT_EQ(alignliterals(text, codes, mask, cursor, reached), TRUE);
  EXPECT_EQ(text, " 1/ 5/1993");
  EXPECT_EQ(cursor, 5);  // still on the "5"
  EXPECT_EQ(reached, 6);
  text = "12";
  EXPECT_EQ(alignliterals(text, codes, mask, cursor, reached), FALSE);
  EXPECT_EQ(reached, 0);
}

using EditField = FieldTest;

TEST_F(EditField, TypingUnderMasks) {
  struct Case {
    const char* mask;
    const char* text;
    i16 mode;
    int wide;
    const char* keys;
    const char* want;
  } cases[] = {
      // The separator is written when the cursor reaches it; typed, it
      // right-aligns what stands in front of it.
      {"##~/##", "", 0, 5, "1234{Enter}", "12/34"},
      {"##~/##", "", 0, 5, "1/34{Enter}", " 1/34"},
      {"##~/##", "", 0, 5, "12/34{Enter}", "12/34"},
      // A mask that begins with a separator: the cursor starts behind it.
      {"(###)~ ###", "", 0, 9, "555123{Enter}", "(555) 123"},
      {"(###)~ ###", "(555) 123", 0, 9, "9{Enter}", "(955) 123"},
      {"UUUU", "", 0, 4, "ab1c{Enter}", "ABC"},
      {"LLLL", "", 0, 4, "ABc{Enter}", "abc"},
      {"G", "", 0, 1, "xy{Enter}", "Y"},
      // Numeric fields holding zero start empty.
      {"###", "0", 0, 3, "5{Enter}", "5"},
      {"", "abc", 0, 10, "{Home}x{End}y{Enter}", "xabcy"},
      // Overstrike replaces; Insert switches back (no literals here).
      {"", "abc", kFieldOverstrike, 10, "x{Ins}y{Enter}", "xybc"},
      // The first accepted character clears the field; in a masked field the
      // separators stay.
      {"", "hello", kFieldClear, 10, "x{Enter}", "x"},
      {"##~/##", "12/34", kFieldClear, 5, "5{Enter}", "5_/__"},
      {"", "hello", kFieldClear, 10, "{Left}{Bs}x{Enter}", "x"},  // only a character clears
      {"##~/##", "12/34", kFieldClear, 5, "/5{Enter}", "5_/__"},
      // Backspace and Delete keep separators in their places.
      {"##~/##", "12/34", 0, 5, "{Home}{Del}{Enter}", " 2/34"},
      {"##~/##", "12/34", 0, 5, "{Home}{Right}{Right}{Bs}{Enter}", "1 /34"},
      {"##~/##", "12/34", 0, 5, "{End}{Bs}{Enter}", "12/3"},
      {"", "abcdef", 0, 10, "{Home}{Del}{End}{Bs}{Enter}", "bcde"},
      // Word moves.
      {"", "one two three", 0, 20, "{Home}{CRight}X{End}{CLeft}Y{Enter}", "one Xtwo Ythree"},
      // Right at the end appends a blank.
      {"", "ab", 0, 10, "{Right}c{Enter}", "ab c"},
      // Without scrolling the field holds what fits.
      {"", "", 0, 4, "abcdef{Enter}", "abc"},
      // and a full one keeps what it holds.
      {"", "abcd", 0, 4, "x{Enter}", "abcd"},
      {"", "abc", 0, 4, "{Home}x{Enter}", "abc"},
      {"", "", kFieldScroll, 4, "abcdef{Enter}", "abcdef"},
  };
  for (const auto& c : cases) {
    bstr text = c.text;
    EXPECT_EQ(edit(text, c.mask, c.mode, c.wide, c.keys), 13) << c.mask << " " << c.keys;
    EXPECT_EQ(visible(text), c.want) << c.mask << " " << c.keys;
  }
}

TEST_F(EditField, LiteralsForceOverstrikeAndTheCursorSkipsThem) {
  bstr text = "12/34";
  i16 mode = 0;
  keys("{Home}{Right}{Right}{Enter}");
  field = rec(5, 10, 5, 1);
  EXPECT_EQ(editfield(field, text, "##~/##", "\r", mode, 7), 13);
  EXPECT_TRUE(mode & kFieldOverstrike);
  EXPECT_EQ(fieldstate().fieldcursor, 4);  // over the slash
  // Keep-cursor starts there again.
  mode |= kFieldKeepCursor;
  keys("9{Enter}");
  editfield(field, text, "##~/##", "\r", mode, 7);
  EXPECT_EQ(text, "12/94");
}

TEST_F(EditField, PasswordShowsAsterisksAndIgnoresCursorKeys) {
  bstr text = "secret";
  field = rec(5, 10, 6, 1);
  i16 mode = kFieldPassword | kFieldDisplay;
  editfield(field, text, "", "\r", mode, 7);
  EXPECT_EQ(cells(field), "******\n");
  EXPECT_EQ(edit(text, "", kFieldPassword, 6, "{Home}{Left}{Bs}{Bs}x{Enter}"), 13);
  // Home and Left did nothing: the first Backspace, on the last cell of the
  // full field, took that letter, the second the one before.
  EXPECT_EQ(text, "secrx");
  EXPECT_EQ(cells(field), "***** \n");
  bstr punct = "ab";
  EXPECT_EQ(edit(punct, "", kFieldPassword, 6, "!c{Enter}"), 13);
  EXPECT_EQ(punct, "abc");  // letters and digits only
}

TEST_F(EditField, NumericFieldsAlignAtTheDecimalPoint) {
  struct Case {
    const char* text;
    i16 mode;
    const char* keys;
    const char* want;
    const char* shown;
  } cases[] = {
      {"", 0, "12.5{Enter}", "  12.5", "  12.5 "},
      {"3.25", 0, "{Enter}", "   3.25", "   3.25"},
      {"1234.5", 0, "{Home}{Del}{Enter}", " 234.5", " 234.5 "},
      {"12.75", 0, ".{Enter}", "  12.", "  12.  "},  // the point typed over itself
      {"", 0, "7{Enter}", "7", "7      "},
      {"12", kFieldDisplay, "", "  12.00", "  12.00"},
      {"0", kFieldDisplay, "", "", "       "},
  };
  for (const auto& c : cases) {
    bstr text = c.text;
    const i16 want = (c.mode & kFieldDisplay) ? 0 : 13;
    EXPECT_EQ(edit(text, "####.##", static_cast<i16>(kFieldNumeric | c.mode), 7, c.keys), want) << c.text;
    EXPECT_EQ(text, c.want) << c.text << " " << c.keys;
    EXPECT_EQ(cells(field), std::string(c.shown) + "\n") << c.text << " " << c.keys;
  }
}

TEST_F(EditField, CalculatorTurnsTheFieldIntoAnExpression) {
  const i16 calc = kFieldCalc | kFieldNumeric;
  bstr text = "12";
  EXPECT_EQ(edit(text, "####.##", calc, 7, "+3*2{Enter}"), 13);
  EXPECT_EQ(text, "18");
  EXPECT_TRUE(lastmode & kFieldScroll);
  EXPECT_EQ(fieldstate().calcerror, FALSE);

  text = "12";
  EXPECT_EQ(edit(text, "####.##", calc, 7, "*(2{Enter}"), -1);
  EXPECT_EQ(text, "12*(2\rUnmatched Braces");
  EXPECT_EQ(fieldstate().calcerror, TRUE);

  text = "5";
  EXPECT_EQ(edit(text, "####.##", calc, 7, "/0{Enter}"), -1);
  EXPECT_EQ(text, "5/0\rDivision by Zero");
  // Escape leaves the expression unevaluated.
  text = "5";
  EXPECT_EQ(edit(text, "####.##", calc, 7, "+1{Esc}"), 27);
  EXPECT_EQ(text, "5+1");
  EXPECT_EQ(fieldstate().calcerror, FALSE);
  // Without the calculator a "+" is only refused, with a beep when asked.
  text = "5";
  EXPECT_EQ(edit(text, "####.##", kFieldNumeric | kFieldBeep, 7, "+{Enter}"), 13);
  EXPECT_EQ(text, "5");
  EXPECT_EQ(host().tones().size(), 1u);
}

TEST_F(EditField, ExitKeysAndHotKeys) {
  bstr text = "x";
  EXPECT_EQ(edit(text, "", 0, 5, "{Tab}"), 9);
  // Shift+Tab comes as scan code 15.
  host().key(0, kScanShiftTab);
  i16 mode = 0;
  EXPECT_EQ(editfield(field, text, "", bstr(1, 15), mode, 7), 15);
  // Ctrl+N listed as an application hot key ends the edit with 3.
  auto& s = screenstate();
  s.hotkeys.redim(0, 1);
  s.hotkeys(1) = 162;
  host().key(14, 0, platform::kCtrl);
  EXPECT_EQ(editfield(field, text, "", "\r", mode, 7), 3);
  // Keys not listed are edits, not exits.
  EXPECT_EQ(edit(text = "", "", 0, 5, "q{Enter}"), 13);
  EXPECT_EQ(text, "q");
}

TEST_F(EditField, ClicksOutsideTheFieldEndTheEdit) {
  ASSERT_GT(mousereset(), 0);
  auto& s = screenstate();
  s.mouseinuse = TRUE;
  s.mouseareas.redim(0, 2);
  s.mouseareas(0) = rec(3, 5, 60, 10);  // the dialog
  s.mouseareas(1) = rec(5, 10, 8, 1);   // this field
  s.mouseareas(2) = rec(7, 10, 8, 1);   // another item
  host().click(5, 12);                  // inside: ignored, and the kept click taken
  host().click(4, 40);                  // the dialog's background: ignored
  host().text("ab");
  host().click(7, 12);
  bstr text;
  field = rec(5, 10, 8, 1);
  i16 mode = 0;
  EXPECT_EQ(editfield(field, text, "", "\r", mode, 7), 1);
  EXPECT_EQ(text, "ab");
  // The click on the other item stays for the dialog engine.
  EXPECT_EQ(s.pendingevent.flag, TRUE);
  EXPECT_EQ(s.hitarea, 2);
}

TEST_F(EditField, MeasureAndDisplayModes) {
  fillpattern();
  const auto before = video();
  bstr text = "abc";
  WindowRec w = rec(5, 10, 0, 3);
  i16 mode = kFieldMeasure;
  EXPECT_EQ(editfield(w, text, "", "\r", mode, 7), 0);
  EXPECT_EQ(w.high, 1);
  EXPECT_EQ(w.wide, 1);
  EXPECT_EQ(video(), before);
  w = rec(5, 10, 6, 1);
  mode = kFieldDisplay | kFieldPassword;
  EXPECT_EQ(editfield(w, text, "", "\r", mode, 7), 0);
  EXPECT_EQ(cells(w), "***   \n");
  EXPECT_TRUE(host().script_done());
}

TEST_F(EditField, ScrollingFollowsTheCursor) {
  bstr text;
  EXPECT_EQ(edit(text, "", kFieldScroll, 4, "abcdef{Enter}"), 13);
  EXPECT_EQ(cells(field), "def \n");
  EXPECT_EQ(edit(text, "", kFieldScroll, 4, "{Home}{Enter}"), 13);
  EXPECT_EQ(cells(field), "abcd\n");
}

TEST_F(EditField, TakesTheCodePagesLetters) {
  // é ü ñ typed (0x82 0x81 0xA4) are taken where letters are: in a plain
  // field, an upper-case or letter-or-digit position; a digit position and a
  // punctuation one refuse them.
  struct Case {
    const char* mask;
    const char* keys;
    const char* want;
  } cases[] = {
      {"",
       "Gr\x81\xE1"
       "e{Enter}",
       "Gr\x81\xE1"
       "e"},
      {"", "\x82\xA4\xFE{Enter}", "\x82\xA4\xFE"},
      {"UUU", "\x82x{Enter}", "\x82X"},
      {"AAA", "1\xA4{Enter}", "1\xA4"},
      {"###",
       "1\x82"
       "2{Enter}",
       "12"},
      {";;", "!\x81{Enter}", "!"},
  };
  for (const auto& c : cases) {
    bstr text;
    EXPECT_EQ(edit(text, c.mask, 0, 6, c.keys), 13) << c.keys;
    EXPECT_EQ(visible(text), c.want) << c.keys;
  }
}

TEST_F(EditField, PasswordOfEveryCharacterTakesPunctuationAndStillShowsStars) {
  const i16 every = kFieldPassword | kFieldEveryChar;
  bstr text;
  EXPECT_EQ(edit(text, "", every, 10, "p@s!-#1 {Enter}"), 13);
  EXPECT_EQ(text, "p@s!-#1 ");
  EXPECT_EQ(cells(field), "********  \n");
  // A mask of its own still holds.
  bstr digits;
  EXPECT_EQ(edit(digits, "####", every, 6, "1a2!{Enter}"), 13);
  EXPECT_EQ(digits, "12");
}

}  // namespace
}  // namespace cdfkit
