// The terminfo database's answers about a terminal type. term.h defines a
// macro for every capability name, so it is kept to this file.
#include <string>

#include "platform/terminal_caps.h"

#ifdef CDFKIT_HAVE_TERMINFO
#include <curses.h>
#include <term.h>
#endif

namespace cdfkit::platform {

#ifdef CDFKIT_HAVE_TERMINFO
namespace {

std::string text_of(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return "";
  return s;
}

}  // namespace

bool terminfo_built_in() { return true; }

bool query_terminfo(const std::string& term, TerminalFacts& f) {
  int err = 0;
  // Only reads the entry: nothing is written to the descriptor.
  if (setupterm(const_cast<char*>(term.c_str()), 2, &err) != OK) {
    f.terminfo = err == 0 ? TerminalFacts::kNoEntry : TerminalFacts::kNoDatabase;
    return err == 0;
  }
  f.terminfo = TerminalFacts::kFound;
  f.cup = !text_of("cup").empty();
  f.smcup = !text_of("smcup").empty();
  f.kmous = !text_of("kmous").empty();
  f.csr = !text_of("csr").empty();
  f.ri = !text_of("ri").empty();
  f.smkx = text_of("smkx");
  f.rmkx = text_of("rmkx");
  int n = tigetnum(const_cast<char*>("colors"));
  f.colors = n >= 0 ? n : -1;
  f.rgb = tigetflag(const_cast<char*>("RGB")) > 0;
  f.acsc = text_of("acsc");
  f.smacs = text_of("smacs");
  f.rmacs = text_of("rmacs");
  f.enacs = text_of("enacs");
  TERMINAL* t = cur_term;
  set_curterm(nullptr);
  del_curterm(t);
  return true;
}
#else
bool terminfo_built_in() { return false; }

bool query_terminfo(const std::string&, TerminalFacts& f) {
  f.terminfo = TerminalFacts::kNoDatabase;
  return false;
}
#endif

}  // namespace cdfkit::platform
