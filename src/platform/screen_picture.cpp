#include "platform/screen_picture.h"

#include <array>
#include <cstdio>
#include <string>

#include "platform/cp437.h"
#include "platform/vga_palette.h"

namespace cdfkit::platform {
namespace {

// The palette as CSS colours, "#rrggbb".
const std::array<std::string, 16> kVgaCss = [] {
  std::array<std::string, 16> css;
  for (std::size_t i = 0; i < css.size(); ++i) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06x", static_cast<unsigned>(kVgaPalette[i]));
    css[i] = buf;
  }
  return css;
}();
const std::array<const char*, 16> kVga = [] {
  std::array<const char*, 16> p;
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = kVgaCss[i].c_str();
  return p;
}();

// How one attribute looks.
struct Look {
  const char* fg;
  const char* bg;
  bool blink = false;
  bool underline = false;
  bool operator==(const Look& o) const = default;
};

Look look_of(std::uint8_t attr, const VideoState& v) {
  int fg = attr & 15, bg = attr >> 4 & 7;
  bool bit7 = attr & 0x80;
  Look l{kVga[0], kVga[0]};
  if (v.mode == 7) {
    // A monochrome display knows grey, white, underline (foreground 1 on
    // black), reverse video (black on grey) and invisible (black on black).
    const char* grey = kVga[7];
    const char* white = kVga[15];
    const char* ink = (fg & 8) ? white : grey;
    if ((fg & 7) == 0 && bg == 7) {
      l.fg = kVga[0];
      l.bg = bit7 && v.bright_background ? white : grey;
    } else if ((fg & 7) == 0 && bg == 0) {
      l.fg = kVga[0];
    } else {
      l.fg = ink;
      l.underline = (fg & 7) == 1 && bg == 0;
    }
    l.blink = bit7 && !v.bright_background;
    return l;
  }
  l.fg = kVga[static_cast<std::size_t>(fg)];
  l.bg = kVga[static_cast<std::size_t>(bit7 && v.bright_background ? bg | 8 : bg)];
  l.blink = bit7 && !v.bright_background;
  return l;
}

std::uint8_t char_at(const VideoState& v, int row, int col) {
  return v.memory[cell_offset(row, col, v.cols)];
}
std::uint8_t attr_at(const VideoState& v, int row, int col) {
  return v.memory[cell_offset(row, col, v.cols) + 1];
}

void escape_into(std::string& out, std::uint8_t code) {
  switch (code) {
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '&':
      out += "&amp;";
      break;
    default:
      out += cp437::glyph(code);
  }
}

std::string num(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", x);
  return buf;
}

// The arms of the box-drawing characters 179..218 (0 none, 1 single line,
// 2 double), in the order up, right, down, left.
constexpr std::array<std::array<std::uint8_t, 4>, 40> kBoxArms = {{
    {1, 0, 1, 0}, {1, 0, 1, 1}, {1, 0, 1, 2}, {2, 0, 2, 1}, {0, 0, 2, 1},  // │ ┤ ╡ ╢ ╖
    {0, 0, 1, 2}, {2, 0, 2, 2}, {2, 0, 2, 0}, {0, 0, 2, 2}, {2, 0, 0, 2},  // ╕ ╣ ║ ╗ ╝
    {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 0, 1, 1}, {1, 1, 0, 0}, {1, 1, 0, 1},  // ╜ ╛ ┐ └ ┴
    {0, 1, 1, 1}, {1, 1, 1, 0}, {0, 1, 0, 1}, {1, 1, 1, 1}, {1, 2, 1, 0},  // ┬ ├ ─ ┼ ╞
    {2, 1, 2, 0}, {2, 2, 0, 0}, {0, 2, 2, 0}, {2, 2, 0, 2}, {0, 2, 2, 2},  // ╟ ╚ ╔ ╩ ╦
    {2, 2, 2, 0}, {0, 2, 0, 2}, {2, 2, 2, 2}, {1, 2, 0, 2}, {2, 1, 0, 1},  // ╠ ═ ╬ ╧ ╨
    {0, 2, 1, 2}, {0, 1, 2, 1}, {2, 1, 0, 0}, {1, 2, 0, 0}, {0, 2, 1, 0},  // ╤ ╥ ╙ ╘ ╒
    {0, 1, 2, 0}, {2, 1, 2, 1}, {1, 2, 1, 2}, {1, 0, 0, 1}, {0, 1, 1, 0},  // ╓ ╫ ╪ ┘ ┌
}};

constexpr double kGap = 2;  // half the distance between the lines of a double arm

// Path commands for one arm of a box-drawing character whose centre is
// (cx, cy). Along the arm, a position runs from the centre (0) to the cell's
// edge (`reach`); across it, the lines sit at -kGap and +kGap (double) or 0.
// Each line starts where it meets the lines of the neighbouring arms, so
// corners and joins of double lines close as the PC draws them.
void arm_path(int dir, const std::array<std::uint8_t, 4>& arms, double cx, double cy, std::string& d) {
  int weight = arms[static_cast<std::size_t>(dir)];
  if (weight == 0) return;
  // The arms to the minus and plus side across, and the opposite one.
  int minus = arms[static_cast<std::size_t>(dir == 0 || dir == 2 ? 3 : 0)];
  int plus = arms[static_cast<std::size_t>(dir == 0 || dir == 2 ? 1 : 2)];
  int opposite = arms[static_cast<std::size_t>((dir + 2) % 4)];
  double reach = (dir == 0 || dir == 2) ? kPictureCellHeight / 2.0 : kPictureCellWidth / 2.0;
  double sign = (dir == 0 || dir == 3) ? -1 : 1;
  auto line = [&](double across, double start) {
    double a0 = start * sign, a1 = reach * sign;
    if (dir == 0 || dir == 2)
      d += "M" + num(cx + across) + " " + num(cy + a0) + "V" + num(cy + a1);
    else
      d += "M" + num(cx + a0) + " " + num(cy + across) + "H" + num(cx + a1);
  };
  if (weight == 1) {
    double start = (minus == 2 && plus == 2) ? kGap : (minus == 2 || plus == 2) ? -kGap : 0;
    line(0, start);
    return;
  }
  for (int side : {-1, 1}) {
    int near = side < 0 ? minus : plus;
    int far = side < 0 ? plus : minus;
    double start = 0;
    if (near > 0)
      start = near == 2 ? kGap : 0;
    else if (opposite != 2 && far > 0)
      start = far == 2 ? -kGap : 0;
    line(side * kGap, start);
  }
}

// True when `code` is drawn as shapes in the SVG picture; appends them.
bool shape_of(std::uint8_t code, double x, double y, std::string& path, std::string& rects, const char* ink) {
  const double w = kPictureCellWidth, h = kPictureCellHeight;
  auto rect = [&](double rx, double ry, double rw, double rh, const char* extra = "") {
    rects += "<rect x=\"" + num(rx) + "\" y=\"" + num(ry) + "\" width=\"" + num(rw) + "\" height=\"" +
             num(rh) + "\" fill=\"" + ink + "\"" + extra + "/>";
  };
  if (code >= 179 && code <= 218) {
    const auto& arms = kBoxArms[static_cast<std::size_t>(code - 179)];
    // The centre sits on pixel centres, so that one-pixel lines stay sharp.
    for (int dir = 0; dir < 4; ++dir) arm_path(dir, arms, x + w / 2, y + h / 2 - 0.5, path);
    return true;
  }
  switch (code) {
    case 219:
      rect(x, y, w, h);
      return true;
    case 220:
      rect(x, y + h / 2, w, h / 2);
      return true;
    case 221:
      rect(x, y, w / 2, h);
      return true;
    case 222:
      rect(x + w / 2, y, w / 2, h);
      return true;
    case 223:
      rect(x, y, w, h / 2);
      return true;
    case 176:
      rect(x, y, w, h, " fill-opacity=\"0.25\"");
      return true;
    case 177:
      rect(x, y, w, h, " fill-opacity=\"0.5\"");
      return true;
    case 178:
      rect(x, y, w, h, " fill-opacity=\"0.75\"");
      return true;
    default:
      return false;
  }
}

bool blank(std::uint8_t code) { return code == ' ' || code == 0 || code == 255; }

constexpr const char* kBlinkStyle =
    "@keyframes blink{50%{opacity:0}}.blink{animation:blink 1.066s step-end infinite}";

}  // namespace

std::string screen_svg(const VideoState& v) {
  const int w = kPictureCellWidth, h = kPictureCellHeight;
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" xml:space=\"preserve\" width=\"" +
                    num(v.cols * w) + "\" height=\"" + num(v.rows * h) + "\" viewBox=\"0 0 " +
                    num(v.cols * w) + " " + num(v.rows * h) + "\">\n";
  out +=
      "<style>text{font-family:'DejaVu Sans Mono','Liberation "
      "Mono',monospace;font-size:15px;white-space:pre}";
  out += kBlinkStyle;
  out += "</style>\n";
  std::string backs, glyphs;
  for (int r = 1; r <= v.rows; ++r) {
    const double y = (r - 1) * h;
    // Backgrounds: one rectangle for each run of one colour.
    for (int c = 1; c <= v.cols;) {
      const char* bg = look_of(attr_at(v, r, c), v).bg;
      int end = c;
      while (end < v.cols && look_of(attr_at(v, r, end + 1), v).bg == bg) ++end;
      backs += "<rect x=\"" + num((c - 1) * w) + "\" y=\"" + num(y) + "\" width=\"" + num((end - c + 1) * w) +
               "\" height=\"" + num(h) + "\" fill=\"" + bg + "\"/>\n";
      c = end + 1;
    }
    // Glyphs: for each run of one look, its text (stretched to the cells)
    // and the shapes of its line and block characters.
    for (int c = 1; c <= v.cols;) {
      Look l = look_of(attr_at(v, r, c), v);
      int end = c;
      while (end < v.cols && look_of(attr_at(v, r, end + 1), v) == l) ++end;
      std::string text, path, rects;
      bool any_text = false;
      for (int k = c; k <= end; ++k) {
        std::uint8_t code = char_at(v, r, k);
        if (shape_of(code, (k - 1) * w, y, path, rects, l.fg)) {
          text += ' ';
        } else {
          if (!blank(code)) any_text = true;
          escape_into(text, blank(code) ? ' ' : code);
        }
      }
      std::string group;
      if (any_text)
        group += "<text x=\"" + num((c - 1) * w) + "\" y=\"" + num(y + 12) + "\" textLength=\"" +
                 num((end - c + 1) * w) + "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" + l.fg + "\">" +
                 text + "</text>";
      if (!path.empty())
        group += "<path d=\"" + path + "\" stroke=\"" + l.fg + "\" fill=\"none\" stroke-linecap=\"square\"/>";
      group += rects;
      if (l.underline)
        group += "<rect x=\"" + num((c - 1) * w) + "\" y=\"" + num(y + h - 2) + "\" width=\"" +
                 num((end - c + 1) * w) + "\" height=\"1\" fill=\"" + l.fg + "\"/>";
      if (!group.empty()) glyphs += l.blink ? "<g class=\"blink\">" + group + "</g>\n" : group + "\n";
      c = end + 1;
    }
  }
  out += "<g shape-rendering=\"crispEdges\">\n" + backs + "</g>\n";
  out += glyphs;
  out += "</svg>\n";
  return out;
}

std::string screen_html(const VideoState& v) {
  std::string out =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>screen</title>\n<style>"
      "pre{font-family:'DejaVu Sans Mono','Liberation Mono',monospace;font-size:15px;line-height:1;margin:0;"
      "display:inline-block;background:#000000}";
  out += kBlinkStyle;
  out += "</style></head>\n<body>\n<pre>";
  for (int r = 1; r <= v.rows; ++r) {
    for (int c = 1; c <= v.cols;) {
      Look l = look_of(attr_at(v, r, c), v);
      int end = c;
      while (end < v.cols && look_of(attr_at(v, r, end + 1), v) == l) ++end;
      out += "<span style=\"color:" + std::string(l.fg) + ";background:" + l.bg +
             (l.underline ? ";text-decoration:underline" : "") + "\">";
      // Only the glyphs blink; the background stays.
      if (l.blink) out += "<span class=\"blink\">";
      for (int k = c; k <= end; ++k) escape_into(out, char_at(v, r, k));
      out += l.blink ? "</span></span>" : "</span>";
      c = end + 1;
    }
    out += "\n";
  }
  out += "</pre>\n</body></html>\n";
  return out;
}

}  // namespace cdfkit::platform
