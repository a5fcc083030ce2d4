// DOS path parts for the file dialogs: a drive ("C:"), a directory ending in
// "\" (absolute when it begins with "\"), a name of up to 8 characters and
// an extension with its dot, all upper case; a spec is the four joined and
// may hold the wildcards "?" and "*".
#pragma once

#include "util/basic.h"

namespace cdfkit {

// What a ".." becomes in a split directory, so that its dots are not taken
// for an extension; `parentpath` resolves it.
constexpr char kParentMark = '\x01';

// Upper-cases spec and splits it into its parts; ".." stays in dir as a
// marker. A trailing ".." counts as a directory.
void splitpath(const bstr& spec, bstr& drive, bstr& dir, bstr& name, bstr& ext);
// The parts of spec 2 that are not empty replace those of spec 1; a dir2
// that does not begin with "\" is appended to dir1.
void mergepath(const bstr& drive2, const bstr& dir2, const bstr& name2, const bstr& ext2, bstr& drive1,
               bstr& dir1, bstr& name1, bstr& ext1);
// Resolves every ".." marker (and ".") of a directory: each goes one
// directory up from what stands before it, whatever follows it.
void parentpath(bstr& path);
// first := text before its first CR. 2 when text has a CR (last := text
// after its last CR), 1 when it has none and first is not empty (last :=
// ""), else 0.
i16 crsplit(const bstr& text, bstr& first, bstr& last);

// True when the name (or name + extension) holds "?" or "*".
bool haswildcard(const bstr& name);
// The DOS form of a host file name: upper case, at most 8 characters, a dot
// and at most 3 more, no character DOS refuses. False when it has none.
bool dosname(const bstr& host, bstr& name);
// The DOS names of the normal files matching pattern, as `dirlist` gives
// them (list 0..n+1, 0..0 when there is none); host files without a DOS
// name are left out, and two host names with the same DOS name give one.
void doslist(StrArray& list, const bstr& pattern);
// Drive and current directory ("D:\DATA\") of the drive named by the first
// letter; false when the drive does not exist.
bool drivedir(const bstr& drive, bstr& dir);

}  // namespace cdfkit
