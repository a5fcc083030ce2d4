// The terminal host: shows the emulated PC screen on the controlling terminal
// (/dev/tty) and feeds the keyboard and mouse from it. The terminal is put
// back as it was on every way out: close(), exit(), and the signals that end
// or stop a program.
#pragma once

#include <memory>
#include <string>

#include "platform/pc.h"
#include "platform/terminal_caps.h"

namespace cdfkit::platform {

class TerminalHost : public Host {
 public:
  TerminalHost();
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  // Takes over the terminal: raw mode, alternate screen, mouse and key
  // reporting, as far as `caps` (by default what the environment and
  // terminfo say, see detect_terminal_caps) has them. False with a message,
  // and nothing written, when there is no terminal to talk to or it cannot
  // show the screen.
  bool open(std::string& error);
  bool open(const TerminalCaps& caps, std::string& error);
  // The same on a terminal already open (a pseudo-terminal in tests and
  // measurements); the descriptor stays the caller's.
  bool open_on(int fd, std::string& error);
  bool open_on(int fd, const TerminalCaps& caps, std::string& error);
  // What the terminal was found to show (valid once open).
  const TerminalCaps& caps() const;
  // Gives the terminal back as it was. Safe to call twice.
  void close();
  bool is_open() const;

  void present() override;
  void wait_input(double seconds) override;
  void take_input() override;
  bool wake_on(int fd) override;
  double clock() override;
  Date date() override;
  void beep(int hz, double seconds) override;
  bool has_mouse() override;
  // Hands the terminal to the program as the user had it (normal screen,
  // line mode, cursor shown, no key or mouse reporting), runs it with the
  // terminal as its input and output, and takes the terminal back: the
  // alternate screen and raw mode again, the whole screen drawn afresh at
  // the next present.
  int run_command(const std::string& command) override;
  int text_rows_available() override;
  void screen_resized() override;

  // Bytes written to the terminal so far (for measurements).
  std::size_t bytes_written() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// What a program's start does: takes over the terminal, installs the adapter
// the environment asks for (see detect_adapter; a warning about a bad
// CDFKIT_ADAPTER goes to `warning`, as do those of the terminal settings)
// or the monochrome one on a terminal with fewer than 8 colours, makes the
// terminal the host and switches the machine on. False with a message when
// there is no terminal or it cannot show the screen.
bool start_terminal(TerminalHost& terminal, std::string& error, std::string* warning = nullptr);
// The same with the terminal's capabilities found beforehand.
bool start_terminal(TerminalHost& terminal, const TerminalCaps& caps, std::string& error,
                    std::string* warning = nullptr);
// Gives the terminal back and leaves the machine without a host.
void stop_terminal(TerminalHost& terminal);

}  // namespace cdfkit::platform
