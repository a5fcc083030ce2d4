// Definition files as the commands open them, and the end of a command that
// used them. Messages go to stderr as "cdf COMMAND: FILE: PROBLEM".
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "util/basic.h"

namespace cdfkit::tools {

// True when `file` (a host path, or a DOS one as the toolkit reads it) names
// an existing regular file, its host path in `host`; else a missing file or
// one that is no regular file is reported.
bool existing_file(const char* command, const std::string& file, std::string& host);

// Opens an existing file in slot 0, with the toolkit's reports going to stderr
// as "cdf COMMAND: MESSAGE". Opening would create a missing file, which a
// command that only reads (or a mistyped name) must never do, so a missing
// file or one that is no regular file is reported and false returned.
bool open_existing(const char* command, const std::string& file);

// open_existing, then the whole file into `text`.
bool read_existing(const char* command, const std::string& file, bstr& text);
// The rest of stream `f` (a host file, standard input) into `out`; false on a
// read error. (Through stdio: the C++ streams would bring their start-up
// into every command.)
bool read_stream(std::FILE* f, std::string& out);
// Host file `path` whole; false when it cannot be opened or read.
bool read_host_file(const std::string& path, std::string& out);

// A note for a report that a module is missing, when the file of slot 0 is
// the likely cause: its lines end in LF alone (saved by an editor that
// turned CR LF into LF), so no header stands at a line start. Empty
// otherwise.
std::string lineend_hint();

// Loads the colour sets for an interactive command on `file` (open in slot
// 0): the file's own colour list when it has one, else the one of the
// demonstration's files beside cdf; without either every set shows black on
// light grey. Nothing is created or written.
void load_display_colours(const std::string& file);

// The screen of an interactive command on `file`: a fresh screen state (its
// reports still collected in `reports` when given), the toolkit's globals and
// the mouse, the file's colours, and every row cleared in colour set
// `desktop`.
void start_screen(const std::string& file, i16 desktop, std::vector<bstr>* reports = nullptr);

// The toolkit's standard modules (message boxes, "SYNTAXERR", "COLORDLG")
// for a command on `file`: from `file` when it holds them, else from the
// demonstration's DWXDEMO.CDF beside cdf, opened in the last slot. Undo with
// setstandardslot(-1) once the dialog has run.
void open_standard_file(const std::string& file);

// Closes the definition files, drops the report sink and flushes standard
// output. Returns `code`, or 2 when the output could not be written.
int end_command(int code);

}  // namespace cdfkit::tools
