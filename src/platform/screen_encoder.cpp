#include "platform/screen_encoder.h"

#include <algorithm>
#include <array>

#include "platform/cp437.h"
#include "platform/vga_palette.h"

namespace cdfkit::platform {
namespace {

// PC colour numbers run blue-green-red from bit 0; ANSI ones red-green-blue.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string num(int n) { return std::to_string(n); }

// The entry of the 256-colour palette (its cube and grey ramp, 16-255, which
// terminals share) nearest to each VGA colour.
const std::array<int, 16> kNearest256 = [] {
  auto level = [](int i) { return i == 0 ? 0 : 55 + 40 * i; };
  std::array<int, 16> best{};
  for (std::size_t v = 0; v < 16; ++v) {
    int r = kVgaPalette[v] >> 16 & 255, g = kVgaPalette[v] >> 8 & 255, b = kVgaPalette[v] & 255;
    long least = -1;
    for (int n = 16; n < 256; ++n) {
      int nr, ng, nb;
      if (n < 232)
        nr = level((n - 16) / 36), ng = level((n - 16) / 6 % 6), nb = level((n - 16) % 6);
      else
        nr = ng = nb = 8 + 10 * (n - 232);
      long d = long(nr - r) * (nr - r) + long(ng - g) * (ng - g) + long(nb - b) * (nb - b);
      if (least < 0 || d < least) least = d, best[v] = n;
    }
  }
  return best;
}();

// The SGR parameters of a colour (0-15) as foreground (base 30) or
// background (base 40).
std::string colour(int c, int base, const EncoderOptions& o) {
  switch (o.colours) {
    case ColourMode::kNearest256:
      return num(base + 8) + ";5;" + num(kNearest256[static_cast<std::size_t>(c)]);
    case ColourMode::kDirect: {
      std::uint32_t v = kVgaPalette[static_cast<std::size_t>(c)];
      // White is the 256-colour cube's last entry, which themes leave alone:
      // 8 bytes shorter.
      if (v == 0xFFFFFF) return num(base + 8) + ";5;231";
      return num(base + 8) + ";2;" + num(v >> 16 & 255) + ";" + num(v >> 8 & 255) + ";" + num(v & 255);
    }
    case ColourMode::kTerminal:
      break;
  }
  // With eight colours the brightness is the bold attribute's (set apart).
  return num((c < 8 || o.eight_colours ? base : base + 60) + kAnsi[c & 7]);
}

// A foreground shown through the bold attribute.
bool bold(int fg, const EncoderOptions& o) {
  return o.eight_colours && o.colours == ColourMode::kTerminal && fg & 8;
}

std::string csi(const std::string& params, char final) { return "\x1b[" + params + final; }

// The cheapest bytes that move the cursor `n` columns along one row.
std::string horizontal(int from, int to) {
  if (to == from) return "";
  if (to > from) return to - from == 1 ? csi("", 'C') : csi(num(to - from), 'C');
  int n = from - to;
  if (n <= 4) return std::string(static_cast<std::size_t>(n), '\b');
  std::string back = csi(num(n), 'D');
  std::string cr = "\r" + (to == 0 ? "" : to == 1 ? csi("", 'C') : csi(num(to), 'C'));
  return cr.size() < back.size() ? cr : back;
}

}  // namespace

void ScreenEncoder::set_geometry(int top, int left, int term_rows, int term_cols) {
  top_ = top;
  left_ = left;
  term_rows_ = term_rows;
  term_cols_ = term_cols;
  invalidate();
}

void ScreenEncoder::invalidate() {
  full_ = true;
  at_row_ = at_col_ = -1;
  attr_ = -1;
  cursor_shown_ = -1;
  cursor_block_ = -1;
  line_drawing_ = -1;
}

std::string ScreenEncoder::sgr_params(std::uint8_t attr, const EncoderOptions& o) {
  int fg = attr & 15, bg = attr >> 4 & 7;
  bool bit7 = attr & 0x80;
  if (o.mono) {
    // A monochrome display knows intensity, underline (foreground 1 on
    // black), reverse video (black on light grey), invisible and blink.
    std::string p = "0";
    if ((fg & 7) == 0 && bg == 7)
      p += ";7";
    else if ((fg & 7) == 0 && bg == 0)
      p += ";8";
    else if ((fg & 7) == 1 && bg == 0)
      p += ";4";
    if (fg & 8) p += ";1";
    if (bit7) p += ";5";
    return p;
  }
  std::string p = colour(fg, 30, o);
  if (bold(fg, o)) p = "1;" + p;
  if (bit7 && o.bright_background && !o.linux_console)
    p += ";" + colour(bg | 8, 40, o);
  else
    p += ";" + colour(bg, 40, o);
  // The Linux console shows blink with a bright background in its 16-colour
  // mode, so the one sequence serves both meanings of bit 7 there.
  if (bit7 && !(o.bright_background && !o.linux_console)) p += ";5";
  return p;
}

void ScreenEncoder::set_attr(std::uint8_t attr, const EncoderOptions& o, std::string& out) {
  if (attr_ == attr) return;
  // Bold off takes a reset: SGR 22 is not known everywhere eight colours are.
  const bool unbold = attr_ >= 0 && bold(attr_ & 15, o) && !bold(attr & 15, o);
  if (o.mono) {
    out += csi(sgr_params(attr, o), 'm');
  } else if (attr_ < 0 || unbold) {
    out += csi("0;" + sgr_params(attr, o), 'm');
  } else {
    // Only what differs from the attribute in force.
    auto old = static_cast<std::uint8_t>(attr_);
    std::string p;
    auto add = [&](int v) { p += (p.empty() ? "" : ";") + num(v); };
    int fg = attr & 15, ofg = old & 15;
    auto add_colour = [&](int c, int base) { p += (p.empty() ? "" : ";") + colour(c, base, o); };
    if (bold(fg, o) && !bold(ofg, o)) add(1);
    if (colour(fg, 30, o) != colour(ofg, 30, o)) add_colour(fg, 30);
    bool bright = o.bright_background && !o.linux_console;
    int bg = attr >> 4 & 7, obg = old >> 4 & 7;
    bool b7 = attr & 0x80, ob7 = old & 0x80;
    const std::string back = colour(bright && b7 ? bg | 8 : bg, 40, o);
    if (back != colour(bright && ob7 ? obg | 8 : obg, 40, o)) p += (p.empty() ? "" : ";") + back;
    if (b7 != ob7 && !bright) add(b7 ? 5 : 25);
    // Nothing to send where the two look the same (bit 7 alone, shown as
    // the plain background): CSI m would reset them all.
    if (!p.empty()) out += csi(p, 'm');
  }
  attr_ = attr;
}

void ScreenEncoder::glyph_into(std::uint8_t code, const EncoderOptions& o, int& line_drawing,
                               std::string& out) {
  if (!o.narrow) {
    out += cp437::glyph(code);
    return;
  }
  const NarrowCharset& n = *o.narrow;
  int want = n.line_drawing[code] ? 1 : 0;
  if (line_drawing != want && !n.enter.empty()) {
    out += want ? n.enter : n.leave;
    line_drawing = want;
  }
  out += n.byte[code];
}

std::string ScreenEncoder::move_seq(int row, int col, bool up) const {
  if (row == at_row_ && col == at_col_) return "";
  std::string best = csi(row == 0 && col == 0 ? ""
                         : col == 0           ? num(row + 1)
                                              : num(row + 1) + ";" + num(col + 1),
                         'H');
  if (at_row_ >= 0 && at_col_ >= 0) {
    std::string cand;
    if (row == at_row_) {
      cand = horizontal(at_col_, col);
      std::string cha = csi(num(col + 1), 'G');
      if (cha.size() < cand.size()) cand = cha;
    } else if (row > at_row_) {
      // Raw mode: a line feed moves straight down, the column stays.
      int n = row - at_row_;
      cand = (n <= 3 ? std::string(static_cast<std::size_t>(n), '\n') : csi(num(n), 'B')) +
             horizontal(at_col_, col);
    } else if (up) {
      // Reverse index moves straight up; it scrolls only on the top row,
      // which a move up never starts from.
      int n = at_row_ - row;
      cand =
          (n <= 2 && last_options_.reverse_index ? n == 1 ? std::string("\x1bM") : std::string("\x1bM\x1bM")
                                                 : csi(n == 1 ? "" : num(n), 'A')) +
          horizontal(at_col_, col);
    }
    if (!cand.empty() && cand.size() < best.size()) best = cand;
  }
  return best;
}

void ScreenEncoder::move_to(int row, int col, std::string& out) {
  out += move_seq(row, col);
  at_row_ = row;
  at_col_ = col;
}

void ScreenEncoder::draw(const std::uint8_t* cells, int rows, int cols, int only_attr,
                         const EncoderOptions& o, std::string& body) {
  auto cell_at = [&](int r, int c) {
    std::size_t i = static_cast<std::size_t>(r * cols + c) * 2;
    return static_cast<std::uint16_t>(cells[i] | cells[i + 1] << 8);
  };
  auto changed = [&](int r, int c) {
    std::uint16_t cell = cell_at(r, c);
    return front_[static_cast<std::size_t>(r * cols + c)] != cell &&
           (only_attr < 0 || (cell >> 8) == only_attr);
  };
  // The unchanged cells between the cursor and (r, c) when they can be sent
  // again in the attribute in force ("" with ok false otherwise); only cells
  // of the screen, so not when the cursor stands left of it.
  // `line_drawing` follows the line-drawing set along.
  auto again = [&](int r, int c, bool& ok, int& line_drawing) {
    std::string s;
    ok = at_row_ == top_ + r && at_col_ >= left_ && at_col_ < left_ + c && left_ + c - at_col_ <= 4;
    for (int g = at_col_ - left_; ok && g < c; ++g) {
      std::uint16_t gc = cell_at(r, g);
      ok = front_[static_cast<std::size_t>(r * cols + g)] == gc && (gc >> 8) == attr_;
      glyph_into(static_cast<std::uint8_t>(gc), o, line_drawing, s);
    }
    return s;
  };
  auto put = [&](int r, int c) -> int {  // sends cell (r, c), returns the cells done
    std::uint16_t cell = cell_at(r, c);
    std::size_t fi = static_cast<std::size_t>(r * cols + c);
    int tr = top_ + r, tc = left_ + c;
    bool ok;
    int line_drawing = line_drawing_;
    std::string resend = again(r, c, ok, line_drawing);
    std::string moved = move_seq(tr, tc);
    // A short run of unchanged cells in the attribute in force is cheaper
    // sent again than skipped.
    if (ok && resend.size() <= moved.size())
      body += resend, line_drawing_ = line_drawing;
    else
      body += moved;
    at_row_ = tr;
    at_col_ = tc;
    set_attr(static_cast<std::uint8_t>(cell >> 8), o, body);
    auto ch = static_cast<std::uint8_t>(cell);
    if ((ch == ' ' || ch == 0) && !(cell & 0x8000) && !o.mono) {
      // A long run of blanks is erased rather than sent (ECH fills with the
      // background in force on every terminal we know; not used with blink
      // or the monochrome attributes, which erasing does not keep).
      int n = 1;
      while (c + n < cols && tc + n < term_cols_ && cell_at(r, c + n) == cell) ++n;
      std::string ech = csi(num(n), 'X');
      // Erasing leaves the cursor where it was: worth it when the cells
      // behind the run need no drawing (the cursor moves on from there
      // anyway), or when it saves more than the move behind the run costs.
      const bool drawn_behind = c + n < cols && changed(r, c + n);
      if (static_cast<int>(ech.size()) + (drawn_behind ? 4 : 0) < n) {
        body += ech;
        for (int k = 0; k < n; ++k) front_[fi + static_cast<std::size_t>(k)] = cell;
        return n;  // erasing leaves the cursor where it was
      }
    }
    glyph_into(ch, o, line_drawing_, body);
    front_[fi] = cell;
    // With autowrap off the cursor stays on the last column.
    at_col_ = tc + 1 < term_cols_ ? tc + 1 : -1;
    return 1;
  };

  struct Run {
    int r, c, n;
  };
  std::vector<Run> runs;
  for (int r = 0; r < rows && top_ + r < term_rows_; ++r)
    for (int c = 0; c < cols && left_ + c < term_cols_; ++c) {
      if (!changed(r, c)) continue;
      if (!runs.empty() && runs.back().r == r && runs.back().c + runs.back().n == c)
        ++runs.back().n;
      else
        runs.push_back({r, c, 1});
    }
  auto send = [&](const Run& run) {
    for (int c = run.c; c < run.c + run.n;) c += changed(run.r, c) ? put(run.r, c) : 1;
  };
  // The cells of one attribute go out nearest first (a frame's sides are
  // then drawn down a column, a line feed and a backspace apart), as long as
  // there are few enough runs for the search to be cheap.
  constexpr std::size_t kNearestFirst = 256;
  if (only_attr < 0 || runs.size() > kNearestFirst) {
    for (const Run& run : runs) send(run);
    return;
  }
  std::vector<bool> done(runs.size());
  for (std::size_t k = 0; k < runs.size(); ++k) {
    std::size_t best = 0;
    std::size_t cost = std::string::npos;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      if (done[i]) continue;
      bool ok;
      int line_drawing = line_drawing_;
      std::string resend = again(runs[i].r, runs[i].c, ok, line_drawing);
      // Weighed without the moves up: the sides of a frame then go down
      // their column one after the other, rather than one down and one up
      // (a reverse index and a backspace a row, against a line feed and one).
      std::size_t c = move_seq(top_ + runs[i].r, left_ + runs[i].c, false).size();
      if (ok) c = std::min(c, resend.size());
      if (c < cost) best = i, cost = c;
      if (cost == 0) break;
    }
    done[best] = true;
    send(runs[best]);
  }
}

void ScreenEncoder::scroll_into(const std::uint8_t* cells, int rows, int cols, std::string& out) {
  // A scroll region takes whole rows of the terminal, and the screen must
  // lie on it whole.
  if (rows < 3 || top_ + rows > term_rows_ || left_ + cols > term_cols_) return;
  auto cell_at = [&](int r, int c) {
    std::size_t i = static_cast<std::size_t>(r * cols + c) * 2;
    return static_cast<std::uint32_t>(cells[i] | cells[i + 1] << 8);
  };
  auto front_at = [&](int r, int c) { return front_[static_cast<std::size_t>(r * cols + c)]; };
  // Cells of each row that already show what they should.
  std::vector<int> same(static_cast<std::size_t>(rows));
  int changed_rows = 0;
  for (int r = 0; r < rows; ++r) {
    int n = 0;
    for (int c = 0; c < cols; ++c) n += cell_at(r, c) == front_at(r, c);
    same[static_cast<std::size_t>(r)] = n;
    changed_rows += n < cols;
  }
  if (changed_rows < 2) return;
  // The scroll costs about this many cells: the region set and reset, a
  // move to its edge and the colours put back.
  constexpr int kScrollCost = 24;
  struct Plan {
    int gain = kScrollCost, shift = 0, a = 0, b = 0;  // rows a..b (0-based), shift > 0: up
  } best;
  std::vector<int> gain(static_cast<std::size_t>(rows));
  for (int dir : {1, -1}) {
    // Rows counted from the top (up) or from the bottom (down): in that
    // order the new row k shows the old row k + n.
    auto row = [&](int k) { return dir > 0 ? k : rows - 1 - k; };
    for (int n = 1; n <= rows / 2; ++n) {
      for (int k = 0; k + n < rows; ++k) {
        int moved = 0;
        for (int c = 0; c < cols; ++c) moved += cell_at(row(k), c) == front_at(row(k + n), c);
        gain[static_cast<std::size_t>(k)] = moved - same[static_cast<std::size_t>(row(k))];
      }
      // Rows s..k keep what moves in from n rows on; the n rows behind k
      // are scrolled in blank and drawn again.
      int run = 0, start = 0;
      for (int k = 0; k + n < rows; ++k) {
        if (run <= 0) run = 0, start = k;
        run += gain[static_cast<std::size_t>(k)];
        int lost = 0;
        for (int j = k + 1; j <= k + n; ++j) lost += same[static_cast<std::size_t>(row(j))];
        if (run - lost > best.gain) {
          best.gain = run - lost;
          best.shift = dir * n;
          best.a = std::min(row(start), row(k + n));
          best.b = std::max(row(start), row(k + n));
        }
      }
    }
  }
  if (best.shift == 0) return;
  const int n = std::abs(best.shift);
  // Rows scrolled in take the background in force on some terminals; where
  // the terminal is wider than the screen they must take its own.
  if (term_cols_ > cols && attr_ != -1) out += "\x1b[m", attr_ = -1;
  out += csi(num(top_ + best.a + 1) + ";" + num(top_ + best.b + 1), 'r');
  at_row_ = at_col_ = 0;  // setting the region homes the cursor
  if (best.shift > 0) {
    move_to(top_ + best.b, 0, out);
    out.append(static_cast<std::size_t>(n), '\n');
    for (int r = best.a; r <= best.b; ++r)
      for (int c = 0; c < cols; ++c)
        front_[static_cast<std::size_t>(r * cols + c)] = r + n <= best.b ? front_at(r + n, c) : kUnknown;
  } else {
    move_to(top_ + best.a, 0, out);
    for (int k = 0; k < n; ++k) out += "\x1bM";
    for (int r = best.b; r >= best.a; --r)
      for (int c = 0; c < cols; ++c)
        front_[static_cast<std::size_t>(r * cols + c)] = r - n >= best.a ? front_at(r - n, c) : kUnknown;
  }
  out += "\x1b[r";
  at_row_ = at_col_ = 0;
}

void ScreenEncoder::encode(const std::uint8_t* cells, int rows, int cols, const CursorView& cursor,
                           const EncoderOptions& o, std::string& out) {
  if (rows != rows_ || cols != cols_ || o.mono != last_options_.mono ||
      o.linux_console != last_options_.linux_console || o.colours != last_options_.colours ||
      o.eight_colours != last_options_.eight_colours || o.narrow != last_options_.narrow)
    full_ = true;
  if (o.bright_background != last_options_.bright_background && !full_) {
    // Bit 7 turns from blink into a bright background or back: only the
    // cells that have it look different, and the colour in force if it has.
    for (std::uint32_t& f : front_)
      if (f != kUnknown && f >> 8 & 0x80) f = kUnknown;
    if (attr_ >= 0 && (attr_ & 0x80)) attr_ = -1;
  }
  last_options_ = o;
  std::string body;
  if (full_) {
    rows_ = rows;
    cols_ = cols;
    front_.assign(static_cast<std::size_t>(rows * cols), kUnknown);
    body += "\x1b[0m\x1b[H\x1b[2J";
    attr_ = -1;
    at_row_ = at_col_ = 0;
    full_ = false;
  }
  if (o.scroll_region) scroll_into(cells, rows, cols, body);
  // Row by row, or one attribute after the other (which saves the colour
  // changes of, say, a shadow at the end of every row): whichever is shorter.
  std::vector<int> attrs;
  for (std::size_t i = 0; i < front_.size(); ++i) {
    std::uint32_t cell = cells[i * 2] | cells[i * 2 + 1] << 8;
    int a = cells[i * 2 + 1];
    if (front_[i] != cell && std::find(attrs.begin(), attrs.end(), a) == attrs.end()) attrs.push_back(a);
  }
  // The attribute in force goes first: its cells need no colour change.
  if (auto it = std::find(attrs.begin(), attrs.end(), attr_); it != attrs.end())
    std::rotate(attrs.begin(), it, it + 1);
  if (attrs.size() <= 1 || o.order == EncoderOptions::kRows) {
    draw(cells, rows, cols, -1, o, body);
  } else if (o.order == EncoderOptions::kAttributes) {
    for (int a : attrs) draw(cells, rows, cols, a, o, body);
  } else {
    std::vector<std::uint32_t> front0 = front_;
    int row0 = at_row_, col0 = at_col_, attr0 = attr_, set0 = line_drawing_;
    std::string by_rows;
    draw(cells, rows, cols, -1, o, by_rows);
    std::vector<std::uint32_t> front1 = front_;
    int row1 = at_row_, col1 = at_col_, attr1 = attr_, set1 = line_drawing_;
    front_ = std::move(front0);
    at_row_ = row0, at_col_ = col0, attr_ = attr0, line_drawing_ = set0;
    std::string by_attrs;
    for (int a : attrs) draw(cells, rows, cols, a, o, by_attrs);
    if (by_rows.size() <= by_attrs.size()) {
      front_ = std::move(front1);
      at_row_ = row1, at_col_ = col1, attr_ = attr1, line_drawing_ = set1;
      body += by_rows;
    } else {
      body += by_attrs;
    }
  }
  if (cursor.visible && cursor.row >= 1 && cursor.row <= rows && cursor.col >= 1 && cursor.col <= cols) {
    move_to(top_ + cursor.row - 1, left_ + cursor.col - 1, body);
    if (cursor_block_ != cursor.block) {
      if (o.linux_console)
        body += cursor.block ? "\x1b[?6c" : "\x1b[?2c";
      else
        body += cursor.block ? "\x1b[2 q" : "\x1b[4 q";
      cursor_block_ = cursor.block;
    }
    if (cursor_shown_ != 1) body += "\x1b[?25h", cursor_shown_ = 1;
  } else if (cursor_shown_ != 0) {
    body += "\x1b[?25l";
    cursor_shown_ = 0;
  }
  if (body.size() >= kSyncThreshold)
    out += "\x1b[?2026h" + body + "\x1b[?2026l";
  else
    out += body;
}

}  // namespace cdfkit::platform
