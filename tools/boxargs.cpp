/*
 * Turns the words after the command into one BoxArguments record and holds the tables that this
 * rests on. read_box_arguments walks the words once, left to right: it looks each option up in
 * box_specs, then in a chain of common options, then among the ignored ones, and checks the number
 * of box arguments only after the loop. Words from a file go through split_file_arguments and are
 * spliced into the list being walked, so they meet the same rules as typed ones. box_exit_code
 * stands apart and works at the other end, when a box has finished.
 */
#include "tools/boxargs.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>

#include "tools/cdffiles.h"

namespace cdfkit::tools {
namespace {

// Options that change only how dialog (or whiptail: --fb to --topleft)
// itself draws or wraps: taken and left alone. The number says how many
// values follow.
struct Ignored {
  // Compared whole with the word given, so an "--option=value" spelling does not match an entry
  // here.
  const char* option;
  int values;
};
constexpr Ignored kIgnored[] = {
    {"--clear", 0},        {"--no-shadow", 0},   {"--shadow", 0},      {"--aspect", 1},
    {"--no-collapse", 0},  {"--collapse", 0},    {"--no-cr-wrap", 0},  {"--trim", 0},
    {"--no-trim", 0},      {"--keep-window", 0}, {"--no-mouse", 0},    {"--ascii-lines", 0},
    {"--no-lines", 0},     {"--begin", 2},       {"--tab-correct", 0}, {"--tab-len", 1},
    {"--no-nl-expand", 0}, {"--no-colors", 0},   {"--visit-items", 0}, {"--erase-on-exit", 0},
    {"--fb", 0},           {"--fullbuttons", 0}, {"--scrolltext", 0},  {"--topleft", 0},
};

// Needs a character after the two dashes, so "--" alone is no option. A single dash is none
// either, which lets a negative size such as "-1" pass as a plain argument.
bool starts_option(const std::string& a) { return a.size() > 2 && a[0] == '-' && a[1] == '-'; }

}  // namespace

const std::vector<BoxSpec>& box_specs() {
  // Built on the first call and never changed, so a pointer to an entry stays good until the
  // program ends; BoxArguments::spec relies on that. The three numbers of a row are fixed,
  // optional and group. Where group is not 0 the optional count is not looked at, and an optional
  // count of 3 means all three or none.
  static const std::vector<BoxSpec> specs = {
      {BoxKind::kMsgbox, "--msgbox", "TEXT HEIGHT WIDTH", 3, 0, 0},
      {BoxKind::kYesno, "--yesno", "TEXT HEIGHT WIDTH", 3, 0, 0},
      {BoxKind::kInfobox, "--infobox", "TEXT HEIGHT WIDTH", 3, 0, 0},
      {BoxKind::kInputbox, "--inputbox", "TEXT HEIGHT WIDTH [INIT]", 3, 1, 0},
      {BoxKind::kPasswordbox, "--passwordbox", "TEXT HEIGHT WIDTH [INIT]", 3, 1, 0},
      {BoxKind::kMenu, "--menu", "TEXT HEIGHT WIDTH MENU-HEIGHT [TAG ITEM]...", 4, 0, 2},
      {BoxKind::kInputmenu, "--inputmenu", "TEXT HEIGHT WIDTH MENU-HEIGHT [TAG ITEM]...", 4, 0, 2},
      {BoxKind::kChecklist, "--checklist", "TEXT HEIGHT WIDTH LIST-HEIGHT [TAG ITEM STATUS]...", 4, 0, 3},
      {BoxKind::kRadiolist, "--radiolist", "TEXT HEIGHT WIDTH LIST-HEIGHT [TAG ITEM STATUS]...", 4, 0, 3},
      {BoxKind::kTextbox, "--textbox", "FILE HEIGHT WIDTH", 3, 0, 0},
      {BoxKind::kCalendar, "--calendar", "TEXT HEIGHT WIDTH [DAY MONTH YEAR]", 3, 3, 0},
      {BoxKind::kTimebox, "--timebox", "TEXT HEIGHT WIDTH [HOUR MINUTE SECOND]", 3, 3, 0},
      {BoxKind::kGauge, "--gauge", "TEXT HEIGHT WIDTH [PERCENT]", 3, 1, 0},
      {BoxKind::kFselect, "--fselect", "PATH HEIGHT WIDTH", 3, 0, 0},
      {BoxKind::kDselect, "--dselect", "PATH HEIGHT WIDTH", 3, 0, 0},
      {BoxKind::kEditbox, "--editbox", "FILE HEIGHT WIDTH", 3, 0, 0},
      {BoxKind::kProgressbox, "--progressbox", "[TEXT] HEIGHT WIDTH", 2, 1, 0},
      {BoxKind::kRangebox, "--rangebox", "TEXT HEIGHT WIDTH MIN MAX DEFAULT", 6, 0, 0},
      {BoxKind::kPause, "--pause", "TEXT HEIGHT WIDTH SECONDS", 4, 0, 0},
      {BoxKind::kProgrambox, "--programbox", "[TEXT] HEIGHT WIDTH", 2, 1, 0},
      {BoxKind::kPrgbox, "--prgbox", "[TEXT] COMMAND HEIGHT WIDTH", 3, 1, 0},
      {BoxKind::kTailbox, "--tailbox", "FILE HEIGHT WIDTH", 3, 0, 0},
      {BoxKind::kBuildlist, "--buildlist", "TEXT HEIGHT WIDTH LIST-HEIGHT [TAG ITEM STATUS]...", 4, 0, 3},
      {BoxKind::kTreeview, "--treeview", "TEXT HEIGHT WIDTH LIST-HEIGHT [TAG ITEM STATUS DEPTH]...", 4, 0, 4},
      {BoxKind::kForm, "--form", "TEXT HEIGHT WIDTH FORM-HEIGHT [LABEL Y X ITEM Y X FLEN ILEN]...", 4, 0, 8},
      {BoxKind::kPasswordform, "--passwordform",
       "TEXT HEIGHT WIDTH FORM-HEIGHT [LABEL Y X ITEM Y X FLEN ILEN]...", 4, 0, 8},
      {BoxKind::kMixedform, "--mixedform",
       "TEXT HEIGHT WIDTH FORM-HEIGHT [LABEL Y X ITEM Y X FLEN ILEN ITYPE]...", 4, 0, 9},
  };
  return specs;
}

int box_exit_code(BoxExit e) {
  struct Code {
    const char* variable;
    int code;
  };
  // Indexed by the value of BoxExit, so the rows must stand in the order of that enum: a new
  // enumerator needs its row at the same place.
  static const Code codes[] = {{"DIALOG_OK", 0},    {"DIALOG_CANCEL", 1},    {"DIALOG_HELP", 2},
                               {"DIALOG_EXTRA", 3}, {"DIALOG_ITEM_HELP", 2}, {"DIALOG_TIMEOUT", 5},
                               {"DIALOG_ESC", 255}, {"DIALOG_ERROR", 255}};
  const Code& c = codes[static_cast<int>(e)];
  int code = c.code;
  // A variable that is set but empty counts as not set.
  if (const char* v = std::getenv(c.variable); v != nullptr && *v != '\0') {
    char* end = nullptr;
    errno = 0;
    // Text behind the number or a value too large for a long leaves the built-in code standing.
    // Otherwise the number is brought into 0 to 255: 256 gives 0, and -1 gives (-1 + 256) % 256 =
    // 255.
    const long n = std::strtol(v, &end, 10);
    // A process's exit status is 8 bits: -1 is 255, as the shell sees it.
    if (errno == 0 && *end == '\0') code = static_cast<int>(((n % 256) + 256) % 256);
  }
  return code;
}

// Collects characters in `word` and pushes it at a blank outside quotes. Quotes may open and close
// inside a word: a"b c"d is the one argument ab cd. A quote left open runs to the end of the text,
// and what was gathered is still returned.
std::vector<std::string> split_file_arguments(const std::string& text) {
  std::vector<std::string> out;
  std::string word;
  // in_word is kept apart from the word's text so that "" yields an empty argument, while a run of
  // blanks yields none.
  bool in_word = false, quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    // Tested before the quote and the blanks, so a backslash also shields those, inside quotes as
    // well as outside. One that ends the text has nothing to shield and is kept as a character.
    if (ch == '\\' && i + 1 < text.size()) {
      word += text[++i];
      in_word = true;
    } else if (ch == '"') {
      quoted = !quoted;
      in_word = true;
    } else if (!quoted && (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r')) {
      if (in_word) out.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += ch;
      in_word = true;
    }
  }
  if (in_word) out.push_back(word);
  return out;
}

// `args` is taken by value because --file inserts into it. The copy also lets a caller pass the
// same vector as `args` and as `rest`, though `rest` is cleared at the start. After a false return
// `out` may be partly filled.
bool read_box_arguments(std::vector<std::string> args, BoxArguments& out, std::string& error,
                        std::vector<std::string>* rest, BoxNext* next) {
  out = BoxArguments();
  if (rest) rest->clear();
  if (next) *next = BoxNext::kNone;
  std::vector<std::string> interactive;
  bool collecting = false;  // the arguments behind the box option are the box's
  int files = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A copy, not a reference: the insertion for --file can move the vector's elements.
    std::string a = args[i];
    bool plain = !starts_option(a);
    if (a == "--") {
      if (i + 1 == args.size()) {
        error = "'--' at the end: no argument follows it";
        return false;
      }
      // The word behind "--" is plain whatever it looks like, so a box text may begin with two
      // dashes.
      a = args[++i];
      plain = true;
    }
    if (plain) {
      if (!collecting) {
        error = "unexpected argument '" + a + "'";
        return false;
      }
      out.args.push_back(a);
      continue;
    }
    // Any option ends the box's own arguments, and they cannot be resumed: in --msgbox Hi --title
    // T 5 20 the 5 is reported as unexpected.
    collecting = false;
    // The value of an option: the next argument, which "--" may shield.
    auto value = [&](std::string& v) {
      if (i + 1 < args.size() && args[i + 1] == "--") ++i;
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      // Taken without looking at its form: in --title --clear the title becomes "--clear". Moving
      // `i` here keeps the main loop from reading the value again.
      v = args[++i];
      return true;
    };
    const auto spec =
        std::find_if(box_specs().begin(), box_specs().end(), [&](const BoxSpec& s) { return a == s.option; });
    const bool and_widget = a == "--and-widget";
    if (rest && (and_widget || (spec != box_specs().end() && out.kind != BoxKind::kNone))) {
      // --and-widget is only a marker and is skipped, but a second box option stays at the front
      // of `rest`, as the next reading needs it to know its box. Words spliced in from a file are
      // in `args` by now and go along.
      rest->assign(args.begin() + static_cast<long>(i) + (and_widget ? 1 : 0), args.end());
      if (next) *next = and_widget ? BoxNext::kAnd : BoxNext::kChain;
      break;
    }
    if (spec != box_specs().end()) {
      // Reached with a box already set only when the caller gave no `rest`; with one, the loop has
      // ended above.
      if (out.kind != BoxKind::kNone) {
        error = std::string("one box at a time: ") + out.spec->option + " and " + a;
        return false;
      }
      out.kind = spec->kind;
      out.spec = &*spec;
      collecting = true;
      continue;
    }
    std::string v;
    if (a == "--title") {
      if (!value(out.title)) return false;
    } else if (a == "--backtitle") {
      if (!value(out.backtitle)) return false;
    } else if (a == "--ok-label" || a == "--ok-button") {
      if (!value(out.ok_label)) return false;
    } else if (a == "--cancel-label" || a == "--cancel-button") {
      if (!value(out.cancel_label)) return false;
    } else if (a == "--yes-label" || a == "--yes-button") {
      if (!value(out.yes_label)) return false;
    } else if (a == "--no-label" || a == "--no-button") {
      if (!value(out.no_label)) return false;
    } else if (a == "--extra-label") {
      if (!value(out.extra_label)) return false;
    } else if (a == "--help-label") {
      if (!value(out.help_label)) return false;
    } else if (a == "--default-item") {
      if (!value(out.default_item)) return false;
      // Tells an empty tag given on purpose from no --default-item at all.
      out.has_default_item = true;
    } else if (a == "--sleep") {
      if (!value(v)) return false;
      char* end = nullptr;
      errno = 0;
      const long n = std::strtol(v.c_str(), &end, 10);
      // strtol reads an empty string as 0 with nothing left over, so that case needs its own test.
      // errno catches numbers too large for a long before the range is looked at.
      if (v.empty() || *end != '\0' || errno != 0 || n < 0 || n > 86400) {
        error = "--sleep: '" + v + "' is no number of seconds from 0 to 86400";
        return false;
      }
      out.sleep = static_cast<int>(n);
    } else if (a == "--max-input") {
      if (!value(v)) return false;
      char* end = nullptr;
      errno = 0;
      const long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0' || errno != 0 || n < 1 || n > 2048) {
        error = "--max-input: '" + v + "' is no length from 1 to 2048";
        return false;
      }
      out.max_input = static_cast<int>(n);
    } else if (a == "--timeout") {
      if (!value(v)) return false;
      char* end = nullptr;
      errno = 0;
      const long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0' || errno != 0 || n < 0 || n > 86400) {
        error = "--timeout: '" + v + "' is no number of seconds from 0 to 86400";
        return false;
      }
      out.timeout = static_cast<int>(n);
    } else if (a == "--exit-label") {
      if (!value(out.exit_label)) return false;
    } else if (a == "--default-button") {
      if (!value(out.default_button)) return false;
    } else if (a == "--output-fd") {
      if (!value(v)) return false;
      char* end = nullptr;
      errno = 0;
      const long fd = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0' || errno != 0 || fd < 0 || fd > 1023) {
        error = "--output-fd '" + v + "': expected a file descriptor number";
        return false;
      }
      out.output_fd = static_cast<int>(fd);
      out.output_given = true;
    } else if (a == "--stdout") {
      out.output_fd = 1;
      out.output_given = true;
    } else if (a == "--stderr") {
      out.output_fd = 2;
      out.output_given = true;
    } else if (a == "--separate-widget") {
      if (!value(out.separate_widget)) return false;
      out.separate_widget_given = true;
    } else if (a == "--file") {
      if (!value(v)) return false;
      // A file may itself contain --file, so one that names itself would be spliced in without
      // end. The count covers the whole call: the 64th file is still read, the 65th is an error.
      if (++files > 64) {
        error = "--file: more than 64 files read (one that names itself?)";
        return false;
      }
      // "&N" reads descriptor N instead of a file, as dialog does.
      const std::string path = v.size() > 1 && v[0] == '&' ? "/dev/fd/" + v.substr(1) : v;
      std::string text;
      if (!read_host_file(path, text)) {
        error = "--file '" + v + "': cannot read it";
        return false;
      }
      const std::vector<std::string> more = split_file_arguments(text);
      // Inserted right behind the file's name, where `i` stands, so the loop's next step reads the
      // first new word. With --file f --yesno and f holding --title "A B", the walk goes on with
      // --title, A B, --yesno.
      args.insert(args.begin() + static_cast<long>(i) + 1, more.begin(), more.end());
    } else if (a == "--separate-output" || a == "--separator") {
      out.separate_output = true;
    } else if (a == "--no-cancel" || a == "--nocancel") {
      out.no_cancel = true;
    } else if (a == "--cr-wrap") {
      out.cr_wrap = true;
    } else if (a == "--quoted") {
      out.quoting = BoxQuoting::kAll;
    } else if (a == "--single-quoted") {
      out.quoting = BoxQuoting::kSingle;
    } else if (a == "--colors") {
      out.colors = true;
    } else if (a == "--no-ok" || a == "--nook") {
      out.no_ok = true;
    } else if (a == "--defaultno") {
      out.defaultno = true;
    } else if (a == "--extra-button") {
      out.extra_button = true;
    } else if (a == "--help-button") {
      out.help_button = true;
    } else if (a == "--insecure") {
      out.insecure = true;
    } else if (a == "--print-module") {
      out.print_module = true;
    } else if (a == "--print-version" || a == "--version") {
      out.print_version = true;
    } else if (a == "--print-maxsize") {
      out.print_maxsize = true;
    } else if (a == "--help") {
      out.help = true;
    } else if (a == "--headless" || a.rfind("--screen", 0) == 0 || a.rfind("--keys=", 0) == 0) {
      // Set aside in the order given and handed over together after the loop.
      interactive.push_back(a);
    } else if (a == "--keys") {
      if (!value(v)) return false;
      interactive.push_back(a);
      interactive.push_back(v);
    } else {
      const auto ignored = std::find_if(std::begin(kIgnored), std::end(kIgnored),
                                        [&](const Ignored& g) { return a == g.option; });
      if (ignored == std::end(kIgnored)) {
        error = "not supported: " + a;
        return false;
      }
      // The values must be consumed although nobody uses them, or they would be taken for stray
      // arguments: --begin 2 5 uses up both numbers.
      for (int n = 0; n < ignored->values; ++n)
        if (!value(v)) return false;
    }
  }
  if (!take_interactive_options(interactive, out.interactive, error)) return false;
  // Whatever is still in the list after the call above was not accepted.
  if (!interactive.empty()) {
    error = "unexpected argument '" + interactive.front() + "'";
    return false;
  }
  // Must come before `spec` is followed, which is null when no box was named. With --help the
  // box's arguments are not counted.
  if (out.help || out.kind == BoxKind::kNone) return true;
  const BoxSpec& s = *out.spec;
  const int n = static_cast<int>(out.args.size());
  // For --menu (4 fixed, groups of 2) 4, 6 and 8 arguments pass and 7 does not; for --inputbox 3
  // or 4 pass. The lower bound is needed with groups too: 2 arguments would give -2 % 2 == 0.
  const bool counts =
      s.group == 0 ? n >= s.fixed && n <= s.fixed + s.optional : n >= s.fixed && (n - s.fixed) % s.group == 0;
  // The calendar's and the time box's extra values come all three or none.
  const bool whole = s.optional != 3 || n == s.fixed || n == s.fixed + 3;
  if (!counts || !whole) {
    error =
        std::string(s.option) + " expects " + s.arguments + " (" + std::to_string(n) + " arguments given)";
    return false;
  }
  return true;
}

}  // namespace cdfkit::tools
