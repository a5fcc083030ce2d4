// Turns the emulated text screen into terminal output: only the cells that
// changed since the last frame, each code-page-437 code as its Unicode glyph,
// attributes as SGR colours, the cheapest cursor moves. Pure: it appends bytes
// to a string and keeps what it believes the terminal shows; the terminal
// host writes the string.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal_caps.h"

namespace cdfkit::platform {

struct EncoderOptions {
  bool linux_console = false;      // cursor shapes as CSI ?Nc, no 100+ backgrounds
  bool mono = false;               // monochrome adapter: intensity, underline, reverse, blink
  bool bright_background = false;  // attribute bit 7: bright background instead of blink
  ColourMode colours = ColourMode::kTerminal;
  // The terminal's own palette has eight colours (no SGR 90-97 or 100-107):
  // a bright foreground goes out as bold, which such terminals show bright;
  // a bright background as blink on the Linux console (which shows it so),
  // elsewhere as its plain colour. Only with the terminal's own palette.
  bool eight_colours = false;
  // The terminal scrolls a band of rows (scroll region, index and reverse
  // index): a frame that is the last one moved up or down within some rows
  // goes out as a scroll and the rows it brings in.
  bool scroll_region = false;
  // The terminal moves the cursor up a row with ESC M (reverse index): the
  // shortest move straight up. Without it a move up is CSI n A.
  bool reverse_index = true;
  // Not null: the terminal's character set is not UTF-8, and every code goes
  // out as this 7-bit character set has it.
  const NarrowCharset* narrow = nullptr;
  // Cells go out row by row or one attribute after the other, whichever
  // gives fewer bytes; tests pin one order to check each.
  enum Order { kShortest, kRows, kAttributes } order = kShortest;
};

struct CursorView {
  bool visible = false;
  int row = 1, col = 1;  // 1-based screen cell
  bool block = false;    // insert shape
};

class ScreenEncoder {
 public:
  // Frames at least this long go out inside synchronized-output mode; shorter
  // ones reach the terminal in one read and cannot tear, and the 16 bytes of
  // the mode switch would more than double them.
  static constexpr std::size_t kSyncThreshold = 128;

  // Where the screen's top left cell sits in the terminal (0-based) and the
  // terminal's size. Forgets what the terminal shows.
  void set_geometry(int top, int left, int term_rows, int term_cols);
  // The next frame clears the terminal and draws every cell.
  void invalidate();
  // Appends the bytes that turn the terminal from the last frame into this
  // one. `cells` holds rows x cols pairs of character and attribute bytes,
  // laid out as video memory.
  void encode(const std::uint8_t* cells, int rows, int cols, const CursorView& cursor,
              const EncoderOptions& options, std::string& out);

  // The SGR sequence (without CSI and 'm') of an attribute; exposed for tests.
  static std::string sgr_params(std::uint8_t attr, const EncoderOptions& options);

 private:
  // Sends the changed cells (of one attribute only, unless only_attr < 0).
  void draw(const std::uint8_t* cells, int rows, int cols, int only_attr, const EncoderOptions& options,
            std::string& body);
  // Terminal coordinates, 0-based; `up` false leaves out the relative moves up.
  std::string move_seq(int row, int col, bool up = true) const;
  void move_to(int row, int col, std::string& out);
  void set_attr(std::uint8_t attr, const EncoderOptions& options, std::string& out);
  // Scrolls the rows of the terminal that hold the new frame's rows moved,
  // where that saves more than it costs; front_ follows.
  void scroll_into(const std::uint8_t* cells, int rows, int cols, std::string& out);
  // Appends the glyph of `code`, switching the line-drawing set in or out
  // as it needs (`line_drawing` is the state it leaves, as the terminal's).
  static void glyph_into(std::uint8_t code, const EncoderOptions& options, int& line_drawing,
                         std::string& out);

  int top_ = 0, left_ = 0, term_rows_ = 25, term_cols_ = 80;
  std::vector<std::uint32_t> front_;  // what the terminal shows: character | attribute << 8, or kUnknown
  static constexpr std::uint32_t kUnknown = 0x10000;
  int rows_ = 0, cols_ = 0;
  bool full_ = true;
  int at_row_ = -1, at_col_ = -1;  // terminal cursor, -1 unknown
  int attr_ = -1;                  // attribute of the current SGR, -1 unknown
  int cursor_shown_ = -1;          // terminal cursor visibility, -1 unknown
  int cursor_block_ = -1;
  int line_drawing_ = -1;  // the terminal's line-drawing set in force, -1 unknown
  EncoderOptions last_options_;
};

}  // namespace cdfkit::platform
