// Storms on the terminal host, through a pseudo-terminal: bursts of random
// bytes, sequences split at every byte, a thousand resizes, mouse reports
// outside the screen, a 1 MB paste. After each, nothing is stuck: typed keys
// arrive as keys, and closing gives the terminal back.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include "platform/pty.h"
#include "platform/terminal.h"

namespace cdfkit::platform {
namespace {

bool has(const std::string& s, const std::string& what) { return s.find(what) != std::string::npos; }

// A terminal host on a fresh pseudo-terminal, given back at the end.
struct Session {
  Session(int rows, int cols) {
    ok = pty.open(rows, cols) && host.open_on(pty.slave_fd(), TerminalCaps{}, error);
    set_host(&host);
    reset_pc();
    pty.drain();
  }
  ~Session() {
    host.close();
    set_host(nullptr);
    reset_pc();
  }
  // The keys that come until the input has been quiet for a while (longer
  // than any sequence is waited for).
  std::vector<Key> settle() {
    std::vector<Key> got;
    for (int quiet = 0; quiet < 3;) {
      host.wait_input(0.2);
      bool any = false;
      Key k;
      while (key_waiting() && read_key(k)) got.push_back(k), any = true;
      quiet = any ? 0 : quiet + 1;
      pty.drain();
    }
    return got;
  }
  // `n` keys, waiting for them up to a generous limit.
  std::vector<Key> keys(std::size_t n) {
    std::vector<Key> got;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (got.size() < n && std::chrono::steady_clock::now() < until) {
      Key k;
      if (read_key(k)) got.push_back(k);
      pty.drain();
    }
    return got;
  }
  // What every storm must leave: typed keys arrive, the terminal comes back.
  void expect_recovered() {
    settle();
    pty.send("ok\x1b[3;2~");
    std::vector<Key> k = keys(3);
    ASSERT_EQ(k.size(), 3u);
    EXPECT_EQ(k[0].ch, 'o');
    EXPECT_EQ(k[1].ch, 'k');
    EXPECT_EQ(k[2].scan, 83);  // Shift+Del, a sequence whole again
    EXPECT_EQ(k[2].shift, kLeftShift);
    host.close();
    std::string restore = pty.drain();
    for (const char* seq : {"\x1b[?1006l", "\x1b[?2004l", "\x1b[?25h", "\x1b[?1049l"})
      EXPECT_TRUE(has(restore, seq)) << seq;
  }

  PseudoTerminal pty;
  TerminalHost host;
  bool ok = false;
  std::string error;
};

struct Storm {
  const char* what;
  void (*run)(Session&);
};

void random_bursts(Session& t) {
  auto& pty = t.pty;
  auto& host = t.host;
  std::mt19937 rng(3);
  for (int burst = 0; burst < 300; ++burst) {
    std::string bytes(std::uniform_int_distribution<>(1, 3000)(rng), '\0');
    // Half the bursts weighted toward the bytes sequences are made of.
    const bool sequences = burst % 2;
    for (char& c : bytes) {
      int r = static_cast<int>(rng() & 0xFF);
      c = static_cast<char>(sequences && r < 160 ? "\x1b[<;0123456789~MmOPu?$y"[r % 23] : r);
    }
    pty.send(bytes);
    host.take_input();
    Key k;
    while (key_waiting() && read_key(k)) {
    }
    pty.drain();
  }
}

void thousand_resizes(Session& t) {
  auto& pty = t.pty;
  auto& host = t.host;
  std::mt19937 rng(5);
  for (int i = 0; i < 1000; ++i) {
    pty.resize(std::uniform_int_distribution<>(1, 80)(rng), std::uniform_int_distribution<>(1, 250)(rng));
    std::raise(SIGWINCH);
    if (i % 7 == 0) host.present();
    pty.drain();
  }
  pty.resize(30, 100);
  std::raise(SIGWINCH);
  locate(1, 1);
  print("X");
  host.present();
  std::string out = pty.drain();
  EXPECT_TRUE(has(out, "\x1b[2J"));      // drawn whole at the size it has now
  EXPECT_TRUE(has(out, "\x1b[3;11H"));   // centred in 100 x 30
  EXPECT_FALSE(has(out, "enlarge it"));  // no notice left over
}

void mouse_outside(Session& t) {
  auto& pty = t.pty;
  auto& host = t.host;
  // The 80 x 25 screen stands at rows 3-27, columns 11-90 of the terminal.
  const char* reports[] = {
      "\x1b[<0;1;1M",        "\x1b[<0;100;30M",       "\x1b[<0;0;0M",
      "\x1b[<0;9999;9999M",  "\x1b[<32;65536;65536M", "\x1b[<0;4294967297;5M",
      "\x1b[<2;91;28M",      "\x1b[<35;-5;-7M",       "\x1b[<0;99999999999999999999;1M",
      "\x1b[<64;5000;5000M", "\x1b[<0;1;1m",          "\x1b[<3;;M",
  };
  for (const char* r : reports) {
    SCOPED_TRACE(::testing::PrintToString(std::string(r)));
    pty.send(r);
    host.wait_input(0.1);
    host.present();
    const MouseState& m = pc().mouse;
    EXPECT_GE(m.x, 0);
    EXPECT_GE(m.y, 0);
    EXPECT_LE(m.x, 79 * 8);
    EXPECT_LE(m.y, 24 * 8);
    pty.drain();
  }
  pty.send("\x1b[<0;50;10m\x1b[<2;50;10m");  // the left and the right button released
  host.wait_input(0.1);
  EXPECT_EQ(pc().mouse.buttons, 0);
}

void megabyte_paste(Session& t) {
  auto& pty = t.pty;
  std::string text(1 << 20, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
  // The terminal writes as fast as the program reads.
  std::thread writer([&] { pty.send("\x1b[200~" + text + "\x1b[201~"); });
  std::vector<Key> got = t.keys(text.size());
  writer.join();
  ASSERT_EQ(got.size(), text.size());
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < text.size(); ++i) wrong += got[i].ch != static_cast<unsigned char>(text[i]);
  EXPECT_EQ(wrong, 0u);
}

// A sequence that never ends: a CSI with a megabyte of parameters, then an
// SGR mouse report as long, sent while the program reads.
void endless_sequences(Session& t) {
  for (const std::string& start : {std::string("\x1b["), std::string("\x1b[<0;")}) {
    std::atomic<bool> sent{false};
    std::thread writer([&] {
      std::string chunk;
      for (int i = 0; i < 4096; ++i) chunk += "12;";
      t.pty.send(start);
      for (int i = 0; i < 80; ++i) t.pty.send(chunk);
      sent = true;
    });
    while (!sent) {
      t.host.take_input();
      Key k;
      while (key_waiting() && read_key(k)) {
      }
      t.pty.drain();
    }
    writer.join();
  }
}

TEST(TerminalStorm, NothingStuckAfterAnyStorm) {
  const Storm storms[] = {
      {"bursts of random bytes", random_bursts},           {"1,000 resizes", thousand_resizes},
      {"mouse reports outside the screen", mouse_outside}, {"a 1 MB paste", megabyte_paste},
      {"sequences that never end", endless_sequences},
  };
  for (const Storm& s : storms) {
    SCOPED_TRACE(s.what);
    Session t(30, 100);
    ASSERT_TRUE(t.ok) << t.error;
    s.run(t);
    t.expect_recovered();
  }
}

// Each sequence split in two at every byte, the halves in separate reads,
// gives what it gives whole.
TEST(TerminalStorm, SequencesSplitAtEveryPosition) {
  Session t(25, 80);
  ASSERT_TRUE(t.ok) << t.error;
  const std::string sequences[] = {
      "\x1bOP",      "\x1b[1;5A",
      "\x1b[3;2~",   "\x1b[27;5;109~",
      "\x1b[109;5u", "\x1b[200~xy\x1b[201~",
      "\r\n",        "\x1b[<0;21;8M\x1b[<0;21;8m",
      "\x1b\x1b[A",  "\x1b[200~a\r\nb\x1b[201~",
      "\x1bOq",      "\x1bP>|tmux\x1b\\a",
  };
  auto describe = [](const std::vector<Key>& keys) {
    std::string s;
    for (const Key& k : keys)
      s += std::to_string(k.ch) + "/" + std::to_string(k.scan) + "/" + std::to_string(k.shift) + " ";
    return s + "mouse " + std::to_string(pc().mouse.x) + "," + std::to_string(pc().mouse.y);
  };
  for (const std::string& seq : sequences) {
    SCOPED_TRACE(::testing::PrintToString(seq));
    pc().mouse.x = pc().mouse.y = 0;
    t.pty.send(seq);
    const std::vector<Key> all = t.settle();
    const std::string whole = describe(all);
    for (std::size_t cut = 1; cut < seq.size(); ++cut) {
      pc().mouse.x = pc().mouse.y = 0;
      t.pty.send(seq.substr(0, cut));
      t.host.take_input();
      t.pty.send(seq.substr(cut));
      std::vector<Key> got = t.keys(all.size());
      // Longer than a lone ESC is waited for: nothing more comes of it.
      t.host.wait_input(0.06);
      t.host.take_input();  // a release held back behind its press
      Key k;
      while (key_waiting() && read_key(k)) got.push_back(k);
      EXPECT_EQ(describe(got), whole) << "cut at " << cut;
    }
  }
}

}  // namespace
}  // namespace cdfkit::platform
