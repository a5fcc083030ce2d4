#include "platform/key_decoder.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/bios_keys.h"
#include "platform/cp437.h"

namespace cdfkit::platform {
namespace {

constexpr std::uint8_t kShift = kLeftShift;
using F = TermFamily;

// Every key sequence the decoder knows, unmodified. Modified forms are folded
// onto these before the lookup: CSI 1;m X and SS3 m X onto CSI X / SS3 X,
// CSI n;m ~ onto CSI n ~, and rxvt's $ ^ @ endings onto ~ (Shift, Ctrl, both).
struct Sequence {
  const char* bytes;
  std::uint8_t keyscan;
  std::uint8_t shift;
  TermFamily family;  // kGeneric: every terminal
};

constexpr Sequence kSequences[] = {
    // Cursor keys in normal and application mode (xterm, VTE, tmux, Linux console).
    {"\x1b[A", kMakeUp, 0, F::kGeneric},
    {"\x1b[B", kMakeDown, 0, F::kGeneric},
    {"\x1b[C", kMakeRight, 0, F::kGeneric},
    {"\x1b[D", kMakeLeft, 0, F::kGeneric},
    {"\x1bOA", kMakeUp, 0, F::kGeneric},
    {"\x1bOB", kMakeDown, 0, F::kGeneric},
    {"\x1bOC", kMakeRight, 0, F::kGeneric},
    {"\x1bOD", kMakeLeft, 0, F::kGeneric},
    // rxvt: Shift+arrows as CSI a-d, Ctrl+arrows as SS3 a-d.
    {"\x1b[a", kMakeUp, kShift, F::kGeneric},
    {"\x1b[b", kMakeDown, kShift, F::kGeneric},
    {"\x1b[c", kMakeRight, kShift, F::kGeneric},
    {"\x1b[d", kMakeLeft, kShift, F::kGeneric},
    {"\x1bOa", kMakeUp, kCtrl, F::kGeneric},
    {"\x1bOb", kMakeDown, kCtrl, F::kGeneric},
    {"\x1bOc", kMakeRight, kCtrl, F::kGeneric},
    {"\x1bOd", kMakeLeft, kCtrl, F::kGeneric},
    // Home and End: xterm and VTE (CSI/SS3 H F), Linux console, tmux and
    // screen (CSI 1~ 4~), rxvt (CSI 7~ 8~).
    {"\x1b[H", kMakeHome, 0, F::kGeneric},
    {"\x1b[F", kMakeEnd, 0, F::kGeneric},
    {"\x1bOH", kMakeHome, 0, F::kGeneric},
    {"\x1bOF", kMakeEnd, 0, F::kGeneric},
    {"\x1b[1~", kMakeHome, 0, F::kGeneric},
    {"\x1b[4~", kMakeEnd, 0, F::kGeneric},
    {"\x1b[7~", kMakeHome, 0, F::kGeneric},
    {"\x1b[8~", kMakeEnd, 0, F::kGeneric},
    {"\x1b[2~", kMakeIns, 0, F::kGeneric},
    {"\x1b[3~", kMakeDel, 0, F::kGeneric},
    {"\x1b[5~", kMakePgUp, 0, F::kGeneric},
    {"\x1b[6~", kMakePgDn, 0, F::kGeneric},
    // F1-F4: SS3 P-S (xterm, VTE, kitty), CSI 11~-14~ (rxvt; kitty sends 13~
    // for F3), CSI [A-[E for F1-F5 (Linux console).
    {"\x1bOP", kMakeF1, 0, F::kGeneric},
    {"\x1bOQ", kMakeF1 + 1, 0, F::kGeneric},
    {"\x1bOR", kMakeF1 + 2, 0, F::kGeneric},
    {"\x1bOS", kMakeF1 + 3, 0, F::kGeneric},
    {"\x1b[11~", kMakeF1, 0, F::kGeneric},
    {"\x1b[12~", kMakeF1 + 1, 0, F::kGeneric},
    {"\x1b[13~", kMakeF1 + 2, 0, F::kGeneric},
    {"\x1b[14~", kMakeF1 + 3, 0, F::kGeneric},
    {"\x1b[[A", kMakeF1, 0, F::kGeneric},
    {"\x1b[[B", kMakeF1 + 1, 0, F::kGeneric},
    {"\x1b[[C", kMakeF1 + 2, 0, F::kGeneric},
    {"\x1b[[D", kMakeF1 + 3, 0, F::kGeneric},
    {"\x1b[[E", kMakeF1 + 4, 0, F::kGeneric},
    {"\x1b[15~", kMakeF1 + 4, 0, F::kGeneric},
    {"\x1b[17~", kMakeF1 + 5, 0, F::kGeneric},
    {"\x1b[18~", kMakeF1 + 6, 0, F::kGeneric},
    {"\x1b[19~", kMakeF1 + 7, 0, F::kGeneric},
    {"\x1b[20~", kMakeF1 + 8, 0, F::kGeneric},
    {"\x1b[21~", kMakeF10, 0, F::kGeneric},
    {"\x1b[23~", kMakeF11, 0, F::kGeneric},
    {"\x1b[24~", kMakeF12, 0, F::kGeneric},
    // Shifted function keys sent as F13-F20. The Linux console: Shift+F1-F8.
    {"\x1b[25~", kMakeF1, kShift, F::kLinuxConsole},
    {"\x1b[26~", kMakeF1 + 1, kShift, F::kLinuxConsole},
    {"\x1b[28~", kMakeF1 + 2, kShift, F::kLinuxConsole},
    {"\x1b[29~", kMakeF1 + 3, kShift, F::kLinuxConsole},
    {"\x1b[31~", kMakeF1 + 4, kShift, F::kLinuxConsole},
    {"\x1b[32~", kMakeF1 + 5, kShift, F::kLinuxConsole},
    {"\x1b[33~", kMakeF1 + 6, kShift, F::kLinuxConsole},
    {"\x1b[34~", kMakeF1 + 7, kShift, F::kLinuxConsole},
    // rxvt: Shift+F3-F10 (its Shift+F1 and Shift+F2 are F11 and F12).
    {"\x1b[25~", kMakeF1 + 2, kShift, F::kRxvt},
    {"\x1b[26~", kMakeF1 + 3, kShift, F::kRxvt},
    {"\x1b[28~", kMakeF1 + 4, kShift, F::kRxvt},
    {"\x1b[29~", kMakeF1 + 5, kShift, F::kRxvt},
    {"\x1b[31~", kMakeF1 + 6, kShift, F::kRxvt},
    {"\x1b[32~", kMakeF1 + 7, kShift, F::kRxvt},
    {"\x1b[33~", kMakeF1 + 8, kShift, F::kRxvt},
    {"\x1b[34~", kMakeF10, kShift, F::kRxvt},
    {"\x1b[Z", kMakeTab, kShift, F::kGeneric},  // Shift+Tab (back tab)
    // Keypad 5 without NumLock: xterm and VTE (CSI E, SS3 E in application
    // cursor mode), the Linux console (CSI G).
    {"\x1b[E", kMakeKpCentre, 0, F::kGeneric},
    {"\x1bOE", kMakeKpCentre, 0, F::kGeneric},
    {"\x1b[G", kMakeKpCentre, 0, F::kGeneric},
    // The keypad in application mode: SS3 p-y are its digits (rxvt sends
    // them whatever NumLock says), SS3 j-o and X its operators, SS3 M Enter.
    {"\x1bOp", kMakeKp0, 0, F::kGeneric},
    {"\x1bOq", kMakeKp0 + 1, 0, F::kGeneric},
    {"\x1bOr", kMakeKp0 + 2, 0, F::kGeneric},
    {"\x1bOs", kMakeKp0 + 3, 0, F::kGeneric},
    {"\x1bOt", kMakeKp0 + 4, 0, F::kGeneric},
    {"\x1bOu", kMakeKp0 + 5, 0, F::kGeneric},
    {"\x1bOv", kMakeKp0 + 6, 0, F::kGeneric},
    {"\x1bOw", kMakeKp0 + 7, 0, F::kGeneric},
    {"\x1bOx", kMakeKp0 + 8, 0, F::kGeneric},
    {"\x1bOy", kMakeKp0 + 9, 0, F::kGeneric},
    {"\x1bOn", kMakeKpDecimal, 0, F::kGeneric},
    {"\x1bOo", kMakeKpDivide, 0, F::kGeneric},
    {"\x1bOj", kMakeKpMultiply, 0, F::kGeneric},
    {"\x1bOm", kMakeKpMinus, 0, F::kGeneric},
    {"\x1bOk", kMakeKpPlus, 0, F::kGeneric},
    {"\x1bOl", kMakeKpComma, 0, F::kGeneric},
    {"\x1bOX", kMakeKpEqual, 0, F::kGeneric},
    {"\x1bOM", kMakeKpEnter, 0, F::kGeneric},
};

// The kitty keyboard protocol's codes of the keypad keys, from 57399 (KP_0)
// on: the digits, the operators, then the cursor keys and keypad 5 as the
// keypad gives them without NumLock.
constexpr long kKittyKeypadFirst = 57399;
constexpr std::uint8_t kKittyKeypad[] = {
    kMakeKp0,        kMakeKp0 + 1, kMakeKp0 + 2, kMakeKp0 + 3, kMakeKp0 + 4,   kMakeKp0 + 5,
    kMakeKp0 + 6,    kMakeKp0 + 7, kMakeKp0 + 8, kMakeKp0 + 9, kMakeKpDecimal, kMakeKpDivide,
    kMakeKpMultiply, kMakeKpMinus, kMakeKpPlus,  kMakeKpEnter, kMakeKpEqual,   kMakeKpComma,
    kMakeLeft,       kMakeRight,   kMakeUp,      kMakeDown,    kMakePgUp,      kMakePgDn,
    kMakeHome,       kMakeEnd,     kMakeIns,     kMakeDel,     kMakeKpCentre,
};

// Modifier parameter of xterm and kitty: 1 + (Shift 1, Alt 2, Ctrl 4); the
// higher bits (Super, Hyper, Meta, the locks) have no place in the BIOS byte.
std::uint8_t mods_to_shift(long m) {
  if (m < 1) return 0;
  long bits = m - 1;
  return static_cast<std::uint8_t>((bits & 1 ? kShift : 0) | (bits & 2 ? kAlt : 0) | (bits & 4 ? kCtrl : 0));
}

bool is_final(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

// The shift keys a mouse report carries in its button code: Shift 4, Alt 8,
// Ctrl 16.
std::uint8_t mouse_shift(long code) {
  return static_cast<std::uint8_t>((code & 4 ? kShift : 0) | (code & 8 ? kAlt : 0) | (code & 16 ? kCtrl : 0));
}

// A CSI sequence as far as it is read: CSI [prefix] params [intermediates]
// final.
struct CsiSequence {
  char prefix = 0;
  std::vector<long> params;
  // Sub-parameters (kitty's alternate keys and event types, after a colon):
  // only the first one of the second parameter counts, the event type.
  long event_type = -1;
  bool only_digits = true;
  char inter = 0;
  char final = 0;
  bool rxvt_shift = false;  // rxvt's CSI n $: key n with Shift

  long param(std::size_t k, long def) const { return k < params.size() && params[k] >= 0 ? params[k] : def; }
};

// Reads the parameters from b[i] on; i stops at the first byte that is none
// of theirs. False when the sequence runs too long: it is cut at i.
bool read_csi_params(std::string_view b, std::size_t& i, CsiSequence& s) {
  long cur = -1;
  int sub = 0;  // which sub-parameter the digits belong to, 0 for the parameter
  for (; i < b.size(); ++i) {
    auto ch = static_cast<unsigned char>(b[i]);
    if (std::isdigit(ch)) {
      if (sub == 0) {
        cur = (cur < 0 ? 0 : cur) * 10 + (ch - '0');
        if (cur > 10'000'000) cur = 10'000'000;
      } else if (sub == 1 && s.params.size() == 1) {
        s.event_type = (s.event_type < 0 ? 0 : s.event_type) * 10 + (ch - '0');
        if (s.event_type > 1000) s.event_type = 1000;
      }
    } else if (ch == ';') {
      s.params.push_back(cur);
      cur = -1;
      sub = 0;
      s.only_digits = false;
    } else if (ch == ':') {
      ++sub;
      s.only_digits = false;
    } else {
      break;
    }
    // Cut byte by byte, so that an overlong sequence is cut at the same byte
    // however it was split between reads.
    if (i > 64) return false;
  }
  if (i < b.size()) s.params.push_back(cur);
  return true;
}

// Reads a CSI sequence from b[i] on, i ending at its final byte: nothing when
// it is read (e is then an ignored event, unless a key is found in it), else
// what decoding it ends in.
std::optional<KeyDecoder::Result> read_csi(std::string_view b, std::size_t& i, CsiSequence& s, InputEvent& e,
                                           std::size_t& used) {
  if (b[i] == '<' || b[i] == '=' || b[i] == '>' || b[i] == '?') s.prefix = b[i++];
  if (!read_csi_params(b, i, s)) {
    used = i;
    e.kind = InputEvent::kIgnored;
    return KeyDecoder::kEvent;
  }
  if (i >= b.size()) return KeyDecoder::kNeedMore;
  auto fc = static_cast<unsigned char>(b[i]);
  // rxvt ends modified keys in $ (Shift), ^ (Ctrl) or @ (both): CSI 3$.
  if (fc == '$' && s.prefix == 0 && s.only_digits && s.params[0] >= 0) {
    used = i + 1;
    s.rxvt_shift = true;
    return std::nullopt;
  }
  while (i < b.size() && fc >= 0x20 && fc <= 0x2F) {
    s.inter = static_cast<char>(fc);
    if (++i >= b.size()) return KeyDecoder::kNeedMore;
    fc = static_cast<unsigned char>(b[i]);
  }
  if (!is_final(fc)) {
    used = i;  // not a sequence after all: drop what came so far
    e.kind = InputEvent::kIgnored;
    return KeyDecoder::kEvent;
  }
  used = i + 1;
  s.final = static_cast<char>(fc);
  e.kind = InputEvent::kIgnored;
  return std::nullopt;
}

// The terminal's answers to the toolkit's questions: CSI ? ... final.
void csi_reply(const CsiSequence& s, InputEvent& e) {
  if (s.final == 'u' && s.inter == 0)
    e.kind = InputEvent::kKittyReply, e.value = static_cast<int>(s.param(0, 0));
  else if (s.final == 'c' && s.inter == 0)
    e.kind = InputEvent::kDeviceReply;
  else if (s.final == 'y' && s.inter == '$')
    e.kind = InputEvent::kModeReply, e.value = static_cast<int>(s.param(0, 0));
}

// A mouse report ending at b[i]: the old X10 form or the SGR form. Nothing
// when the sequence is none.
std::optional<KeyDecoder::Result> csi_mouse(std::string_view b, std::size_t i, const CsiSequence& s,
                                            InputEvent& e, std::size_t& used) {
  const std::vector<long>& params = s.params;
  if (s.prefix == 0 && s.inter == 0 && s.final == 'M' && params.size() == 1 && params[0] < 0) {
    // The old X10 form, CSI M and three bytes (button, column, row, each plus
    // 32), from terminals that do not know the SGR form (GNU screen).
    if (b.size() < i + 4) return KeyDecoder::kNeedMore;
    used = i + 4;
    int cb = static_cast<unsigned char>(b[i + 1]) - 32;
    if (cb < 0 || (cb & 64)) return KeyDecoder::kEvent;  // broken, or the wheel
    e.kind = InputEvent::kMouse;
    e.button = cb & 3;
    e.motion = cb & 32;
    e.release = e.button == 3 && !e.motion;
    e.press = !e.release && !e.motion;
    e.col = static_cast<unsigned char>(b[i + 2]) - 32;
    e.row = static_cast<unsigned char>(b[i + 3]) - 32;
    e.key.shift = mouse_shift(cb);
    return KeyDecoder::kEvent;
  }
  if (s.prefix == '<' && (s.final == 'M' || s.final == 'm') && params.size() >= 3) {
    long bt = s.param(0, 0);
    if (bt & 64) return KeyDecoder::kEvent;  // wheel: a PC mouse has none
    e.kind = InputEvent::kMouse;
    e.button = static_cast<int>(bt & 3);
    e.motion = bt & 32;
    e.press = s.final == 'M' && !e.motion;
    e.release = s.final == 'm';
    e.col = static_cast<int>(s.param(1, 1));
    e.row = static_cast<int>(s.param(2, 1));
    e.key.shift = mouse_shift(bt);
    return KeyDecoder::kEvent;
  }
  return std::nullopt;
}

// A key given by its Unicode code (kitty's CSI code;m u and xterm's
// modifyOtherKeys CSI 27;m;code ~).
bool code_key(long code, std::uint8_t shift, Key& key) {
  if (code >= kKittyKeypadFirst && code < kKittyKeypadFirst + static_cast<long>(std::size(kKittyKeypad)))
    return bios_key(kKittyKeypad[code - kKittyKeypadFirst], shift, key);
  switch (code) {
    case 13:
      return bios_key(kMakeEnter, shift, key);
    case 9:
      return bios_key(kMakeTab, shift, key);
    case 8:
    case 127:
      return bios_key(kMakeBackspace, shift, key);
    case 27:
      return bios_key(kMakeEsc, shift, key);
    case 32:
      return bios_key(kMakeSpace, shift, key);
    default:
      break;
  }
  if (code < 32 || code > 0x10FFFF) return false;
  int c = cp437::from_unicode(static_cast<char32_t>(code));
  if (c <= 0) return false;
  bios_char(static_cast<std::uint8_t>(c), shift, key);
  return true;
}

// A control byte typed alone.
void control_key(unsigned char c, std::uint8_t extra, Key& key) {
  switch (c) {
    case 13:
      bios_key(kMakeEnter, extra, key);
      return;
    case 9:
      bios_key(kMakeTab, extra, key);
      return;
    case 127:
      bios_key(kMakeBackspace, extra, key);
      return;
    // Backspace sends DEL on every terminal we know; a BS byte is Ctrl+H (or
    // Ctrl+Backspace, which xterm sends as BS).
    case 8:
      bios_char('h', static_cast<std::uint8_t>(extra | kCtrl), key);
      return;
    case 10:
      bios_key(kMakeEnter, static_cast<std::uint8_t>(extra | kCtrl), key);
      return;
    case 0:
      bios_char('@', static_cast<std::uint8_t>(extra | kCtrl), key);
      return;
    default:
      break;
  }
  if (c < 27)
    bios_char(static_cast<std::uint8_t>('a' + c - 1), static_cast<std::uint8_t>(extra | kCtrl), key);
  else
    bios_char(static_cast<std::uint8_t>(c + 64), static_cast<std::uint8_t>(extra | kCtrl), key);  // \ ] ^ _
}

// One UTF-8 character at the start of b: kEvent with its code page 437 code
// (-1 if it has none), kNeedMore while incomplete.
KeyDecoder::Result utf8_char(std::string_view b, int& code, std::size_t& used) {
  auto lead = static_cast<unsigned char>(b[0]);
  std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (b.size() < need) {
    for (std::size_t i = 1; i < b.size(); ++i)
      if ((static_cast<unsigned char>(b[i]) & 0xC0) != 0x80) need = 1;  // broken anyway
    if (need > 1) return KeyDecoder::kNeedMore;
  }
  std::size_t i = 0;
  char32_t cp = cp437::decode_utf8(b, i);
  used = i;
  code = cp == 0xFFFD || cp < 0x80 ? -1 : cp437::from_unicode(cp);
  return KeyDecoder::kEvent;
}

// A UTF-8 character as the key of its code-page-437 code; one without a code,
// or a sequence left unfinished past the Escape timeout, is dropped.
KeyDecoder::Result utf8_key(std::string_view b, double quiet, InputEvent& e, std::size_t& used) {
  int code;
  KeyDecoder::Result r = utf8_char(b, code, used);
  if (r == KeyDecoder::kNeedMore && quiet >= KeyDecoder::kEscapeTimeout)
    used = b.size(), r = KeyDecoder::kEvent, code = -1;
  if (r == KeyDecoder::kEvent && code > 0)
    e.kind = InputEvent::kKey, e.key.ch = static_cast<std::uint8_t>(code);
  return r;
}

}  // namespace

bool KeyDecoder::table_key(std::string_view seq, int shift, InputEvent& e) {
  const Sequence* found = nullptr;
  for (const Sequence& s : kSequences) {
    if (seq != s.bytes) continue;
    if (s.family == family_) {
      found = &s;
      break;
    }
    if (s.family == F::kGeneric && !found) found = &s;
  }
  if (!found) return false;
  e.kind = InputEvent::kKey;
  e.keyscan = found->keyscan;
  return bios_key(found->keyscan, static_cast<std::uint8_t>(found->shift | shift), e.key);
}

KeyDecoder::Result KeyDecoder::decode(std::string_view b, double quiet, InputEvent& e, std::size_t& used) {
  e = InputEvent{};
  used = 0;
  if (b.empty()) return kEmpty;
  Result r;
  auto c = static_cast<unsigned char>(b[0]);
  if (paste_) {
    static constexpr std::string_view kEnd = "\x1b[201~";
    if (c == 0x1b) {
      e.kind = InputEvent::kIgnored;
      if (b.substr(0, kEnd.size()) == kEnd) {
        paste_ = false;
        used = kEnd.size();
      } else if (b.size() < kEnd.size() && kEnd.substr(0, b.size()) == b) {
        // The end marker, perhaps split by a slow link: a pasting terminal
        // may pause longer than a key sequence does.
        if (quiet < kPasteEndTimeout) return kNeedMore;
        // Nothing more came: the marker was lost, or Escape was pressed to
        // leave a paste that never ended. Either way the paste is over, or
        // every later Escape would be taken as pasted text.
        paste_ = false;
        used = b.size();
        if (b.size() == 1) {
          e.kind = InputEvent::kKey;
          bios_key(kMakeEsc, 0, e.key);
        }
      } else {
        used = 1;
      }
      r = kEvent;
    } else if (c == '\r' && b.size() == 1 && quiet < kEscapeTimeout) {
      // Its LF may be in the next read: a CR LF split there is still one Enter.
      return kNeedMore;
    } else if (c == '\r' || c == '\n') {
      // Pasted lines end in Enter, whatever the line ending.
      used = c == '\r' && b.size() > 1 && b[1] == '\n' ? 2 : 1;
      e.kind = InputEvent::kKey;
      bios_key(kMakeEnter, 0, e.key);
      r = kEvent;
    } else if (c == '\t') {
      used = 1;
      e.kind = InputEvent::kKey;
      bios_key(kMakeTab, 0, e.key);
      r = kEvent;
    } else if (c < 0x20 || c == 0x7f) {
      used = 1;
      r = kEvent;
    } else if (c < 0x80) {
      used = 1;
      e.kind = InputEvent::kKey;
      e.key.ch = c;
      r = kEvent;
    } else {
      r = utf8_key(b, quiet, e, used);
    }
  } else if (c == 0x1b) {
    r = decode_escape(b, quiet, e, used);
  } else if (c < 0x20 || c == 0x7f) {
    used = 1;
    e.kind = InputEvent::kKey;
    control_key(c, 0, e.key);
    r = kEvent;
  } else if (c < 0x80) {
    used = 1;
    e.kind = InputEvent::kKey;
    e.key.ch = c;
    if (std::isupper(c)) e.key.shift = kShift;
    r = kEvent;
  } else {
    r = utf8_key(b, quiet, e, used);
  }
  if (r == kEvent) {
    if (used == 0) used = 1;  // never stall on input we cannot read
    if (e.kind == InputEvent::kKey || e.kind == InputEvent::kMouse)
      e.key.raw = std::string(b.substr(0, used));
  }
  return r;
}

KeyDecoder::Result KeyDecoder::decode_escape(std::string_view b, double quiet, InputEvent& e,
                                             std::size_t& used) {
  bool timed_out = quiet >= kEscapeTimeout;
  if (b.size() == 1) {
    if (!timed_out) return kNeedMore;
    used = 1;
    e.kind = InputEvent::kKey;
    bios_key(kMakeEsc, 0, e.key);
    return kEvent;
  }
  auto c1 = static_cast<unsigned char>(b[1]);
  // rxvt sends Alt with a cursor or function key as ESC before its sequence.
  if (c1 == 0x1b && b.size() >= 3 && (b[2] == '[' || b[2] == 'O')) {
    Result r = decode_escape(b.substr(1), quiet, e, used);
    if (r == kNeedMore) return r;
    used += 1;
    if (e.kind == InputEvent::kKey) {
      auto shift = static_cast<std::uint8_t>(e.key.shift | kAlt);
      if (e.keyscan)
        bios_key(e.keyscan, shift, e.key);
      else
        e.key.shift = shift;
    }
    return kEvent;
  }
  if (c1 == '[') {
    if (b.size() == 2) {
      if (!timed_out) return kNeedMore;
      used = 2;
      e.kind = InputEvent::kKey;
      bios_char('[', kAlt, e.key);
      return kEvent;
    }
    Result r = decode_csi(b, e, used);
    if (r == kNeedMore && timed_out) {
      used = b.size();  // a broken sequence: drop it
      e.kind = InputEvent::kIgnored;
      return kEvent;
    }
    return r;
  }
  if (c1 == 'O') {
    // SS3, and old xterm's modified SS3 m X.
    std::size_t n = 2;
    std::uint8_t shift = 0;
    if (b.size() > n && std::isdigit(static_cast<unsigned char>(b[n]))) {
      shift = mods_to_shift(b[n] - '0');
      ++n;
    }
    if (b.size() <= n) {
      if (!timed_out) return kNeedMore;
      if (b.size() == 2) {
        used = 2;
        e.kind = InputEvent::kKey;
        bios_char('o', kAlt | kShift, e.key);
        return kEvent;
      }
      used = b.size();
      e.kind = InputEvent::kIgnored;
      return kEvent;
    }
    used = n + 1;
    std::string seq = "\x1bO";
    seq += b[n];
    if (!table_key(seq, shift, e)) e.kind = InputEvent::kIgnored;
    return kEvent;
  }
  if (c1 == 'P') {
    // A terminal's answer as a device control string (DCS), or Alt+Shift+P:
    // the byte after tells, and it may be in the next read.
    if (b.size() == 2 && !timed_out) return kNeedMore;
    auto c2 = b.size() > 2 ? static_cast<unsigned char>(b[2]) : 0;
    if ((c2 >= 0x20 && c2 <= 0x3F) || c2 == '|') return decode_dcs(b, timed_out, e, used);
  }
  if (c1 == 0x1b) {
    // Escape typed twice, or rxvt's Alt prefix whose sequence is still on
    // its way: only the quiet time tells them apart.
    if (b.size() == 2 && !timed_out) return kNeedMore;
    // Escape typed twice: the first one now.
    used = 1;
    e.kind = InputEvent::kKey;
    bios_key(kMakeEsc, 0, e.key);
    return kEvent;
  }
  e.kind = InputEvent::kKey;
  if (c1 < 0x20 || c1 == 0x7f) {
    used = 2;
    if (c1 == 13 || c1 == 9 || c1 == 127 || c1 == 8) {
      bios_key(c1 == 13 ? kMakeEnter : c1 == 9 ? kMakeTab : kMakeBackspace, kAlt, e.key);
    } else {
      control_key(c1, kAlt, e.key);
    }
    return kEvent;
  }
  if (c1 < 0x80) {
    used = 2;
    bios_char(c1, static_cast<std::uint8_t>(kAlt | (std::isupper(c1) ? kShift : 0)), e.key);
    return kEvent;
  }
  int code;
  std::size_t u;
  Result r = utf8_char(b.substr(1), code, u);
  if (r == kNeedMore) {
    if (!timed_out) return kNeedMore;
    used = b.size();
    e.kind = InputEvent::kIgnored;
    return kEvent;
  }
  used = 1 + u;
  if (code > 0)
    bios_char(static_cast<std::uint8_t>(code), kAlt, e.key);
  else
    e.kind = InputEvent::kIgnored;
  return kEvent;
}

KeyDecoder::Result KeyDecoder::decode_dcs(std::string_view b, bool timed_out, InputEvent& e,
                                          std::size_t& used) {
  // DCS text ST, the string terminator being ESC \. An ESC before anything
  // else ends the string unfinished; so does a string longer than any
  // answer, or the input falling quiet in the middle of one.
  constexpr std::size_t kLongest = 256;
  e.kind = InputEvent::kIgnored;
  std::size_t end = b.find('\x1b', 2);
  if (end == std::string_view::npos || end >= kLongest) {
    if (b.size() < kLongest && !timed_out) return kNeedMore;
    used = std::min(b.size(), kLongest);
    return kEvent;
  }
  if (end + 1 >= b.size()) {
    if (!timed_out) return kNeedMore;
    used = b.size();
    return kEvent;
  }
  if (b[end + 1] != '\\') {
    used = end;
    return kEvent;
  }
  used = end + 2;
  std::string_view body = b.substr(2, end - 2);
  if (body.substr(0, 2) == ">|") {
    e.kind = InputEvent::kVersionReply;
    e.text = std::string(body.substr(2));
  }
  return kEvent;
}

KeyDecoder::Result KeyDecoder::decode_csi(std::string_view b, InputEvent& e, std::size_t& used) {
  // CSI [prefix] params [intermediates] final
  std::size_t i = 2;
  CsiSequence s;
  if (b[i] == '[') {
    // The Linux console's F1-F5: CSI [ A-E.
    if (b.size() < 4) return kNeedMore;
    used = 4;
    if (!table_key(b.substr(0, 4), 0, e)) e.kind = InputEvent::kIgnored;
    return kEvent;
  }
  if (const auto cut = read_csi(b, i, s, e, used)) return *cut;
  const std::vector<long>& params = s.params;
  if (s.rxvt_shift) {
    std::string seq = "\x1b[" + std::to_string(params[0]) + "~";
    if (!table_key(seq, kShift, e)) e.kind = InputEvent::kIgnored;
    return kEvent;
  }
  const char final = s.final, inter = s.inter;
  // kitty's event types: 1 press, 2 repeat, 3 release. A key's release is no
  // key of its own.
  const bool released = s.event_type == 3;
  if (const auto mouse = csi_mouse(b, i, s, e, used)) return *mouse;
  if (s.prefix == '?') {
    csi_reply(s, e);
    return kEvent;
  }
  if (s.prefix != 0 || inter != 0 || released) return kEvent;
  if (final == 'u') {
    // kitty: CSI code ; mods u
    if (!code_key(s.param(0, 0), mods_to_shift(s.param(1, 1)), e.key)) return kEvent;
    e.kind = InputEvent::kKey;
    return kEvent;
  }
  if (final == '~' && s.param(0, 0) == 27 && params.size() >= 3) {
    // xterm modifyOtherKeys: CSI 27 ; mods ; code ~
    if (!code_key(s.param(2, 0), mods_to_shift(s.param(1, 1)), e.key)) return kEvent;
    e.kind = InputEvent::kKey;
    return kEvent;
  }
  if (final == '~' && s.param(0, 0) == 200) {
    paste_ = true;  // bracketed paste: text up to CSI 201~
    return kEvent;
  }
  std::uint8_t shift = mods_to_shift(s.param(1, 1));
  if (final == '~' || final == '^' || final == '@') {
    if (params[0] < 0) return kEvent;
    if (final == '^') shift |= kCtrl;
    if (final == '@') shift |= kCtrl | kShift;
    std::string seq = "\x1b[" + std::to_string(params[0]) + "~";
    if (!table_key(seq, shift, e)) e.kind = InputEvent::kIgnored;
    return kEvent;
  }
  // CSI X, CSI 1;m X: cursor keys, Home/End, back tab, keypad 5, and the
  // keys of SS3 X with a modifier (F1-F4, the application keypad). Only so:
  // CSI 0 n, a status report, is no keypad '.'.
  if (params.size() > 2 || params[0] > 1 || params[0] == 0) return kEvent;
  std::string seq = "\x1b[";
  seq += final;
  if (table_key(seq, shift, e)) return kEvent;
  seq[1] = 'O';
  if (table_key(seq, shift, e)) return kEvent;
  e.kind = InputEvent::kIgnored;
  return kEvent;
}

}  // namespace cdfkit::platform
