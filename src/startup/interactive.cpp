#include "startup/interactive.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/keyscript.h"
#include "platform/screen_picture.h"
#include "platform/terminal.h"
#include "platform/terminal_caps.h"

namespace cdfkit {

using namespace cdfkit::platform;

bool take_interactive_options(std::vector<std::string>& args, InteractiveOptions& o, std::string& error) {
  std::vector<std::string> rest;
  bool keys_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      rest.insert(rest.end(), args.begin() + static_cast<long>(i), args.end());
      break;
    }
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--keys" || a.rfind("--keys=", 0) == 0) {
      std::string keys;
      if (a == "--keys") {
        if (i + 1 >= args.size()) {
          error = "--keys needs a value (a list of keys, see --help)";
          return false;
        }
        keys = args[++i];
      } else {
        keys = a.substr(7);
      }
      std::vector<ScriptEvent> events;
      if (!parse_keys(keys, events, error)) {
        error = "--keys: " + error;
        return false;
      }
      o.keys = keys_given ? o.keys + " " + keys : keys;
      keys_given = true;
      o.headless = true;
    } else if (a == "--screen" || a == "--screen=text") {
      o.screen = kScreenText;
      o.headless = true;
    } else if (a == "--screen=attr") {
      o.screen = kScreenAttr;
      o.headless = true;
    } else if (a == "--screen=svg") {
      o.screen = kScreenSvg;
      o.headless = true;
    } else if (a == "--screen=html") {
      o.screen = kScreenHtml;
      o.headless = true;
    } else if (a.rfind("--screen=", 0) == 0) {
      error = "'" + a +
              "': use --screen (text), --screen=attr (text and attributes), --screen=svg or --screen=html "
              "(a picture)";
      return false;
    } else {
      rest.push_back(a);
    }
  }
  args = rest;
  return true;
}

void print_reports(const std::string& prefix, const std::vector<bstr>& reports) {
  for (auto m = reports.begin(); m != reports.end(); ++m)
    if (std::find(reports.begin(), m, *m) == m)
      std::fprintf(stderr, "%s: %s\n", prefix.c_str(), cp437::to_utf8(*m).c_str());
}

std::string version_line(const std::string& program) {
#ifdef CDFKIT_VERSION
  return program + " (cdfkit) " CDFKIT_VERSION;
#else
  return program + " (cdfkit)";
#endif
}

std::string interactive_help() {
  return std::string(
             "  --headless       run without a terminal, on a scripted keyboard and mouse\n"
             "  --keys KEYS      the keys to feed (implies --headless)\n"
             "  --screen         print the screen as it stood when the keys ran out\n"
             "  --screen=attr    the same, then each cell's attribute in hex\n"
             "  --screen=svg     the same screen as an SVG picture, in its colours\n"
             "  --screen=html    the same screen as an HTML page\n") +
         kKeysSyntaxHelp;
}

namespace {

// What an exit() from inside the program needs to print its screen.
struct HeadlessRun {
  HeadlessHost* host = nullptr;
  int screen = 0;
  bool printed = false;
};
HeadlessRun& current_run() {
  static HeadlessRun r;
  return r;
}

void print_screen() {
  HeadlessRun& r = current_run();
  if (!r.host || r.screen == 0 || r.printed) return;
  r.printed = true;
  bool snapped = !r.host->final_text().empty();
  if (r.screen == kScreenSvg || r.screen == kScreenHtml) {
    const VideoState& v = snapped ? r.host->final_video() : pc().video;
    std::string picture = r.screen == kScreenSvg ? screen_svg(v) : screen_html(v);
    std::fwrite(picture.data(), 1, picture.size(), stdout);
    std::fflush(stdout);
    return;
  }
  std::vector<std::string> text = snapped ? r.host->final_text() : HeadlessHost::screen_text();
  std::vector<std::string> attr = snapped ? r.host->final_attr() : HeadlessHost::screen_attr();
  for (auto& line : text) std::printf("%s\n", line.c_str());
  if (r.screen == kScreenAttr)
    for (auto& line : attr) std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

int run_headless(const InteractiveOptions& o, const std::function<int()>& body, std::uint8_t adapter) {
  HeadlessHost h;
  h.set_adapter(adapter);
  std::vector<ScriptEvent> events;
  std::string error;
  if (o.script != nullptr) {
    events = std::move(*o.script);
    o.script->clear();
  } else if (!parse_keys(o.keys, events, error)) {
    std::fprintf(stderr, "%s: --keys: %s\n", o.program.c_str(), error.c_str());
    return 2;
  }
  h.add(events);
  Host* previous = pc().host;
  set_host(&h);
  reset_pc();
  current_run() = HeadlessRun{&h, o.screen, false};
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    std::atexit(print_screen);  // a program may end through exit()
  }
  int rc;
  try {
    rc = body();
  } catch (const HeadlessHost::Stalled& e) {
    std::fprintf(stderr, "%s: headless run stopped: %s\n", o.program.c_str(), e.what());
    rc = 2;
  } catch (...) {
    current_run() = HeadlessRun{};
    set_host(previous);
    throw;
  }
  print_screen();
  if (o.script != nullptr) *o.script = h.take_script();
  current_run() = HeadlessRun{};
  set_host(previous);
  return rc;
}

}  // namespace

int run_interactive(const InteractiveOptions& o, const std::function<int()>& body) {
  // The warnings about settings the toolkit does not know, told before the
  // screen is taken over.
  std::string said;
  auto say = [&](const std::string& warning) {
    if (warning.empty()) return;
    const std::string line = o.program + ": " + warning + "\n";
    std::fputs(line.c_str(), stderr);
    said += line;
  };
  std::string warning;
  std::uint8_t adapter = detect_adapter(&warning);
  say(warning);
  if (o.headless) {
    say(terminal_settings_warning());
    return run_headless(o, body, adapter);
  }

  TerminalHost t;
  std::string error, caps_warning;
  TerminalCaps caps = detect_terminal_caps(&caps_warning);
  say(caps_warning);
  // A terminal without an alternate screen is cleared on the way in, which
  // takes the warnings with it: they are told again once it is given back.
  auto say_again = [&] {
    if (!caps.alternate_screen && !said.empty() && isatty(STDERR_FILENO)) std::fputs(said.c_str(), stderr);
  };
  Host* previous = pc().host;
  if (!start_terminal(t, caps, error)) {
    std::fprintf(stderr, "%s: %s\n", o.program.c_str(), error.c_str());
    return 2;
  }
  int rc;
  try {
    rc = body();
  } catch (...) {
    stop_terminal(t);
    set_host(previous);
    say_again();
    throw;
  }
  stop_terminal(t);
  set_host(previous);
  say_again();
  return rc;
}

}  // namespace cdfkit
