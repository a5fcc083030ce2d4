// The command line of `cdf box`, read as dialog(1) reads its own: common
// options before or after the one box option and its arguments, "--" making
// the next argument a plain one, --file splicing in arguments read from a
// file, and the exit codes that the DIALOG_* environment variables change.
#pragma once

#include <string>
#include <vector>

#include "startup/interactive.h"

namespace cdfkit::tools {

// The boxes `cdf box` makes.
enum class BoxKind {
  kNone,
  kMsgbox,
  kYesno,
  kInfobox,
  kInputbox,
  kPasswordbox,
  kMenu,
  kChecklist,
  kRadiolist,
  kTextbox,
  kCalendar,
  kTimebox,
  kForm,
  kGauge,
  kFselect,
  kPasswordform,
  kMixedform,
  kProgressbox,
  kRangebox,
  kPause,
  kProgrambox,
  kPrgbox,
  kTailbox,
  kTreeview,
  kBuildlist,
  kDselect,
  kEditbox,
  kInputmenu,
};

// The box option of each kind ("--msgbox") and its arguments: `fixed`
// arguments always, then up to `optional` more, or for a list box groups of
// `group` arguments as many as are given.
struct BoxSpec {
  BoxKind kind;
  const char* option;
  const char* arguments;  // for messages and --help
  int fixed;
  int optional;
  int group;
};
const std::vector<BoxSpec>& box_specs();

// What a box ends with, as dialog's exit codes name it.
enum class BoxExit { kOk, kCancel, kHelp, kExtra, kItemHelp, kTimeout, kEscape, kError };
// The exit code of `e`: dialog's own, or the one its DIALOG_* variable sets.
int box_exit_code(BoxExit e);

// How a checklist's tags are quoted: double quotes where needed (dialog's
// default), always (--quoted), single quotes where needed (--single-quoted).
enum class BoxQuoting { kNeeded, kAll, kSingle };

struct BoxArguments {
  BoxKind kind = BoxKind::kNone;
  const BoxSpec* spec = nullptr;
  std::vector<std::string> args;  // the box's own arguments
  std::string title, backtitle;
  std::string ok_label = "OK", cancel_label = "Cancel", yes_label = "Yes", no_label = "No";
  std::string extra_label = "Extra", help_label = "Help", exit_label = "EXIT";
  std::string default_item;
  bool has_default_item = false;
  std::string default_button;  // --default-button: "ok", "yes", "no", "cancel", ...
  int max_input = 0;           // --max-input: the longest answer of an input box, 0 for any
  int sleep = 0;               // --sleep: seconds the box stays on the screen once done
  int timeout = 0;             // --timeout: seconds without a key before the box gives up, 0 for never
  int output_fd = 2;
  bool output_given = false;  // --stdout or --output-fd
  std::string separate_widget = "\t";
  bool separate_widget_given = false;
  bool separate_output = false, no_cancel = false, no_ok = false, defaultno = false;
  bool extra_button = false, help_button = false, insecure = false, cr_wrap = false;
  BoxQuoting quoting = BoxQuoting::kNeeded;
  bool colors = false;  // --colors: dialog's \Z colour codes in the texts, left out here
  bool print_module = false, print_version = false, print_maxsize = false, help = false;
  InteractiveOptions interactive;
};

// How a box that is followed by another passes on to it: --and-widget goes
// on unless the box was left with Escape; a box option that simply follows
// makes a chain, which stops at any answer but OK.
enum class BoxNext { kNone, kAnd, kChain };

// Reads `args` (without "cdf box"). False with a message in `error` (one
// that names an option we do not have as "not supported: --OPTION"). With
// `rest`, a further box (after --and-widget, or a second box option) ends
// this one: its arguments go to `rest` and `next` tells how; without it a
// second box is an error.
bool read_box_arguments(std::vector<std::string> args, BoxArguments& out, std::string& error,
                        std::vector<std::string>* rest = nullptr, BoxNext* next = nullptr);

// Splits the text of a --file into arguments: blanks outside double quotes
// separate, a backslash takes the next character as it is.
std::vector<std::string> split_file_arguments(const std::string& text);

}  // namespace cdfkit::tools
