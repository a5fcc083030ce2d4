// Drives, directories and files as the toolkit sees them: DOS paths ending in
// "\" where a directory is meant, -1 for failure and 0 for success.
#pragma once

#include "util/basic.h"

namespace cdfkit {

// Full DOS path of the running program ("C:\USR\LOCAL\BIN\DWXDEMO").
bstr programpath();
// dir := the path up to and including its last "\" or ":"; name := the rest.
void splitpath(const bstr& path, bstr& dir, bstr& name);
// The program's directory, ending in "\".
bstr programdir();
// 0 for "A" ... 25 for "Z". Any other first character prints "Drv letter?",
// waits for a key and gives 0.
i16 drivenumber(const bstr& letter);
// -1 when the drive does not exist, else 0.
i16 baddrive(const bstr& letter);
// Letter of the current drive.
bstr curdrive();
// drive := curdrive; result: its current directory with drive, ending in one "\".
bstr curdir(bstr& drive);
// Sets the current directory; -1 on failure. An empty path does nothing.
i16 changedir(const bstr& path);
// Makes the path's drive and directory current; -1 on failure (the drive may
// have changed already).
i16 gotodir(const bstr& path);
// Whether gotodir(path) would succeed, leaving drive and directory as they were.
i16 dirok(const bstr& path);
// Names of the normal files matching `pattern` as list(1..n), in the order of
// the directory search; list is 0..n+1. No match: list is 0..0, empty.
void dirlist(StrArray& list, const bstr& pattern);
// The whole file; empty when it cannot be read (a missing file is not created).
void readfile(const bstr& name, bstr& content);
// Replaces bytes start..end (from 1, inclusive) of open file f by text; the
// rest of the file moves. end = start - 1 inserts. The file is replaced as a
// whole (see platform/dos.h), so it never holds a mix of old and new.
// 0 on success, -1 when nothing could be written (the file is unchanged).
// The file is locked from the read through the replace (platform::file_lock).
i16 filereplace(i16 f, const bstr& text, i32 start, i32 end);
// target := bounds from the smaller lower to the larger upper bound of the
// two arrays (old content lost), then every element of source copied in.
void copylist(const StrArray& source, StrArray& target);

}  // namespace cdfkit
