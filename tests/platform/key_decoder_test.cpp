#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <random>

namespace cdfkit::platform {
namespace {

constexpr std::uint8_t S = kLeftShift, C = kCtrl, A = kAlt;
using F = TermFamily;

// Every event of `bytes`, the input then quiet for `quiet` seconds.
std::vector<InputEvent> decode_all(std::string_view bytes, F family = F::kGeneric, double quiet = 1.0) {
  KeyDecoder d(family);
  std::vector<InputEvent> out;
  std::string buf(bytes);
  for (;;) {
    InputEvent e;
    std::size_t used;
    auto r = d.decode(buf, quiet, e, used);
    if (r != KeyDecoder::kEvent) break;
    buf.erase(0, used);
    if (e.kind != InputEvent::kIgnored) out.push_back(e);
  }
  return out;
}

struct Row {
  const char* bytes;
  std::uint8_t ch, scan, shift;
  F family = F::kGeneric;
};

std::string show(std::string_view s) {
  std::string r;
  for (char c : s) {
    char b[4];
    std::snprintf(b, sizeof b, "%02X ", static_cast<unsigned char>(c));
    r += b;
  }
  return r;
}

TEST(KeyDecoder, SequencesOfEachTerminalFamily) {
  const Row rows[] = {
      // Plain bytes.
      {"a", 'a', 0, 0},
      {"A", 'A', 0, S},
      {"\r", 13, 0, 0},
      {"\t", 9, 0, 0},
      {"\x7f", 8, 0, 0},                            // Backspace
      {"\x08", 8, 0, C},                            // Ctrl+H
      {"\n", 10, 0, C},                             // Ctrl+Enter
      {"\x01", 1, 0, C},                            // Ctrl+A
      {"\x0e", 14, 0, C},                           // Ctrl+N
      {"\x1a", 26, 0, C},                           // Ctrl+Z
      {"\x1d", 29, 0, C},                           // Ctrl+]
      {std::string_view("\0", 1).data(), 0, 3, C},  // Ctrl+Space, Ctrl+@
      {"\xC3\xA9", 130, 0, 0},                      // UTF-8 to code page 437
      {"\xE2\x95\x94", 0xC9, 0, 0},
      // xterm, VTE, tmux: cursor and editing keys, normal and application mode.
      {"\x1b[A", 0, 72, 0},
      {"\x1b[B", 0, 80, 0},
      {"\x1b[C", 0, 77, 0},
      {"\x1b[D", 0, 75, 0},
      {"\x1bOA", 0, 72, 0},
      {"\x1bOB", 0, 80, 0},
      {"\x1bOC", 0, 77, 0},
      {"\x1bOD", 0, 75, 0},
      {"\x1b[H", 0, 71, 0},
      {"\x1b[F", 0, 79, 0},
      {"\x1bOH", 0, 71, 0},
      {"\x1bOF", 0, 79, 0},
      {"\x1b[2~", 0, 82, 0},
      {"\x1b[3~", 0, 83, 0},
      {"\x1b[5~", 0, 73, 0},
      {"\x1b[6~", 0, 81, 0},
      {"\x1b[Z", 0, 15, S},
      {"\x1bOM", 13, 0, 0},
      // xterm modifiers.
      {"\x1b[1;5D", 0, 115, C},
      {"\x1b[1;5C", 0, 116, C},
      {"\x1b[1;5A", 0, 141, C},
      {"\x1b[1;2B", 0, 80, S},
      {"\x1b[1;3A", 0, 152, A},
      {"\x1b[1;5H", 0, 119, C},
      {"\x1b[1;5F", 0, 117, C},
      {"\x1b[3;2~", 0, 83, S},
      {"\x1b[2;2~", 0, 82, S},
      {"\x1b[3;5~", 0, 147, C},
      {"\x1b[6;5~", 0, 118, C},
      {"\x1b[5;3~", 0, 153, A},
      {"\x1b[1;2P", 0, 84, S},
      {"\x1b[1;5P", 0, 94, C},
      {"\x1b[1;3P", 0, 104, A},
      {"\x1b[1;5S", 0, 97, C},
      {"\x1b[15;2~", 0, 88, S},
      {"\x1b[24;5~", 0, 138, C},
      {"\x1bO2Q", 0, 85, S},  // older xterm, konsole: SS3 with a modifier
      // F-keys: xterm/VTE SS3, the tilde forms, F11, F12.
      {"\x1bOP", 0, 59, 0},
      {"\x1bOQ", 0, 60, 0},
      {"\x1bOR", 0, 61, 0},
      {"\x1bOS", 0, 62, 0},
      {"\x1b[15~", 0, 63, 0},
      {"\x1b[17~", 0, 64, 0},
      {"\x1b[18~", 0, 65, 0},
      {"\x1b[19~", 0, 66, 0},
      {"\x1b[20~", 0, 67, 0},
      {"\x1b[21~", 0, 68, 0},
      {"\x1b[23~", 0, 133, 0},
      {"\x1b[24~", 0, 134, 0},
      // rxvt.
      {"\x1b[11~", 0, 59, 0},
      {"\x1b[12~", 0, 60, 0},
      {"\x1b[13~", 0, 61, 0},  // also kitty's F3
      {"\x1b[14~", 0, 62, 0},
      {"\x1b[7~", 0, 71, 0},
      {"\x1b[8~", 0, 79, 0},
      {"\x1b[a", 0, 72, S},
      {"\x1b[b", 0, 80, S},
      {"\x1b[c", 0, 77, S},
      {"\x1b[d", 0, 75, S},
      {"\x1bOa", 0, 141, C},
      {"\x1bOb", 0, 145, C},
      {"\x1bOc", 0, 116, C},
      {"\x1bOd", 0, 115, C},
      {"\x1b[3$", 0, 83, S},
      {"\x1b[2$", 0, 82, S},
      {"\x1b[3^", 0, 147, C},
      {"\x1b[11^", 0, 94, C},
      {"\x1b[5@", 0, 132, C | S},
      {"\x1b\x1b[A", 0, 152, A},  // Alt+Up
      {"\x1b[25~", 0, 86, S, F::kRxvt},
      {"\x1b[26~", 0, 87, S, F::kRxvt},
      {"\x1b[28~", 0, 88, S, F::kRxvt},
      {"\x1b[29~", 0, 89, S, F::kRxvt},
      {"\x1b[31~", 0, 90, S, F::kRxvt},
      {"\x1b[32~", 0, 91, S, F::kRxvt},
      {"\x1b[33~", 0, 92, S, F::kRxvt},
      {"\x1b[34~", 0, 93, S, F::kRxvt},
      // Linux console.
      {"\x1b[1~", 0, 71, 0, F::kLinuxConsole},
      {"\x1b[4~", 0, 79, 0, F::kLinuxConsole},
      {"\x1b[[A", 0, 59, 0, F::kLinuxConsole},
      {"\x1b[[B", 0, 60, 0, F::kLinuxConsole},
      {"\x1b[[C", 0, 61, 0, F::kLinuxConsole},
      {"\x1b[[D", 0, 62, 0, F::kLinuxConsole},
      {"\x1b[[E", 0, 63, 0, F::kLinuxConsole},
      {"\x1b[25~", 0, 84, S, F::kLinuxConsole},
      {"\x1b[26~", 0, 85, S, F::kLinuxConsole},
      {"\x1b[28~", 0, 86, S, F::kLinuxConsole},
      {"\x1b[29~", 0, 87, S, F::kLinuxConsole},
      {"\x1b[31~", 0, 88, S, F::kLinuxConsole},
      {"\x1b[32~", 0, 89, S, F::kLinuxConsole},
      {"\x1b[33~", 0, 90, S, F::kLinuxConsole},
      {"\x1b[34~", 0, 91, S, F::kLinuxConsole},
      // Alt as an ESC prefix.
      {"\x1b"
       "f",
       0, 33, A},
      {"\x1b"
       "F",
       0, 33, A | S},
      {"\x1b"
       "1",
       0, 120, A},
      {"\x1b\r", 0, 28, A},
      {"\x1b\x7f", 0, 14, A},
      {"\x1b\t", 0, 165, A},
      {"\x1b!", '!', 0, A},  // no PC code: the character with Alt held
      // xterm modifyOtherKeys and the kitty keyboard protocol tell Ctrl+M,
      // Ctrl+I and Ctrl+H from Enter, Tab and Backspace.
      {"\x1b[27;5;109~", 13, 0, C},
      {"\x1b[27;5;105~", 9, 0, C},
      {"\x1b[27;5;104~", 8, 0, C},
      {"\x1b[27;6;65~", 1, 0, C | S},
      {"\x1b[27;5;13~", 10, 0, C},
      {"\x1b[109;5u", 13, 0, C},
      {"\x1b[105;5u", 9, 0, C},
      {"\x1b[104;5u", 8, 0, C},
      {"\x1b[120;3u", 0, 45, A},
      {"\x1b[13;5u", 10, 0, C},  // tmux after CSI >4;2m: Ctrl+Enter
      {"\x1b[27u", 27, 0, 0},
      {"\x1b[127;5u", 127, 0, C},
      {"\x1b[97;69u", 1, 0, C},  // Caps Lock (64) has no place in the shift byte
      {"\x1b[9;2u", 0, 15, S},
      {"\x1b[P", 0, 59, 0},  // kitty: F1 as CSI P
      {"\x1b[1;6Q", 0, 95, C | S},
  };
  for (const Row& r : rows) {
    std::string bytes = r.bytes[0] ? r.bytes : std::string(1, '\0');
    auto ev = decode_all(bytes, r.family);
    ASSERT_EQ(ev.size(), 1u) << show(bytes);
    EXPECT_EQ(ev[0].kind, InputEvent::kKey) << show(bytes);
    EXPECT_EQ(ev[0].key.ch, r.ch) << show(bytes);
    EXPECT_EQ(ev[0].key.scan, r.scan) << show(bytes);
    EXPECT_EQ(ev[0].key.shift, r.shift) << show(bytes);
    EXPECT_EQ(ev[0].key.raw, bytes);
  }
}

TEST(KeyDecoder, LoneEscapeWaitsBrieflyForTheRestOfASequence) {
  KeyDecoder d;
  InputEvent e;
  std::size_t used;
  EXPECT_EQ(d.decode("\x1b", 0.0, e, used), KeyDecoder::kNeedMore);
  EXPECT_EQ(d.decode("\x1b[1;5", 0.01, e, used), KeyDecoder::kNeedMore);
  EXPECT_EQ(d.decode("\x1b", KeyDecoder::kEscapeTimeout, e, used), KeyDecoder::kEvent);
  EXPECT_EQ(e.key.ch, 27);
  EXPECT_LE(KeyDecoder::kEscapeTimeout, 0.05);
  // Split across reads, a sequence still decodes whole.
  EXPECT_EQ(d.decode("\x1b[3", 0.0, e, used), KeyDecoder::kNeedMore);
  EXPECT_EQ(d.decode("\x1b[3~", 0.0, e, used), KeyDecoder::kEvent);
  EXPECT_EQ(e.key.scan, 83);
  EXPECT_EQ(d.decode("\xE2\x95", 0.0, e, used), KeyDecoder::kNeedMore);
  // rxvt's Alt+Up (ESC ESC [A) split behind the second Escape is still Alt+Up.
  EXPECT_EQ(d.decode("\x1b\x1b", 0.0, e, used), KeyDecoder::kNeedMore);
  EXPECT_EQ(d.decode("\x1b\x1b[A", 0.0, e, used), KeyDecoder::kEvent);
  EXPECT_EQ(used, 4u);
  EXPECT_EQ(e.key.scan, 152);  // Alt+Up
  EXPECT_EQ(d.decode("", 0.0, e, used), KeyDecoder::kEmpty);

  // An overlong sequence is cut at the same byte whether it came at once or
  // a byte at a time.
  const std::string overlong = "\x1b[4444444" + std::string(60, ':') + "4A";
  KeyDecoder whole;
  ASSERT_EQ(whole.decode(overlong, 0.0, e, used), KeyDecoder::kEvent);
  const std::size_t cut = used;
  std::size_t n = 1;
  while (d.decode(std::string_view(overlong).substr(0, n), 0.0, e, used) == KeyDecoder::kNeedMore) ++n;
  EXPECT_EQ(used, cut);
  EXPECT_EQ(e.kind, InputEvent::kIgnored);

  // Escape twice, Escape then a key, a broken sequence given up.
  auto ev = decode_all("\x1b\x1b");
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[1].key.ch, 27);
  ev = decode_all("\x1b[");
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].key.scan, 26);  // Alt+[
  EXPECT_TRUE(decode_all("\x1b[1;").empty());
  ev = decode_all("\x1b[1;5Dx");
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[1].key.ch, 'x');
}

TEST(KeyDecoder, MouseReportsAnswersAndPaste) {
  auto ev = decode_all("\x1b[<0;12;5M\x1b[<35;13;6M\x1b[<0;13;6m\x1b[<64;1;1M\x1b[<2;1;1M");
  ASSERT_EQ(ev.size(), 4u);  // the wheel is dropped
  EXPECT_EQ(ev[0].kind, InputEvent::kMouse);
  EXPECT_TRUE(ev[0].press);
  EXPECT_EQ(ev[0].button, 0);
  EXPECT_EQ(ev[0].col, 12);
  EXPECT_EQ(ev[0].row, 5);
  EXPECT_TRUE(ev[1].motion);
  EXPECT_EQ(ev[1].button, 3);
  EXPECT_EQ(ev[1].key.raw, "\x1b[<35;13;6M");  // the key tester shows it
  EXPECT_TRUE(ev[2].release);
  EXPECT_EQ(ev[3].button, 2);

  ev = decode_all("\x1b[M !%\x1b[M#!%\x1b[Ma!!");  // X10 form: press left at 5,1; release; wheel
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_TRUE(ev[0].press);
  EXPECT_EQ(ev[0].col, 1);
  EXPECT_EQ(ev[0].row, 5);
  EXPECT_TRUE(ev[1].release);

  ev = decode_all("\x1b[?1u\x1b[?62;22c\x1b[?2026;2$y\x1b[>1;4000;0c");
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0].kind, InputEvent::kKittyReply);
  EXPECT_EQ(ev[0].value, 1);
  EXPECT_EQ(ev[1].kind, InputEvent::kDeviceReply);
  EXPECT_EQ(ev[2].kind, InputEvent::kModeReply);
  EXPECT_EQ(ev[2].value, 2026);

  // Pasted text is typed, its line ends as Enter, escapes inside are inert.
  ev = decode_all("\x1b[200~a\x1b[A\r\nb\xC3\xA9\x1b[201~\x1b[A");
  std::string got;
  for (auto& e : ev) got += static_cast<char>(e.key.ch ? e.key.ch : 'X');
  EXPECT_EQ(got, "a[A\rb\x82X");

  // A pasted CR LF split between two reads is one Enter, not two.
  KeyDecoder d;
  InputEvent e;
  std::size_t used;
  ASSERT_EQ(d.decode("\x1b[200~", 0.0, e, used), KeyDecoder::kEvent);
  EXPECT_EQ(d.decode("\r", 0.0, e, used), KeyDecoder::kNeedMore);
  ASSERT_EQ(d.decode("\r\n", 0.0, e, used), KeyDecoder::kEvent);
  EXPECT_EQ(used, 2u);
  EXPECT_EQ(e.key.ch, 13);
  ASSERT_EQ(d.decode("\r", KeyDecoder::kEscapeTimeout, e, used), KeyDecoder::kEvent);  // a lone CR at the end
  EXPECT_EQ(e.key.ch, 13);
}

// A paste's end marker split by a pause longer than a key sequence's still
// ends the paste; a lone Escape inside a paste that never ends ends it.
TEST(KeyDecoder, SplitPasteEndAndLoneEscapeInAPaste) {
  KeyDecoder d;
  InputEvent e;
  std::size_t used;
  std::string buf = "\x1b[200~ab\x1b";
  std::string typed;
  auto run = [&](double quiet) {
    for (;;) {
      auto r = d.decode(buf, quiet, e, used);
      if (r != KeyDecoder::kEvent) return r;
      buf.erase(0, used);
      if (e.kind == InputEvent::kKey) typed += static_cast<char>(e.key.ch);
    }
  };
  EXPECT_EQ(run(0.1), KeyDecoder::kNeedMore);  // past the Escape timeout, still waiting
  EXPECT_EQ(typed, "ab");
  EXPECT_EQ(buf, "\x1b");
  EXPECT_EQ(d.patience(buf), KeyDecoder::kPasteEndTimeout);
  buf += "[20";
  EXPECT_EQ(run(0.1), KeyDecoder::kNeedMore);
  buf += "1~";
  EXPECT_EQ(run(0.0), KeyDecoder::kEmpty);
  EXPECT_FALSE(d.in_paste());
  EXPECT_EQ(typed, "ab");
  buf = "\x1b";
  EXPECT_EQ(d.patience(buf), KeyDecoder::kEscapeTimeout);
  EXPECT_EQ(run(KeyDecoder::kEscapeTimeout), KeyDecoder::kEmpty);
  EXPECT_EQ(typed, "ab\x1b");  // Escape is the Escape key again

  struct Case {
    const char* after;  // what follows the pasted "x" before the input falls quiet
    const char* typed;
    bool pasting;  // after it
  } cases[] = {
      {"\x1b", "x\x1b", false},      // a lone Escape: the key, and the paste is over
      {"\x1b[20", "x", false},       // a marker cut short: dropped, the paste over
      {"\x1b\x1b", "x\x1b", false},  // the first ESC pasted, the second the key
      {"\x1b[A", "x[A", true},       // no marker: the ESC is pasted (and dropped)
  };
  for (const auto& c : cases) {
    KeyDecoder p;
    std::string rest = std::string("\x1b[200~x") + c.after, got;
    for (;;) {
      auto r = p.decode(rest, KeyDecoder::kPasteEndTimeout, e, used);
      if (r != KeyDecoder::kEvent) break;
      rest.erase(0, used);
      if (e.kind == InputEvent::kKey) got += static_cast<char>(e.key.ch);
    }
    EXPECT_EQ(got, c.typed) << show(c.after);
    EXPECT_EQ(p.in_paste(), c.pasting) << show(c.after);
    // Whichever way, Escape gets through once the input is quiet.
    EXPECT_EQ(p.decode("\x1b", KeyDecoder::kPasteEndTimeout, e, used), KeyDecoder::kEvent);
    EXPECT_EQ(e.key.ch, 27) << show(c.after);
  }
}

TEST(KeyDecoder, RandomBytesNeverCrashOrStall) {
  std::mt19937 rng(12345);
  const std::string alphabet = "\x1b[O;~<>?$^@u0123456789ABCDPQRSZMm\r\t\x7f\xC3\xE2\x95\x80\xA9";
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    int n = static_cast<int>(rng() % 40);
    for (int i = 0; i < n; ++i)
      bytes += rng() % 4 ? alphabet[rng() % alphabet.size()] : static_cast<char>(rng() % 256);
    KeyDecoder d(static_cast<F>(rng() % 3));
    std::string buf = bytes;
    int steps = 0;
    for (;;) {
      InputEvent e;
      std::size_t used = 0;
      auto r = d.decode(buf, 1.0, e, used);
      if (r == KeyDecoder::kEmpty) break;
      ASSERT_NE(r, KeyDecoder::kNeedMore) << show(bytes);  // quiet long enough: always decided
      ASSERT_GE(used, 1u);
      ASSERT_LE(used, buf.size());
      buf.erase(0, used);
      ASSERT_LT(++steps, 1000);
    }
  }
}

// The keypad as each terminal family sends it, in both keypad modes: its
// digits and operators arrive as characters, its cursor keys as theirs,
// keypad 5 without NumLock as its own code, and Ctrl and Alt as a PC keypad
// gives them with those keys.
TEST(KeyDecoder, KeypadKeysOfEachTerminalFamily) {
  const Row rows[] = {
      // xterm, VTE: keypad 5 without NumLock, plain, in application cursor
      // mode and with modifiers (Alt gives no code: the key with Alt held).
      {"\x1b[E", 0, 76, 0},
      {"\x1bOE", 0, 76, 0},
      {"\x1b[1;5E", 0, 143, C},
      {"\x1b[1;2E", 0, 76, S},
      {"\x1b[1;3E", 0, 76, A},
      // Application keypad: SS3 p-y the digits, SS3 j-o, X and l the operators.
      {"\x1bOp", '0', 0, 0},
      {"\x1bOq", '1', 0, 0},
      {"\x1bOu", '5', 0, 0},
      {"\x1bOy", '9', 0, 0},
      {"\x1bOn", '.', 0, 0},
      {"\x1bOo", '/', 0, 0},
      {"\x1bOj", '*', 0, 0},
      {"\x1bOm", '-', 0, 0},
      {"\x1bOk", '+', 0, 0},
      {"\x1bOX", '=', 0, 0},
      {"\x1bOl", ',', 0, 0},
      {"\x1bOM", 13, 0, 0},
      // ... with modifiers, in the old SS3 m X and the CSI 1;m X forms.
      {"\x1bO5j", 0, 150, C},
      {"\x1b[1;5o", 0, 149, C},
      {"\x1b[1;3o", 0, 164, A},
      {"\x1b[1;5M", 10, 0, C},  // Ctrl+keypad Enter is Ctrl+Enter
      {"\x1bO3M", 0, 166, A},
      {"\x1bO5q", 0, 117, C},  // Ctrl+keypad 1 is Ctrl+End, NumLock or not
      {"\x1bO2q", '1', 0, S},
      {"\x1b[1;3m", 0, 74, A},
      {"\x1b[1;3k", 0, 78, A},
      // kitty: every keypad key by its own code, with modifiers and event
      // types (press 1, repeat 2), NumLock (128) left out.
      {"\x1b[57399u", '0', 0, 0},
      {"\x1b[57404u", '5', 0, 0},
      {"\x1b[57408u", '9', 0, 0},
      {"\x1b[57409u", '.', 0, 0},
      {"\x1b[57410u", '/', 0, 0},
      {"\x1b[57411u", '*', 0, 0},
      {"\x1b[57412u", '-', 0, 0},
      {"\x1b[57413u", '+', 0, 0},
      {"\x1b[57414u", 13, 0, 0},
      {"\x1b[57415u", '=', 0, 0},
      {"\x1b[57416u", ',', 0, 0},
      {"\x1b[57417u", 0, 75, 0},
      {"\x1b[57418u", 0, 77, 0},
      {"\x1b[57419u", 0, 72, 0},
      {"\x1b[57420u", 0, 80, 0},
      {"\x1b[57421u", 0, 73, 0},
      {"\x1b[57422u", 0, 81, 0},
      {"\x1b[57423u", 0, 71, 0},
      {"\x1b[57424u", 0, 79, 0},
      {"\x1b[57425u", 0, 82, 0},
      {"\x1b[57426u", 0, 83, 0},
      {"\x1b[57427u", 0, 76, 0},
      {"\x1b[57427;5u", 0, 143, C},
      {"\x1b[57414;5u", 10, 0, C},
      {"\x1b[57414;3u", 0, 166, A},
      {"\x1b[57400;5u", 0, 117, C},
      {"\x1b[57399;5u", 0, 146, C},
      {"\x1b[57408;5u", 0, 132, C},
      {"\x1b[57409;5u", 0, 147, C},
      {"\x1b[57400;3u", 0, 120, A},  // Alt+keypad 1 as Alt+1
      {"\x1b[57399;3u", 0, 129, A},
      {"\x1b[57410;5u", 0, 149, C},
      {"\x1b[57411;3u", 0, 55, A},
      {"\x1b[57412;5u", 0, 142, C},
      {"\x1b[57413;5u", 0, 144, C},
      {"\x1b[57417;5u", 0, 115, C},
      {"\x1b[57419;3u", 0, 152, A},
      {"\x1b[57426;2u", 0, 83, S},
      {"\x1b[57400;129u", '1', 0, 0},
      {"\x1b[57400;1:1u", '1', 0, 0},
      {"\x1b[57400;1:2u", '1', 0, 0},
      {"\x1b[57414;5:1u", 10, 0, C},
      {"\x1b[97:65;2u", 'A', 0, S},  // an alternate key after the code
      // rxvt: the application keypad's SS3 forms, and Alt as an ESC before them.
      {"\x1bOw", '7', 0, 0, F::kRxvt},
      {"\x1b\x1bOq", 0, 120, A, F::kRxvt},
      {"\x1b\x1bOM", 0, 166, A, F::kRxvt},
      // Linux console: keypad 5 without NumLock.
      {"\x1b[G", 0, 76, 0, F::kLinuxConsole},
  };
  for (const Row& r : rows) {
    auto ev = decode_all(r.bytes, r.family);
    ASSERT_EQ(ev.size(), 1u) << show(r.bytes);
    EXPECT_EQ(ev[0].kind, InputEvent::kKey) << show(r.bytes);
    EXPECT_EQ(ev[0].key.ch, r.ch) << show(r.bytes);
    EXPECT_EQ(ev[0].key.scan, r.scan) << show(r.bytes);
    EXPECT_EQ(ev[0].key.shift, r.shift) << show(r.bytes);
  }
}

// kitty reports releases (event type 3) where asked to: they are no keys.
// A status report is no keypad key.
TEST(KeyDecoder, ReleasesAndReportsAreNoKeys) {
  auto ev =
      decode_all("\x1b[57400;1:1u\x1b[57400;1:3u\x1b[97;1:3u\x1b[57414;5:3u\x1b[1;1:3A\x1b[3;1:3~\x1b[0n");
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].key.ch, '1');
}

// The XTVERSION answer, a device control string, whole or split between
// reads; Alt+Shift+P, which begins the same way, once the input is quiet.
TEST(KeyDecoder, DeviceControlStringAnswers) {
  auto ev = decode_all("\x1bP>|XTerm(379)\x1b\\\x1bP1$r0m\x1b\\x");
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].kind, InputEvent::kVersionReply);
  EXPECT_EQ(ev[0].text, "XTerm(379)");
  EXPECT_EQ(ev[1].key.ch, 'x');

  KeyDecoder d;
  InputEvent e;
  std::size_t used;
  EXPECT_EQ(d.decode("\x1bP", 0.0, e, used), KeyDecoder::kNeedMore);
  EXPECT_EQ(d.decode("\x1bP>|tmux 3.3a\x1b", 0.0, e, used), KeyDecoder::kNeedMore);
  ASSERT_EQ(d.decode("\x1bP>|tmux 3.3a\x1b\\", 0.0, e, used), KeyDecoder::kEvent);
  EXPECT_EQ(e.kind, InputEvent::kVersionReply);
  EXPECT_EQ(e.text, "tmux 3.3a");
  ASSERT_EQ(d.decode("\x1bP", KeyDecoder::kEscapeTimeout, e, used), KeyDecoder::kEvent);
  EXPECT_EQ(e.kind, InputEvent::kKey);
  EXPECT_EQ(e.key.scan, 25);
  EXPECT_EQ(e.key.shift, A | S);
  // A string cut off: dropped once the input is quiet, never typed.
  EXPECT_TRUE(decode_all("\x1bP>|xterm").empty());
  ev = decode_all("\x1bP>|xterm\x1b[A");
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].key.scan, 72);
}

// A mouse report carries the shift keys held with it, in both forms.
TEST(KeyDecoder, MouseReportsCarryTheirShiftKeys) {
  auto ev = decode_all("\x1b[<16;1;1M\x1b[<0;1;1m\x1b[<12;1;1M\x1b[M0!!");
  ASSERT_EQ(ev.size(), 4u);
  EXPECT_EQ(ev[0].key.shift, C);
  EXPECT_EQ(ev[1].key.shift, 0);
  EXPECT_EQ(ev[2].key.shift, S | A);
  EXPECT_EQ(ev[3].key.shift, C);  // X10: button byte 32 + 16
  EXPECT_TRUE(ev[3].press);
}

}  // namespace
}  // namespace cdfkit::platform
