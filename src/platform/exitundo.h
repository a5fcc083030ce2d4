// Things to put back on every way out of the program: the permissions of
// files the program takes away for a while (a file protected while another
// program runs), and the private temporary directories it makes. The list is kept in fixed storage, so that
// the handlers of the signals that end the program can walk it too; the terminal's handlers do, and while the
// list holds anything and no handler of the program's own is in place, the list installs one for the ending
// signals itself.
#pragma once

#include <string>

namespace cdfkit::platform {

// Remembers the permissions `host_path` has now, to be given back if the
// program ends before forget_mode(slot). Returns the slot, or -1 when the
// file cannot be looked at or the list is full (nothing is remembered then).
int remember_mode(const std::string& host_path);
// The permissions were given back in the ordinary way: nothing to undo.
void forget_mode(int slot);
// Remembers a private temporary directory of the program's own, to be
// removed with the files in it (not with directories below it) if the
// program ends before forget_directory(slot). Returns the slot, or -1 when
// the path is too long or the list is full.
int remember_directory(const std::string& host_path);
// The directory was removed in the ordinary way: nothing to undo.
void forget_directory(int slot);
// Gives every remembered file its permissions back and removes every
// remembered directory. Async-signal-safe.
void undo_at_exit();

// The process group of the command the program waits for (0: none), so that
// a signal ending the program ends the command too rather than leaving it
// running without the program that started it.
void remember_command(int process_group);
void forget_command();
// Passes an ending signal (SIGTERM, SIGHUP) on to that command's process
// group and waits a moment (a second at most) for the command to end.
// Async-signal-safe.
void pass_on_to_command(int sig);

}  // namespace cdfkit::platform
