// Definition files as the commands open them, and the end of a command that
// used them. Messages go to stderr as "cdf COMMAND: FILE: PROBLEM".
//
// A definition file is either a CDF file or its readable UTF-8 text form (what
// cdf export writes), told apart by content (is_cdf_text). The text form is
// read and written through that form: the toolkit sees the CDF bytes, and a
// write-back turns them into text again and replaces the file atomically, so
// the file stays text (its byte order mark and CR LF line ends, when it had
// them, kept).
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "startup/interactive.h"
#include "util/basic.h"
#include "util/cdftext.h"

namespace cdfkit::tools {

// True when `file` (a host path, or a DOS one as the toolkit reads it) names
// an existing regular file, its host path in `host`; else a missing file or
// one that is no regular file is reported.
bool existing_file(const char* command, const std::string& file, std::string& host);

// Opens `file` in the current slot as cdfopen does, in the text form when it
// is one. False when the slot stays closed, or (`error` set, the slot then
// closed) when the file is in the text form and does not read as CDF bytes.
bool open_definition(const std::string& file, CdfTextError* error = nullptr);

// The bytes of the definition file at host path `host` as the toolkit reads
// them. False, with `error` telling why (a line and column for the text
// form), when the file cannot be read.
bool definition_bytes(const std::string& host, bstr& bytes, CdfTextError& error);

// Opens an existing file in slot 0 from a toolkit as at program start (the
// caller's report sink kept: a command holds a scope of reports_on_stderr).
// Opening would create a missing file, which a command that only reads (or a
// mistyped name) must never do, so a missing file or one that is no regular
// file is reported as "cdf COMMAND: FILE: PROBLEM" and false returned.
bool open_existing(const char* command, const std::string& file);

// open_existing, then the whole file into `text`.
bool read_existing(const char* command, const std::string& file, bstr& text);
// The rest of stream `f` (a host file, standard input) into `out`; false on a
// read error. (Through stdio: the C++ streams would bring their start-up
// into every command.)
bool read_stream(std::FILE* f, std::string& out);
// The next line of stream `f` into `line`, without its LF; false at the end
// of the stream with nothing read (a last line without LF is a line).
bool read_line(std::FILE* f, std::string& line);
// Host file `path` whole; false when it cannot be opened or read.
bool read_host_file(const std::string& path, std::string& out);

// A note for a report that a module is missing, when the file of slot 0 is
// the likely cause: its lines end in LF alone (saved by an editor that
// turned CR LF into LF), so no header stands at a line start. Empty
// otherwise.
std::string lineend_hint();

// A module name given on the command line, as the file of slot 0 holds it.
// In a UTF-8 shell a name typed in UTF-8 (as cdf list shows it a terminal)
// stands for its code page 437 bytes; a name that is no such text, or that
// the file holds only as given (the bytes cdf list writes to a pipe), is
// taken as it is.
bstr module_argument(const std::string& arg);

// "cdf COMMAND: FILE has no module 'NAME'" on stderr, with lineend_hint's
// note; the names shown as a terminal may show them.
void report_no_module(const char* command, const std::string& file, const bstr& name);

// The host path of the toolkit's own definition file `name` (DWXDEMO.CDF,
// MONOCOL.CDF): beside cdf, else in the installed data directory
// (share/cdfkit beside cdf's bin directory); empty when it is in neither.
std::string toolkit_file(const char* name);

// Loads the colour sets for an interactive command on `file` (open in slot
// 0): the file's own colour list when it has one, else the one of the
// demonstration's files (toolkit_file); without either every set shows black on
// light grey. Nothing is created or written.
void load_display_colours(const std::string& file);

// The screen of an interactive command on `file` (the toolkit as the command
// began, the emulated PC the host's): the toolkit's globals and the mouse, the file's colours, and every row
// cleared in colour set `desktop`.
void start_screen(const std::string& file, i16 desktop);

// The toolkit's standard modules (message boxes, "SYNTAXERR", "COLORDLG")
// for a command on `file`: from `file` when it holds them, else from the
// demonstration's DWXDEMO.CDF (toolkit_file), opened in the last slot (once: a
// second call finds it open). Undo with setstandardslot(-1) once the dialog
// has run.
void open_standard_file(const std::string& file);

// What a command's run on the screen left.
struct ScreenRun {
  int code = 0;            // run_interactive's: 0 when the screen ran
  bool reported = false;   // the toolkit reported faults (told on stderr)
  bool unwritten = false;  // a write-back of the run did not land
};

// The run of an interactive command on `file` (open in slot 0): the standard
// file opened, the screen started in colour set `desktop` and `body` run on
// it as `options` ask, the toolkit's reports held meanwhile and told, as
// "cdf COMMAND: MESSAGE", once the terminal is back, and the standard slot
// given up.
ScreenRun run_on_screen(const char* command, const InteractiveOptions& options, const std::string& file,
                        i16 desktop, const std::function<void()>& body);

// Closes the definition files and flushes standard output (the report sink
// is the caller's scope's to give back). Returns `code`, or 2 when the
// output could not be written.
int end_command(int code);
// end_command after a run on the screen: 2 when a write-back of the run did
// not land (what was to be kept was not: no success), else `code`.
int end_command(const ScreenRun& run, int code);

}  // namespace cdfkit::tools
