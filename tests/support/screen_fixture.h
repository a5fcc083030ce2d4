// A headless PC with a fresh screen state for every test, and helpers that
// show parts of the screen as text.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/pc.h"
#include "screen/screen.h"
#include "startup/toolkit.h"

namespace cdfkit {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<platform::HeadlessHost>();
    platform::set_host(host_.get());
    platform::reset_pc();
    reset_toolkit();
  }
  void TearDown() override { platform::set_host(nullptr); }

  platform::HeadlessHost& host() { return *host_; }

  // Rows r1..r2, columns c1..c2 as UTF-8 lines, each ended by a newline.
  static std::string region(int r1, int c1, int r2, int c2) {
    std::string out;
    for (int r = r1; r <= r2; ++r) {
      for (int c = c1; c <= c2; ++c) out += cp437::glyph(platform::read_char(r, c));
      out += '\n';
    }
    return out;
  }
  // The attributes of one row's cells c1..c2 as hex digits separated by blanks.
  static std::string attrs(int row, int c1, int c2) {
    std::string out;
    for (int c = c1; c <= c2; ++c) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%02X", platform::read_attr(row, c));
      if (c > c1) out += ' ';
      out += buf;
    }
    return out;
  }
  // Every cell different from its neighbours, so that a misplaced restore shows.
  static void fillpattern() {
    auto& v = platform::pc().video;
    for (int r = 1; r <= v.rows; ++r)
      for (int c = 1; c <= v.cols; ++c) {
        auto off = platform::cell_offset(r, c, v.cols);
        v.memory[off] = static_cast<std::uint8_t>('A' + (r * 7 + c) % 26);
        v.memory[off + 1] = static_cast<std::uint8_t>((r * 16 + c) & 0x7F);
      }
  }
  static std::vector<std::uint8_t> video() { return platform::pc().video.memory; }
  // A colour table with sets 0..n, set k being (fore k mod 16, back k / 16 mod 8)
  // unless given.
  static void colortable(int n) {
    auto& t = screenstate().colortable;
    t.redim(0, 1, 0, n);
    for (int k = 0; k <= n; ++k) t(0, k) = static_cast<u8>(k % 16), t(1, k) = static_cast<u8>((k / 16) % 8);
  }
  static void setpair(int set, int fore, int back) {
    screenstate().colortable(0, set) = static_cast<u8>(fore);
    screenstate().colortable(1, set) = static_cast<u8>(back);
  }

 private:
  std::unique_ptr<platform::HeadlessHost> host_;
};

inline WindowRec rec(int row, int col, int wide, int high, int style = 0, const bstr& title = "") {
  WindowRec w;
  w.row = static_cast<u8>(row), w.col = static_cast<u8>(col);
  w.wide = static_cast<u8>(wide), w.high = static_cast<u8>(high);
  w.style = static_cast<i16>(style);
  w.title = title;
  return w;
}

}  // namespace cdfkit
