// Terminal input of arbitrary bytes for each terminal family, decoded all at
// once and as it arrives from a slow link in pieces of a few bytes (each piece
// within the Escape timeout of the last): both must give the same events.
// Every call must take bytes or ask for more, once the input has been quiet
// for long nothing may be left undecided, and after any input (with pauses
// too) the decoder still reads keys.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz.h"
#include "platform/key_decoder.h"

using namespace cdfkit::platform;

namespace {

std::string describe(const InputEvent& e) {
  std::string s = std::to_string(e.kind) + " ch" + std::to_string(e.key.ch) + " scan" +
                  std::to_string(e.key.scan) + " shift" + std::to_string(e.key.shift) + " keyscan" +
                  std::to_string(e.keyscan);
  if (e.kind == InputEvent::kMouse)
    s += " at " + std::to_string(e.row) + "," + std::to_string(e.col) + " b" + std::to_string(e.button) +
         (e.press ? " press" : "") + (e.release ? " release" : "") + (e.motion ? " motion" : "");
  s += " value" + std::to_string(e.value) + " raw";
  for (unsigned char c : e.key.raw) s += " " + std::to_string(c);
  return s;
}

// Decodes `input` delivered `piece` bytes at a time (0: all at once). With
// `pauses`, the link goes quiet for long at every second read that leaves a
// sequence unfinished. At the end, a paste's end marker and a key must come
// through as themselves, whatever state the input left behind.
std::vector<std::string> decode_all(TermFamily family, std::string_view input, std::size_t piece,
                                    bool pauses) {
  KeyDecoder decoder(family);
  std::vector<std::string> events;
  std::string buffer;
  std::size_t delivered = 0;
  auto deliver = [&] {
    std::size_t n = piece == 0 ? input.size() - delivered : std::min(piece, input.size() - delivered);
    buffer.append(input.substr(delivered, n));
    delivered += n;
  };
  deliver();
  bool pause = false;
  int waits = 0;
  while (!buffer.empty() || delivered < input.size()) {
    const double quiet = delivered < input.size() && !pause ? 0.0 : 1.0;
    InputEvent e;
    std::size_t used = 0;
    KeyDecoder::Result r = decoder.decode(buffer, quiet, e, used);
    if (r != KeyDecoder::kEvent) {
      FUZZ_EXPECT(r == KeyDecoder::kEmpty || quiet == 0.0, "undecided after a long quiet time");
      if (r == KeyDecoder::kNeedMore && pauses && ++waits % 2 == 1) {
        pause = true;
        continue;
      }
      pause = false;
      deliver();
      continue;
    }
    FUZZ_EXPECT(used >= 1 && used <= buffer.size(), std::to_string(used));
    events.push_back(describe(e));
    buffer.erase(0, used);
  }
  InputEvent e;
  std::size_t used = 0;
  FUZZ_EXPECT(decoder.decode("\x1b[201~", 1.0, e, used) == KeyDecoder::kEvent && used == 6, "paste end");
  FUZZ_EXPECT(decoder.decode("x", 1.0, e, used) == KeyDecoder::kEvent && e.kind == InputEvent::kKey &&
                  e.key.ch == 'x' && !decoder.in_paste(),
              "a key after the input: " + describe(e));
  return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const TermFamily family = static_cast<TermFamily>(data[0] % 3);
  const std::size_t piece = data[1] % 8 + 1;
  std::string_view input(reinterpret_cast<const char*>(data) + 2, size - 2);
  std::vector<std::string> whole = decode_all(family, input, 0, false);
  std::vector<std::string> pieces = decode_all(family, input, piece, false);
  decode_all(family, input, piece, true);
  for (std::size_t i = 0; i < whole.size() && i < pieces.size(); ++i)
    FUZZ_EXPECT(whole[i] == pieces[i], "event " + std::to_string(i) + ": " + whole[i] + " / " + pieces[i]);
  FUZZ_EXPECT(whole.size() == pieces.size(),
              std::to_string(whole.size()) + " / " + std::to_string(pieces.size()));
  return 0;
}
