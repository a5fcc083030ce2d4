#include "platform/cp437.h"

#include <array>
#include <cstdio>
#include <unordered_map>
#include <utility>

namespace cdfkit::cp437 {
namespace {

constexpr char16_t kLow[32] = {0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                               0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                               0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                               0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr char16_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// ASCII stand-ins of codes 0-31 and 128-255, row by row.
constexpr char kLowAscii[] = " oo*****#o#oodd*><|!PS-|^v><L-^v";
constexpr char kHighAscii[] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    ".:#|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFTOd8fen"
    "=+><||/~o..vn2# ";

struct Tables {
  std::array<std::string, 256> glyphs;
  std::unordered_map<char32_t, int> reverse;
  Tables() {
    for (int c = 0; c < 256; ++c) {
      glyphs[static_cast<std::size_t>(c)] = encode_utf8(to_unicode(static_cast<std::uint8_t>(c)));
      if (c != 0) reverse[to_unicode(static_cast<std::uint8_t>(c))] = c;
    }
    reverse[0x2400] = 0;
  }
};

const Tables& tables() {
  static const Tables t;
  return t;
}

}  // namespace

char line_drawing_letter(std::uint8_t code) {
  // Each letter of the VT100 line-drawing set and the codes it draws.
  static constexpr std::pair<char, std::string_view> kLetters[] = {{'x', "\xB3\xBA"},
                                                                   {'q', "\xC4\xCD"},
                                                                   {'l', "\xDA\xC9\xD5\xD6"},
                                                                   {'k', "\xBF\xBB\xB8\xB7"},
                                                                   {'m', "\xC0\xC8\xD4\xD3"},
                                                                   {'j', "\xD9\xBC\xBE\xBD"},
                                                                   {'t', "\xC3\xCC\xC6\xC7"},
                                                                   {'u', "\xB4\xB9\xB5\xB6"},
                                                                   {'w', "\xC2\xCB\xD1\xD2"},
                                                                   {'v', "\xC1\xCA\xCF\xD0"},
                                                                   {'n', "\xC5\xCE\xD8\xD7"},
                                                                   {'a', "\xB0\xB1\xB2"},
                                                                   {'0', "\xDB\xDC\xDD\xDE\xDF"},
                                                                   {'`', "\x04"},
                                                                   {'f', "\xF8"},
                                                                   {'g', "\xF1"},
                                                                   {'y', "\xF3"},
                                                                   {'z', "\xF2"},
                                                                   {'{', "\xE3"},
                                                                   {'}', "\x9C"},
                                                                   {'~', "\xF9\xFA"},
                                                                   {'+', "\x1A\x10"},
                                                                   {',', "\x1B\x11"},
                                                                   {'-', "\x18\x1E"},
                                                                   {'.', "\x19\x1F"}};
  static const std::array<char, 256> table = [] {
    std::array<char, 256> t{};
    for (auto [letter, codes] : kLetters)
      for (char c : codes) t[static_cast<std::uint8_t>(c)] = letter;
    return t;
  }();
  return table[code];
}

char ascii_stand_in(std::uint8_t code) {
  if (code < 32) return kLowAscii[code];
  if (code == 127) return '^';
  if (code < 128) return static_cast<char>(code);
  return kHighAscii[code - 128];
}

char32_t to_unicode(std::uint8_t code) {
  if (code < 32) return kLow[code];
  if (code == 127) return 0x2302;
  if (code < 128) return code;
  return kHigh[code - 128];
}

std::uint8_t upper(std::uint8_t code) {
  // Read off the Unicode forms: Latin-1 small letters lie 0x20 above their
  // capitals, and so do the Greek ones (final sigma aside).
  static const std::array<std::uint8_t, 256> capitals = [] {
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
      t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
      const char32_t u = to_unicode(static_cast<std::uint8_t>(c));
      const bool small = (u >= U'a' && u <= U'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7) ||
                         (u >= 0x3B1 && u <= 0x3C9 && u != 0x3C2);
      if (!small) continue;
      const int capital = from_unicode(u - 0x20);
      if (capital >= 0) t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(capital);
    }
    return t;
  }();
  return capitals[code];
}

const std::string& glyph(std::uint8_t code) { return tables().glyphs[code]; }

std::string to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    auto c = static_cast<std::uint8_t>(ch);
    out += c == 0 ? "\xE2\x90\x80" : glyph(c);
  }
  return out;
}

int from_unicode(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
  auto& r = tables().reverse;
  auto it = r.find(cp);
  return it == r.end() ? -1 : it->second;
}

std::string encode_utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

char32_t decode_utf8(std::string_view s, std::size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (n == 0) {
    ++i;
    return b;
  }
  if (n < 0 || i + static_cast<std::size_t>(n) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = b & (0x3F >> n);
  for (int k = 1; k <= n; ++k) {
    auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((c & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  // Only the shortest form of a scalar value is UTF-8: a longer one ("C0 AF"
  // for "/") would slip a character past every check of the short form.
  // Surrogates and values beyond U+10FFFF are no characters at all.
  static constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kShortest[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    ++i;
    return 0xFFFD;
  }
  i += static_cast<std::size_t>(n) + 1;
  return cp;
}

std::string describe(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  std::string out = buf;
  const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
  if (!control && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) out += " \"" + encode_utf8(cp) + "\"";
  return out;
}

std::string text_to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char ch : bytes) {
    const auto c = static_cast<std::uint8_t>(ch);
    if (c < 128)
      out += ch;
    else
      out += glyph(c);
  }
  return out;
}

bool text_from_utf8(std::string_view utf8, std::string& bytes, TextError* error, bool control_glyphs) {
  bytes.clear();
  bytes.reserve(utf8.size());
  std::size_t column = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    ++column;
    const std::size_t at = i;
    const char32_t cp = decode_utf8(utf8, i);
    int code = -1;
    if (cp < 0x80) {
      code = static_cast<int>(cp);
    } else if (cp == 0xFFFD && utf8.substr(at, i - at) != "\xEF\xBF\xBD") {
      if (error) *error = {column, "bytes that are not valid UTF-8"};
      return false;
    } else {
      code = from_unicode(cp);
      if (code >= 0 && (code < 32 || code == 127) && !control_glyphs) code = -1;
    }
    if (code < 0) {
      if (error) *error = {column, "character " + describe(cp) + " has no code page 437 form"};
      return false;
    }
    bytes += static_cast<char>(code);
  }
  return true;
}

}  // namespace cdfkit::cp437
