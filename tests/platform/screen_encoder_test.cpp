#include "platform/screen_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/cp437.h"

namespace cdfkit::platform {
namespace {

// A small terminal that understands what the encoder sends (cursor moves,
// SGR colours, erase, UTF-8 text; autowrap off), to check that what it shows
// is the screen.
struct MiniTerm {
  // Colours: SGR numbers 30-37 etc., or kRgb | 0xRRGGBB, or kIndexed | n.
  static constexpr int kRgb = 1 << 24, kIndexed = 1 << 25;
  struct Cell {
    char32_t ch = ' ';
    int fg = 39, bg = 49;
    bool blink = false;
    bool line_drawing = false;  // drawn from the line-drawing set
    bool bold = false;
  };
  int rows, cols, r = 0, c = 0, fg = 39, bg = 49;
  bool blink = false, cursor = true, bold = false;
  bool g0_lines = false, g1_lines = false, shifted = false;  // ESC ( 0, ESC ) 0, SO
  std::vector<Cell> grid;
  std::string junk;  // sequences it did not understand

  MiniTerm(int rows_, int cols_)
      : rows(rows_), cols(cols_), grid(static_cast<std::size_t>(rows_ * cols_)), bottom_margin(rows_ - 1) {}
  Cell& at(int row, int col) { return grid[static_cast<std::size_t>(row * cols + col)]; }
  // The scroll region (rows, 0-based); scrolled-in rows take the
  // background in force, as xterm's do.
  int top_margin = 0, bottom_margin;
  bool region() const { return top_margin > 0 || bottom_margin < rows - 1; }
  void scroll(int up) {
    ++scrolls;
    for (int k = 0; k <= bottom_margin - top_margin; ++k) {
      const int row = up > 0 ? top_margin + k : bottom_margin - k, from = row + up;
      for (int col = 0; col < cols; ++col)
        at(row, col) = from >= top_margin && from <= bottom_margin ? at(from, col) : Cell{' ', 39, bg};
    }
  }
  int scrolls = 0;

  void feed(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
      auto b = static_cast<unsigned char>(s[i]);
      if (b == 0x1b && i + 1 < s.size() && s[i + 1] == 'M') {  // reverse index
        if (r == top_margin && region())
          scroll(-1);
        else if (r == 0)
          junk += "scroll";
        else
          --r;
        i += 2;
        continue;
      }
      if (b == 0x1b && i + 2 < s.size() && (s[i + 1] == '(' || s[i + 1] == ')')) {  // character sets
        (s[i + 1] == '(' ? g0_lines : g1_lines) = s[i + 2] == '0';
        i += 3;
        continue;
      }
      if (b == 0x0e || b == 0x0f) {  // SO, SI
        shifted = b == 0x0e, ++i;
        continue;
      }
      if (b == 0x1b && i + 1 < s.size() && s[i + 1] == '[') {
        std::size_t j = i + 2;
        std::string params;
        while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == ';' ||
                                s[j] == '?' || s[j] == ' ' || s[j] == '>' || s[j] == '<' || s[j] == '$'))
          params += s[j++];
        char f = s[j];
        i = j + 1;
        std::vector<int> p;
        std::string cur;
        for (char ch : params + ";") {
          if (ch == ';')
            p.push_back(cur.empty() ? -1 : std::stoi(cur)), cur.clear();
          else if (std::isdigit(static_cast<unsigned char>(ch)))
            cur += ch;
        }
        auto arg = [&](std::size_t k, int d) { return k < p.size() && p[k] > 0 ? p[k] : d; };
        if (params.find_first_of("?> <$") != std::string::npos) {
          if (params == "?25" && f == 'h') cursor = true;
          if (params == "?25" && f == 'l') cursor = false;
          continue;
        }
        switch (f) {
          case 'r':  // scroll region; homes the cursor
            top_margin = arg(0, 1) - 1, bottom_margin = arg(1, rows) - 1, r = c = 0;
            break;
          case 'H':
            r = arg(0, 1) - 1, c = arg(1, 1) - 1;
            break;
          case 'A':
            r = std::max(0, r - arg(0, 1));
            break;
          case 'B':
            r = std::min(rows - 1, r + arg(0, 1));
            break;
          case 'C':
            c = std::min(cols - 1, c + arg(0, 1));
            break;
          case 'D':
            c = std::max(0, c - arg(0, 1));
            break;
          case 'G':
            c = arg(0, 1) - 1;
            break;
          case 'X':
            for (int k = 0; k < arg(0, 1) && c + k < cols; ++k) at(r, c + k) = Cell{' ', fg, bg, blink};
            break;
          case 'J':
            for (auto& cell : grid) cell = Cell{};
            break;
          case 'm':
            for (std::size_t k = 0; k < p.size(); ++k) {
              int v = p[k];
              if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
                (v == 38 ? fg : bg) = kIndexed | p[k + 2], k += 2;
              } else if ((v == 38 || v == 48) && k + 4 < p.size() && p[k + 1] == 2) {
                (v == 38 ? fg : bg) =
                    kRgb | std::max(0, p[k + 2]) << 16 | std::max(0, p[k + 3]) << 8 | std::max(0, p[k + 4]);
                k += 4;
              } else if (v <= 0)
                fg = 39, bg = 49, blink = false, bold = false;
              else if (v == 1)
                bold = true;
              else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97))
                fg = v;
              else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107))
                bg = v;
              else if (v == 5)
                blink = true;
              else if (v == 25)
                blink = false;
            }
            break;
          default:
            junk += f;
        }
        continue;
      }
      if (b == '\r')
        c = 0, ++i;
      else if (b == '\n') {
        if (r == bottom_margin && region())
          scroll(1);
        else
          r = std::min(rows - 1, r + 1);
        ++i;
      } else if (b == '\b')
        c = std::max(0, c - 1), ++i;
      else if (b < 0x20 || b == 0x7f)
        junk += "ctl", ++i;
      else {
        char32_t cp = cp437::decode_utf8(s, i);
        at(r, c) = Cell{cp, fg, bg, blink, shifted ? g1_lines : g0_lines, bold};
        if (c < cols - 1) ++c;
      }
    }
  }
};

constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Screen {
  std::vector<std::uint8_t> mem = std::vector<std::uint8_t>(80 * 25 * 2);
  Screen() {
    for (std::size_t i = 0; i < mem.size(); i += 2) mem[i] = ' ', mem[i + 1] = 7;
  }
  void put(int row, int col, std::uint8_t ch, std::uint8_t attr) {
    mem[static_cast<std::size_t>(((row - 1) * 80 + col - 1) * 2)] = ch;
    mem[static_cast<std::size_t>(((row - 1) * 80 + col - 1) * 2 + 1)] = attr;
  }
};

// The terminal shows the screen, every cell in its glyph and colours.
void expect_shows(MiniTerm& t, const Screen& s, int top = 0, int left = 0) {
  EXPECT_EQ(t.junk, "");
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) {
      std::uint8_t ch = s.mem[static_cast<std::size_t>((r * 80 + c) * 2)];
      std::uint8_t a = s.mem[static_cast<std::size_t>((r * 80 + c) * 2 + 1)];
      auto& cell = t.at(top + r, left + c);
      ASSERT_EQ(cell.ch, ch == 0 ? U' ' : cp437::to_unicode(ch)) << r << "," << c;
      int fg = a & 15;
      ASSERT_EQ(cell.fg, fg < 8 ? 30 + kPcToAnsi[fg] : 90 + kPcToAnsi[fg - 8]) << r << "," << c;
      ASSERT_EQ(cell.bg, 40 + kPcToAnsi[a >> 4 & 7]) << r << "," << c;
      ASSERT_EQ(cell.blink, (a & 0x80) != 0) << r << "," << c;
      ASSERT_FALSE(cell.bold) << r << "," << c;
    }
}

std::size_t count(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

TEST(ScreenEncoder, EveryCodeIsDrawnAsItsGlyphInItsColours) {
  Screen s;
  for (int i = 0; i < 256; ++i)
    s.put(1 + i / 64, 1 + i % 64, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i));
  ScreenEncoder enc;
  enc.set_geometry(0, 0, 25, 80);
  std::string out;
  enc.encode(s.mem.data(), 25, 80, CursorView{}, EncoderOptions{}, out);
  MiniTerm t(25, 80);
  t.feed(out);
  expect_shows(t, s);
  // No byte of the content reaches the terminal as a control character: the
  // only control bytes are ESC of our sequences and the cursor moves.
  for (char ch : out) {
    auto b = static_cast<unsigned char>(ch);
    if (b < 0x20 || b == 0x7f) {
      EXPECT_TRUE(b == 0x1b || b == '\r' || b == '\n' || b == '\b') << int(b);
    }
  }
}

TEST(ScreenEncoder, OnlyChangedCellsAreSent) {
  Screen s;
  ScreenEncoder enc;
  enc.set_geometry(0, 0, 25, 80);
  std::string out;
  enc.encode(s.mem.data(), 25, 80, CursorView{}, EncoderOptions{}, out);
  out.clear();
  enc.encode(s.mem.data(), 25, 80, CursorView{}, EncoderOptions{}, out);
  EXPECT_EQ(out, "");  // nothing changed, nothing written

  s.put(10, 40, 'x', 7);
  enc.encode(s.mem.data(), 25, 80, CursorView{}, EncoderOptions{}, out);
  EXPECT_EQ(out, "\x1b[10;40Hx");  // one cell: a move and the glyph, the colour is in force

  out.clear();
  s.put(10, 41, 'y', 0x1F);
  s.put(10, 42, 'z', 0x1F);
  enc.encode(s.mem.data(), 25, 80, CursorView{}, EncoderOptions{}, out);
  EXPECT_EQ(out, "\x1b[97;44myz");  // adjacent: no move; one SGR for both, only what differs

  out.clear();
  s.put(10, 43, 'a', 0x1F);  // then two unchanged cells in another colour, then a change
  s.put(10, 46, 'b', 0x1F);
  s.put(10, 48, 'w', 0x1F);
  enc.encode(s.mem.data(), 25, 80, CursorView{}, EncoderOptions{}, out);
  EXPECT_EQ(out, "a\x1b[2Cb\x1b[Cw");

  out.clear();
  s.put(10, 47, 'c', 0x1F);
  s.put(10, 49, 'd', 0x1F);  // one cell of the colour in force between: sent again, no move
  enc.encode(s.mem.data(), 25, 80, CursorView{}, EncoderOptions{}, out);
  EXPECT_EQ(out, "\b\bcwd");

  out.clear();
  s.put(11, 49, 'e', 0x1F);  // straight below: a line feed
  enc.encode(s.mem.data(), 25, 80, CursorView{}, EncoderOptions{}, out);
  EXPECT_EQ(out, "\n\be");

  out.clear();
  s.put(10, 49, 'f', 0x1F);  // straight above: a reverse index
  enc.encode(s.mem.data(), 25, 80, CursorView{}, EncoderOptions{}, out);
  EXPECT_EQ(out, "\x1bM\bf");

  // A terminal without reverse index (terminfo has no ri) is moved up with
  // the cursor-up control instead.
  EncoderOptions no_ri;
  no_ri.reverse_index = false;
  out.clear();
  s.put(11, 49, 'g', 0x1F);
  enc.encode(s.mem.data(), 25, 80, CursorView{}, no_ri, out);
  out.clear();
  s.put(10, 49, 'h', 0x1F);
  enc.encode(s.mem.data(), 25, 80, CursorView{}, no_ri, out);
  EXPECT_EQ(out, "\x1b[A\bh");
}

TEST(ScreenEncoder, RandomChangesKeepTheTerminalEqualToTheScreen) {
  std::mt19937 rng(7);
  for (int variant = 0; variant < 6; ++variant) {
    int centred = variant % 2;
    EncoderOptions o;
    o.order = static_cast<EncoderOptions::Order>(variant / 2);
    Screen s;
    ScreenEncoder enc;
    int top = centred ? 3 : 0, left = centred ? 7 : 0;
    enc.set_geometry(top, left, 25 + 2 * top, 80 + 2 * left);
    MiniTerm t(25 + 2 * top, 80 + 2 * left);
    for (int frame = 0; frame < 200; ++frame) {
      int n = static_cast<int>(rng() % 30);
      for (int i = 0; i < n; ++i) {
        int r = 1 + static_cast<int>(rng() % 25), c = 1 + static_cast<int>(rng() % 80);
        int len = 1 + static_cast<int>(rng() % 12);
        auto ch = static_cast<std::uint8_t>(rng() % 256);
        bool blanks = rng() % 3 == 0;  // runs of blanks, which may be erased instead of sent
        if (blanks) len *= 3;
        auto a = static_cast<std::uint8_t>(rng() % 3 ? (rng() % 2 ? 0x1F : 0x70) : rng() % 256);
        for (int k = 0; k < len && c + k <= 80; ++k)
          s.put(r, c + k, blanks ? ' ' : static_cast<std::uint8_t>(ch + k), a);
      }
      std::string out;
      enc.encode(s.mem.data(), 25, 80, CursorView{}, o, out);
      t.feed(out);
      expect_shows(t, s, top, left);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(ScreenEncoder, CursorShownOnlyWhereTheProgramShowsIt) {
  Screen s;
  ScreenEncoder enc;
  enc.set_geometry(2, 10, 29, 100);  // centred in a larger terminal
  std::string out;
  CursorView cur;
  enc.encode(s.mem.data(), 25, 80, cur, EncoderOptions{}, out);
  EXPECT_EQ(count(out, "\x1b[?25l"), 1u);
  EXPECT_NE(out.find("\x1b[3;11H"), std::string::npos);  // cell 1,1 sits at 3,11
  out.clear();
  cur.visible = true;
  cur.row = 5;
  cur.col = 20;
  enc.encode(s.mem.data(), 25, 80, cur, EncoderOptions{}, out);
  EXPECT_EQ(out, "\x1b[7;30H\x1b[4 q\x1b[?25h");  // underline: the normal shape
  out.clear();
  cur.block = true;
  enc.encode(s.mem.data(), 25, 80, cur, EncoderOptions{}, out);
  EXPECT_EQ(out, "\x1b[2 q");
  out.clear();
  EncoderOptions lc;
  lc.linux_console = true;
  enc.invalidate();
  enc.encode(s.mem.data(), 25, 80, cur, lc, out);
  EXPECT_NE(out.find("\x1b[?6c"), std::string::npos);  // the Linux console's block cursor
  out.clear();
  cur.visible = false;
  enc.encode(s.mem.data(), 25, 80, cur, lc, out);
  EXPECT_EQ(out, "\x1b[?25l");
}

TEST(ScreenEncoder, AttributesAndModes) {
  EncoderOptions o;
  EXPECT_EQ(ScreenEncoder::sgr_params(0x07, o), "37;40");
  EXPECT_EQ(ScreenEncoder::sgr_params(0x1E, o), "93;44");    // yellow on blue
  EXPECT_EQ(ScreenEncoder::sgr_params(0x4C, o), "91;41");    // light red on red
  EXPECT_EQ(ScreenEncoder::sgr_params(0x9F, o), "97;44;5");  // blinking
  o.bright_background = true;
  EXPECT_EQ(ScreenEncoder::sgr_params(0x9F, o), "97;104");  // bright background instead

  // From one colour to the next, only what differs; bit 7 stays a background
  // colour in bright-background mode and is blink otherwise.
  const struct {
    bool bright;
    std::uint8_t from, to;
    const char* sgr;
  } steps[] = {
      {false, 0x1F, 0x9F, "\x1b[5m"},
      {false, 0x9F, 0x1F, "\x1b[25m"},
      {true, 0x1F, 0x9F, "\x1b[104m"},
      {true, 0x9F, 0x1E, "\x1b[93;44m"},
  };
  for (const auto& st : steps) {
    Screen s;
    ScreenEncoder enc;
    enc.set_geometry(0, 0, 25, 80);
    EncoderOptions eo;
    eo.bright_background = st.bright;
    std::string out;
    enc.encode(s.mem.data(), 25, 80, CursorView{}, eo, out);
    s.put(5, 5, 'a', st.from);
    enc.encode(s.mem.data(), 25, 80, CursorView{}, eo, out);
    out.clear();
    s.put(5, 6, 'b', st.to);
    enc.encode(s.mem.data(), 25, 80, CursorView{}, eo, out);
    EXPECT_EQ(out, std::string(st.sgr) + "b") << st.bright << " " << int(st.from) << " " << int(st.to);
  }

  o.mono = true;
  EXPECT_EQ(ScreenEncoder::sgr_params(0x07, o), "0");
  EXPECT_EQ(ScreenEncoder::sgr_params(0x0F, o), "0;1");
  EXPECT_EQ(ScreenEncoder::sgr_params(0x01, o), "0;4");  // underline
  EXPECT_EQ(ScreenEncoder::sgr_params(0x70, o), "0;7");  // reverse
  EXPECT_EQ(ScreenEncoder::sgr_params(0x00, o), "0;8");  // invisible
}

TEST(ScreenEncoder, LargeFramesAreSynchronizedSmallOnesAreNot) {
  Screen s;
  ScreenEncoder enc;
  enc.set_geometry(0, 0, 25, 80);
  std::string out;
  enc.encode(s.mem.data(), 25, 80, CursorView{}, EncoderOptions{}, out);
  EXPECT_EQ(out.rfind("\x1b[?2026h", 0), 0u);
  EXPECT_EQ(out.substr(out.size() - 8), "\x1b[?2026l");
  out.clear();
  s.put(3, 3, 'q', 7);
  enc.encode(s.mem.data(), 25, 80, CursorView{}, EncoderOptions{}, out);
  EXPECT_EQ(out.find("2026"), std::string::npos);
}

// A terminal a column or a few wider than the screen, the screen on its top
// row: the cursor starts left of the screen, and cells are never looked up
// left of its first column (AddressSanitizer caught reads before the cells
// when the terminal cursor stood left of the screen).
TEST(ScreenEncoder, TerminalAFewColumnsWiderThanTheScreen) {
  std::mt19937 rng(9);
  for (int left = 1; left <= 4; ++left) {
    SCOPED_TRACE("left " + std::to_string(left));
    Screen s;
    ScreenEncoder enc;
    enc.set_geometry(0, left, 25, 80 + 2 * left);
    MiniTerm t(25, 80 + 2 * left);
    for (int frame = 0; frame < 50; ++frame) {
      for (int i = static_cast<int>(rng() % 20); i > 0; --i)
        s.put(1 + static_cast<int>(rng() % 25), 1 + static_cast<int>(rng() % 4),
              static_cast<std::uint8_t>(rng() % 2 ? ' ' : 'A' + rng() % 26), rng() % 2 ? 0x1F : 0x70);
      std::string out;
      enc.encode(s.mem.data(), 25, 80, CursorView{}, EncoderOptions{}, out);
      t.feed(out);
      expect_shows(t, s, 0, left);
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace cdfkit::platform

namespace cdfkit::platform {
namespace {

// What the terminal should hold for a code and an attribute under `o`.
struct Expected {
  char32_t ch;
  bool line_drawing;
  int fg, bg;
  bool bold = false;
};
Expected expected_cell(std::uint8_t ch, std::uint8_t a, const EncoderOptions& o) {
  // The nearest 256-colour entries of the sixteen VGA colours, worked out by hand.
  static constexpr int kNearest[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                       240, 63, 83, 87, 203, 207, 227, 231};
  static constexpr std::uint32_t kRgbOf[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                               0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                               0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  auto colour = [&](int c, int base) {
    if (o.colours == ColourMode::kNearest256) return MiniTerm::kIndexed | kNearest[c];
    if (o.colours == ColourMode::kDirect)
      return kRgbOf[c] == 0xFFFFFF ? MiniTerm::kIndexed | 231 : MiniTerm::kRgb | static_cast<int>(kRgbOf[c]);
    return (c < 8 || o.eight_colours ? base : base + 60) + kPcToAnsi[c & 7];
  };
  // Bit 7 as a bright background: SGR 100-107 where there are sixteen
  // colours, the plain colour where there are eight.
  const int bg = o.bright_background && a & 0x80 ? (a >> 4 & 7) | 8 : a >> 4 & 7;
  Expected e{ch == 0 ? U' ' : cp437::to_unicode(ch), false, colour(a & 15, 30), colour(bg, 40)};
  // Bold shows on a character only: erased cells do not take it.
  e.bold = o.eight_colours && o.colours == ColourMode::kTerminal && (a & 8) && ch != ' ' && ch != 0;
  if (o.narrow)
    e.ch = static_cast<unsigned char>(o.narrow->byte[ch]), e.line_drawing = o.narrow->line_drawing[ch];
  return e;
}

void expect_shows_as(MiniTerm& t, const Screen& s, const EncoderOptions& o) {
  EXPECT_EQ(t.junk, "");
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) {
      auto i = static_cast<std::size_t>((r * 80 + c) * 2);
      Expected e = expected_cell(s.mem[i], s.mem[i + 1], o);
      auto& cell = t.at(r, c);
      ASSERT_EQ(cell.ch, e.ch) << r << "," << c;
      ASSERT_EQ(cell.line_drawing, e.line_drawing) << r << "," << c;
      ASSERT_EQ(cell.fg, e.fg) << r << "," << c;
      ASSERT_EQ(cell.bg, e.bg) << r << "," << c;
      if (e.ch != ' ') {
        ASSERT_EQ(cell.bold, e.bold) << r << "," << c;
      }
    }
}

// The character set of a terminal whose locale is not UTF-8: the VT100's
// line-drawing set by ESC ( 0, or (as GNU screen's entry has it) by SO once
// ESC ) 0 has made it the second set.
NarrowCharset narrow_set(bool shift_out) {
  TerminalFacts f;
  f.term_set = true;
  f.term = shift_out ? "screen" : "vt100";
  f.codeset = "ANSI_X3.4-1968";
  if (shift_out) {
    f.terminfo = TerminalFacts::kFound;
    f.cup = true;
    f.acsc = "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
    f.smacs = "\x0e", f.rmacs = "\x0f", f.enacs = "\x1b(B\x1b)0";
  }
  return decide_terminal_caps(f).narrow;
}

TEST(ScreenEncoderCaps, ColoursOfEachPaletteMode) {
  struct Case {
    ColourMode mode;
    std::uint8_t attr;
    bool bright_background;
    const char* sgr;
  } cases[] = {
      {ColourMode::kTerminal, 0x1E, false, "93;44"},
      {ColourMode::kDirect, 0x1E, false, "38;2;255;255;85;48;2;0;0;170"},
      {ColourMode::kDirect, 0x0F, false, "38;5;231;48;2;0;0;0"},  // white as the cube's white: shorter
      {ColourMode::kDirect, 0xF1, true, "38;2;0;0;170;48;5;231"},
      {ColourMode::kDirect, 0xF1, false, "38;2;0;0;170;48;2;170;170;170;5"},
      {ColourMode::kNearest256, 0x1E, false, "38;5;227;48;5;19"},
      {ColourMode::kNearest256, 0x78, false, "38;5;240;48;5;248"},
  };
  for (const Case& c : cases) {
    EncoderOptions o;
    o.colours = c.mode;
    o.bright_background = c.bright_background;
    EXPECT_EQ(ScreenEncoder::sgr_params(c.attr, o), c.sgr) << int(c.attr);
  }
  // Eight colours: a bright foreground is bold, a bright background its plain
  // colour, or blink on the Linux console, which shows blink so.
  struct EightCase {
    std::uint8_t attr;
    bool bright_background, linux_console;
    const char* sgr;
  } eight[] = {
      {0x1E, false, false, "1;33;44"}, {0x17, false, false, "37;44"}, {0xF1, true, false, "34;47"},
      {0xF9, true, false, "1;34;47"},  {0xF1, true, true, "34;47;5"}, {0x9E, false, false, "1;33;44;5"},
  };
  for (const EightCase& c : eight) {
    EncoderOptions o;
    o.eight_colours = true;
    o.bright_background = c.bright_background;
    o.linux_console = c.linux_console;
    EXPECT_EQ(ScreenEncoder::sgr_params(c.attr, o), c.sgr) << int(c.attr);
  }
  EncoderOptions direct8;  // 24-bit values need no bold
  direct8.eight_colours = true;
  direct8.colours = ColourMode::kDirect;
  EXPECT_EQ(ScreenEncoder::sgr_params(0x1E, direct8), "38;2;255;255;85;48;2;0;0;170");
  EncoderOptions mono;
  mono.mono = true;
  mono.colours = ColourMode::kDirect;
  EXPECT_EQ(ScreenEncoder::sgr_params(0x70, mono), "0;7");  // the monochrome display has no palette
}

TEST(ScreenEncoderCaps, OnlyTheChangedColourIsSentAgain) {
  EncoderOptions o;
  o.colours = ColourMode::kDirect;
  ScreenEncoder enc;
  Screen s;
  std::string out;
  enc.encode(s.mem.data(), 25, 80, {}, o, out);
  s.put(1, 1, 'a', 0x1E);
  s.put(1, 2, 'b', 0x1C);  // the foreground changes, the background stays
  out.clear();
  enc.encode(s.mem.data(), 25, 80, {}, o, out);
  EXPECT_NE(out.find("a\x1b[38;2;255;85;85mb"), std::string::npos) << testing::PrintToString(out);
}

TEST(ScreenEncoderCaps, NarrowCharsetSendsNoByteAbove127) {
  for (bool shift_out : {false, true}) {
    NarrowCharset n = narrow_set(shift_out);
    EncoderOptions o;
    o.narrow = &n;
    Screen s;
    for (int i = 0; i < 256; ++i)
      s.put(1 + i / 64, 1 + i % 64, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i));
    ScreenEncoder enc;
    std::string out;
    enc.encode(s.mem.data(), 25, 80, {}, o, out);
    EXPECT_TRUE(
        std::all_of(out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    MiniTerm t(25, 80);
    t.feed(n.setup + out);
    expect_shows_as(t, s, o);
  }
}

TEST(ScreenEncoderCaps, FramesGoThroughTheLineDrawingSet) {
  NarrowCharset n = narrow_set(false);
  EncoderOptions o;
  o.narrow = &n;
  ScreenEncoder enc;
  Screen s;
  std::string out;
  enc.encode(s.mem.data(), 25, 80, {}, o, out);
  // A double frame's corner and lines, two letters, an accented one, a block.
  const std::uint8_t row[] = {0xC9, 0xCD, 0xCD, 0xBB, 'A', 'b', 0x82, 0xDB, 0xB3};
  for (int i = 0; i < 9; ++i) s.put(2, 2 + i, row[i], 7);
  out.clear();
  enc.encode(s.mem.data(), 25, 80, {}, o, out);
  // The VT100 set has no solid block: '#' stands in for it.
  EXPECT_NE(out.find("\x1b(0lqqk\x1b(BAbe#\x1b(0x"), std::string::npos) << testing::PrintToString(out);
}

TEST(ScreenEncoderCaps, RandomChangesInEveryCapabilitySet) {
  NarrowCharset vt100 = narrow_set(false), screen = narrow_set(true);
  struct Set {
    ColourMode colours;
    const NarrowCharset* narrow;
    bool eight_colours = false, bright_background = false;
  } sets[] = {{ColourMode::kDirect, nullptr},
              {ColourMode::kNearest256, nullptr},
              {ColourMode::kTerminal, &vt100},
              {ColourMode::kDirect, &screen},
              {ColourMode::kTerminal, nullptr, true, false},
              {ColourMode::kTerminal, nullptr, true, true}};
  std::mt19937 rng(11), bit7(5);
  for (const Set& set : sets) {
    EncoderOptions o;
    o.colours = set.colours;
    o.narrow = set.narrow;
    o.eight_colours = set.eight_colours;
    o.bright_background = set.bright_background;
    Screen s;
    ScreenEncoder enc;
    MiniTerm t(25, 80);
    if (set.narrow) t.feed(set.narrow->setup);
    for (int frame = 0; frame < 150; ++frame) {
      int n = static_cast<int>(rng() % 30);
      for (int i = 0; i < n; ++i) {
        int r = 1 + static_cast<int>(rng() % 25), c = 1 + static_cast<int>(rng() % 80);
        int len = 1 + static_cast<int>(rng() % 12);
        // Frames and text side by side, so that the line-drawing set goes in
        // and out within a row, and the resent gaps cross it.
        auto ch = static_cast<std::uint8_t>(rng() % 2 ? 0xB3 + rng() % 40 : rng() % 256);
        auto a = static_cast<std::uint8_t>(rng() % 3 ? (rng() % 2 ? 0x1F : 0x70) : rng() % 128);
        // Bright backgrounds where bit 7 means one.
        if (o.bright_background && bit7() % 4 == 0) a |= 0x80;
        for (int k = 0; k < len && c + k <= 80; ++k)
          s.put(r, c + k, rng() % 4 ? static_cast<std::uint8_t>(ch + k % 3) : ' ', a);
      }
      std::string out;
      enc.encode(s.mem.data(), 25, 80, CursorView{}, o, out);
      auto seven_bit = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
      if (set.narrow) {
        ASSERT_TRUE(std::all_of(out.begin(), out.end(), seven_bit));
      }
      t.feed(out);
      expect_shows_as(t, s, o);
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace cdfkit::platform

namespace cdfkit::platform {
namespace {

// A window of text rows inside a frame, the text `first` lines on, and a
// scroll bar whose thumb follows.
Screen viewer_screen(int first) {
  Screen s;
  for (int c = 1; c <= 80; ++c) s.put(1, c, ' ', 0x70), s.put(25, c, ' ', 0x70);
  for (int r = 2; r <= 24; ++r) {
    s.put(r, 1, r == 2 || r == 24 ? 0xC9 : 0xBA, 0x1F);
    s.put(r, 80, r == 2 + first % 20 ? 0xDB : 0xB1, 0x1F);
    if (r == 2 || r == 24) continue;
    const std::string line = "line " + std::to_string(first + r) +
                             std::string(static_cast<std::size_t>((first + r) * 7 % 50), '.');
    for (int c = 2; c <= 79; ++c)
      s.put(r, c,
            c - 2 < static_cast<int>(line.size())
                ? static_cast<std::uint8_t>(line[static_cast<std::size_t>(c - 2)])
                : ' ',
            (first + r) % 9 == 0 ? 0x1E : 0x17);
  }
  return s;
}

// One line down in a scrolling window goes out as a scroll of its rows and
// the one row it brings in; up as a reverse scroll. Without the scroll
// region the rows are drawn again.
TEST(ScreenEncoderScroll, OneLineDownIsAScrollAndOneRow) {
  for (bool region : {true, false}) {
    for (int dir : {1, -1}) {
      ScreenEncoder e;
      MiniTerm t(25, 80);
      EncoderOptions o;
      o.scroll_region = region;
      std::string out;
      Screen before = viewer_screen(10);
      e.encode(before.mem.data(), 25, 80, {}, o, out);
      t.feed(out);
      Screen after = viewer_screen(10 + dir);
      out.clear();
      e.encode(after.mem.data(), 25, 80, {}, o, out);
      t.feed(out);
      expect_shows(t, after);
      EXPECT_EQ(t.scrolls, region ? 1 : 0) << dir;
      if (region) {
        EXPECT_NE(out.find("\x1b[3;23r"), std::string::npos) << out;  // the text rows
        EXPECT_LE(out.size(), 2u * 80) << dir;
      } else {
        EXPECT_GT(out.size(), 2u * 80) << dir;
      }
    }
  }
}

// Bands of random screens moved up or down by a few rows, with some cells
// changed as well, on terminals of the screen's size and wider: the
// terminal always shows the screen.
TEST(ScreenEncoderScroll, RandomBandsMovedKeepTheTerminalEqualToTheScreen) {
  std::mt19937 rng(5);
  for (int wide : {0, 6}) {
    ScreenEncoder e;
    MiniTerm t(25, 80 + wide);
    e.set_geometry(0, wide / 2, 25, 80 + wide);
    EncoderOptions o;
    o.scroll_region = true;
    Screen s;
    for (std::size_t i = 0; i < s.mem.size(); i += 2)
      s.mem[i] = static_cast<std::uint8_t>('a' + rng() % 26),
      s.mem[i + 1] = static_cast<std::uint8_t>(rng() % 128);
    int scrolled = 0;
    for (int frame = 0; frame < 200; ++frame) {
      const int a = static_cast<int>(rng() % 20), b = a + 3 + static_cast<int>(rng() % (22 - a));
      const int n = 1 + static_cast<int>(rng() % 3), up = rng() % 2 ? 1 : -1;
      Screen next = s;
      for (int r = a; r <= b; ++r) {
        const int from = r + up * n;
        for (int c = 0; c < 80; ++c) {
          const std::size_t to = static_cast<std::size_t>((r * 80 + c) * 2);
          if (from >= a && from <= b) {
            next.mem[to] = s.mem[static_cast<std::size_t>((from * 80 + c) * 2)];
            next.mem[to + 1] = s.mem[static_cast<std::size_t>((from * 80 + c) * 2 + 1)];
          } else {
            next.mem[to] = static_cast<std::uint8_t>('A' + rng() % 26), next.mem[to + 1] = 0x1E;
          }
        }
      }
      for (int k = 0; k < 10; ++k)
        next.put(1 + static_cast<int>(rng() % 25), 1 + static_cast<int>(rng() % 80), '#', 0x4F);
      s = next;
      std::string out;
      e.encode(s.mem.data(), 25, 80, {}, o, out);
      const int before = t.scrolls;
      t.feed(out);
      scrolled += t.scrolls > before;
      expect_shows(t, s, 0, wide / 2);
      if (HasFatalFailure()) return;
      // Around the screen the terminal stays blank, in its own colours.
      for (int r = 0; r < 25; ++r)
        for (int c = 0; c < wide / 2; ++c) {
          ASSERT_EQ(t.at(r, c).bg, 49) << r << "," << c;
          ASSERT_EQ(t.at(r, 80 + wide - 1 - c).bg, 49) << r << "," << c;
        }
    }
    EXPECT_GT(scrolled, 100);
  }
}

// A run of blanks whose cells behind need no drawing is erased once it is
// longer than the erase; one followed by cells still to draw only when the
// erase also pays for the move behind it.
TEST(ScreenEncoderScroll, BlankRunsAreErasedWhereTheCursorNeedNotFollow) {
  struct Case {
    int blanks;
    bool drawn_behind;
    bool erased;
  } cases[] = {{5, false, true}, {4, false, false}, {5, true, false}, {9, true, true}};
  for (const auto& c : cases) {
    ScreenEncoder e;
    MiniTerm t(25, 80);
    Screen a;
    std::string out;
    e.encode(a.mem.data(), 25, 80, {}, {}, out);
    t.feed(out);
    Screen b = a;
    b.put(5, 10, 'x', 0x1F);
    for (int k = 0; k < c.blanks; ++k) b.put(5, 11 + k, ' ', 0x1F);
    if (c.drawn_behind) b.put(5, 11 + c.blanks, 'y', 0x2F);
    out.clear();
    e.encode(b.mem.data(), 25, 80, {}, {}, out);
    t.feed(out);
    expect_shows(t, b);
    EXPECT_EQ(out.find('X') != std::string::npos, c.erased)
        << c.blanks << " " << c.drawn_behind << ": " << out;
  }
}

}  // namespace
// Bit 7 turned from blink into a bright background (as a program does once
// it reads its first key): only the cells that have it are drawn again, not
// the whole screen, and the terminal then shows both kinds right.
TEST(ScreenEncoder, BrightBackgroundSwitchRedrawsOnlyTheCellsWithBit7) {
  Screen s;
  for (int c = 1; c <= 80; ++c) s.put(3, c, 'a', 0x1F);
  s.put(3, 40, 'x', 0x9F);
  ScreenEncoder enc;
  enc.set_geometry(0, 0, 25, 80);
  MiniTerm t(25, 80);
  EncoderOptions o;
  std::string out;
  enc.encode(s.mem.data(), 25, 80, CursorView{}, o, out);
  t.feed(out);
  o.bright_background = true;
  out.clear();
  enc.encode(s.mem.data(), 25, 80, CursorView{}, o, out);
  EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(count(out, "x"), 1u);
  EXPECT_LE(out.size(), 20u) << out;
  t.feed(out);
  EXPECT_EQ(t.at(2, 39).bg, 104);
  EXPECT_FALSE(t.at(2, 39).blink);
  EXPECT_EQ(t.at(2, 38).bg, 44);
  // The colour in force had bit 7: the next cell drawn says its colour whole.
  s.put(3, 41, 'b', 0x1F);
  out.clear();
  enc.encode(s.mem.data(), 25, 80, CursorView{}, o, out);
  t.feed(out);
  EXPECT_EQ(t.at(2, 40).ch, U'b');
  EXPECT_EQ(t.at(2, 40).bg, 44);
  EXPECT_EQ(t.at(2, 40).fg, 97);
}

}  // namespace cdfkit::platform
