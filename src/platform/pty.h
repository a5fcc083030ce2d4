// A pseudo-terminal pair, so that the terminal host can be measured and
// tested without a real terminal: the host runs on the slave side, the test
// reads what it wrote and types into the master side.
#pragma once

#include <string>
#include <string_view>

namespace cdfkit::platform {

class PseudoTerminal {
 public:
  PseudoTerminal() = default;
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool open(int rows, int cols);
  int slave_fd() const { return slave_; }
  // What the program wrote to the terminal since the last call.
  std::string drain();
  // Types bytes, as a terminal sends them for keys.
  void send(std::string_view bytes);
  void resize(int rows, int cols);
  // Closes the terminal's side, as a terminal window closed: the program's
  // side reads no more.
  void hang_up();

 private:
  int master_ = -1, slave_ = -1;
};

// CPU time (user and system) this process has used, in seconds.
double process_cpu_seconds();

}  // namespace cdfkit::platform
