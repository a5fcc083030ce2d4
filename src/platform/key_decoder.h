// Turns the bytes a terminal sends into keys as the BIOS delivers them, mouse
// reports and the terminal's answers to our queries. Pure: no I/O and no
// clock of its own; the caller says how long the input has been quiet, which
// decides whether a lone ESC is the Escape key or the start of a sequence.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc.h"

namespace cdfkit::platform {

// Terminals whose function keys collide with other terminals' sequences.
enum class TermFamily { kGeneric, kLinuxConsole, kRxvt };

struct InputEvent {
  enum Kind {
    kKey,
    kMouse,         // SGR mouse report
    kKittyReply,    // CSI ? flags u: the kitty keyboard protocol is there
    kDeviceReply,   // CSI ? ... c (primary device attributes)
    kModeReply,     // CSI ? mode ; value $ y
    kVersionReply,  // DCS > | name and version ST (XTVERSION)
    kIgnored,       // a sequence nobody asked for, swallowed
  } kind = kIgnored;
  Key key;                   // kKey; for kMouse too its shift bits and raw bytes
  std::uint8_t keyscan = 0;  // kKey from a sequence: the key's own scan code
  // kMouse: 1-based terminal cell; button 0 left, 1 middle, 2 right, 3 none;
  // wheel reports are ignored.
  int row = 0, col = 0, button = 0;
  bool press = false, release = false, motion = false;
  int value = 0;     // kKittyReply flags, kModeReply mode
  std::string text;  // kVersionReply: the terminal's name and version
};

class KeyDecoder {
 public:
  // A lone ESC followed by nothing for this long is the Escape key: long
  // enough for the rest of a sequence split by a slow link, short enough
  // not to be felt (curses programs wait a second).
  static constexpr double kEscapeTimeout = 0.04;
  // Inside a paste, the bytes of a begun end marker are waited for this
  // long; then a lone ESC is the Escape key and ends the paste.
  static constexpr double kPasteEndTimeout = 0.5;

  enum Result { kEvent, kNeedMore, kEmpty };

  explicit KeyDecoder(TermFamily family = TermFamily::kGeneric) : family_(family) {}

  // Decodes the first event of `bytes` and says how many bytes it took.
  // kNeedMore: the bytes begin a sequence that is not complete yet (and
  // `quiet` seconds since the last byte are too few to decide otherwise);
  // call again with more bytes or a longer quiet time. kEmpty: no bytes.
  Result decode(std::string_view bytes, double quiet, InputEvent& event, std::size_t& used);

  bool in_paste() const { return paste_; }
  // How long the input must be quiet before `pending` bytes, which decode()
  // answered with kNeedMore, are decided.
  double patience(std::string_view pending) const {
    return paste_ && !pending.empty() && pending[0] == '\x1b' ? kPasteEndTimeout : kEscapeTimeout;
  }

 private:
  Result decode_escape(std::string_view b, double quiet, InputEvent& e, std::size_t& used);
  Result decode_csi(std::string_view b, InputEvent& e, std::size_t& used);
  Result decode_dcs(std::string_view b, bool timed_out, InputEvent& e, std::size_t& used);
  bool table_key(std::string_view seq, int mods, InputEvent& e);

  TermFamily family_;
  bool paste_ = false;
};

}  // namespace cdfkit::platform
