// The DOS file and directory services over the host file system.
//
// Drives: C: is the host root "/" unless the setting CDFKIT_DRIVES says
// otherwise; CDFKIT_DRIVES="D=/mnt/data;E=/media/usb" adds drives. The current
// drive and its directory follow the process's working directory (the drive
// whose host directory holds it most closely); other drives remember their own
// current directory, as DOS keeps one per drive.
//
// Paths: "\" and "/" both separate components (DOS accepted either). Each
// component is matched to the existing host name that equals it without
// regard to letter case, an exact match first; a component that does not
// exist yet is taken as written, so new files get the name the program gave.
// A path that begins with "/" is a host path (tools pass those) and still
// matches components without regard to case. Host paths shown as DOS paths
// are upper case: /home/ann/work is C:\HOME\ANN\WORK.
//
// Files are reached by number (1..255, as the program's OPEN ... AS #n) with
// 32-bit positions counting from 1.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cdfkit::platform {

// ---------------------------------------------------------------------------
// Drives and paths. Drives are numbered 0 for A to 25 for Z.

constexpr int kNoDrive = -1;

// Host directory of a drive; empty when the drive is not mapped.
const std::string& drive_root(int drive);
// True when the drive is mapped to an existing directory.
bool drive_ready(int drive);
// The drive that holds the working directory (kNoDrive when none does).
int current_drive();
// Makes `drive` current, entering its remembered directory. False when the
// drive is not ready.
bool set_current_drive(int drive);
// Current directory of `drive` without the drive: "\" or "\HOME\ANN".
std::string current_dir(int drive);
// DOS function 3Bh: sets the current directory of the path's drive (the
// current drive when the path names none). False when it is no directory.
bool change_dir(const std::string& path);

// The host path a DOS (or host) path stands for. False for an unmapped drive.
bool host_path(const std::string& path, std::string& host);
// The DOS path ("C:\HOME\ANN") of a host path; the host path itself when no
// drive holds it.
std::string dos_path(const std::string& host);
// The running program's path, as a DOS path.
std::string program_path();

// ---------------------------------------------------------------------------
// Directory search (find first / find next)

enum DosAttr : int {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
};

struct FindData {
  std::vector<std::string> names;  // every match, in directory order
  std::size_t next = 0;
  std::string name;  // the current match
};

// Wildcard match of one file name with a DOS pattern: the name and the
// extension (after the last ".") are matched separately, "*" takes the rest
// of a part, "?" one character (or none at the part's end); no case.
bool wildcard_match(const std::string& pattern, const std::string& name);
// The first file matching `pattern` ("*.CDF", "C:\DATA\?X*.*"). Attribute 0
// finds normal files (read-only ones included); kAttrDirectory adds
// directories. Names starting with "." count as hidden and are not found.
bool find_first(const std::string& pattern, int attr, FindData& f);
bool find_next(FindData& f);

// File attributes: read-only is the absence of write permission. Clearing
// it gives back the write permissions the file had before it was made
// read-only (owner read and write when unknown), never mode 000. -1 on
// failure.
int get_attr(const std::string& path);
int set_attr(const std::string& path, int attr);

// ---------------------------------------------------------------------------
// Files by number

enum class FileAccess {
  kBinary,    // read and write, created when missing; read only when writing is refused
              // or the file is read-only (no write permission for anyone)
  kReadOnly,  // read only, never created
};

// A file whose content on disk is another form of the bytes the program
// reads and writes (a definition file kept as readable text): every read
// gives `decode` of the whole file as it is now, every write goes through
// `encode` and replaces the whole file, atomically as file_replace_all does.
struct FileForm {
  // False when the stored content cannot be read as bytes; reads then fail.
  std::function<bool(const std::string& stored, std::string& bytes)> decode;
  std::function<std::string(const std::string& bytes)> encode;
};

struct DosFile {
  int fd = -1;
  std::string host;  // the host path it was opened under
  bool writable = false;
  int locks = 0;                         // file_lock calls not yet undone by file_unlock
  std::shared_ptr<const FileForm> form;  // none: the bytes are stored as they are
  std::string stored, bytes;             // the last content decoded, and what it gave
};

// The lowest free file number, 0 when all are in use.
std::int16_t freefile();
// 0 on success, -1 on failure (number in use, bad path, no access).
int file_open(std::int16_t number, const std::string& path, FileAccess access);
void file_close(std::int16_t number);
bool file_is_open(std::int16_t number);
bool file_writable(std::int16_t number);
const std::string& file_host_path(std::int16_t number);
// From now on the file's content is read and written in `form` (nullptr:
// as it is). False when the file is not open.
bool file_set_form(std::int16_t number, std::shared_ptr<const FileForm> form);
// Length in bytes, -1 when the file is not open or too long for 32-bit
// positions.
std::int32_t file_length(std::int16_t number);
// Reads up to `length` bytes from position `pos` (1-based). False on error.
bool file_read(std::int16_t number, std::int32_t pos, std::int32_t length, std::string& out);
bool file_read_all(std::int16_t number, std::string& out);
// Reads up to `length` bytes from position `pos` (1-based) into `to` and
// returns how many it read (fewer at the file's end), -1 on error.
std::int32_t file_read_to(std::int16_t number, std::int32_t pos, char* to, std::int32_t length);
// Reads the whole file into the front of `buffer` and returns its length (-1
// on error). The buffer keeps its memory from call to call and may be longer
// than the file: for reading the same file often without allocating. A file
// that another program replaced since the last read (renamed a new file over
// it) is opened again first, so the content is the file's at its path now.
std::int32_t file_read_into(std::int16_t number, std::string& buffer);
// Opens the number again on the file now at its path when another program
// replaced it since (as file_read_into does first), so that reads in pieces
// see the current file; under a lock the number is left as it is.
void file_follow(std::int16_t number);
// Writes in place at `pos` (1-based). False on error.
bool file_write(std::int16_t number, std::int32_t pos, const std::string& bytes);
// Replaces the whole content so that a crash at any moment leaves either the
// old content or the new, never a mix: the new content goes to a temporary
// file in the same directory, is flushed to disk and renamed over the old
// one (the target of a symbolic link), keeping its permissions; the number
// then stands for the new file. False, with the old file untouched and the
// reason in errno, when any step fails (no write access, disk full). The
// temporary of a writer killed before its rename is removed by the next
// replace of the same file.
bool file_replace_all(std::int16_t number, const std::string& content);
// Writes `content` as the whole file at `path` (a DOS or host path) the way
// file_replace_all replaces an open file: a unique temporary file beside the
// file that a symbolic link at `path` points to, flushed and renamed over
// it, the mode kept (a new file gets the usual mode of new files), under the
// lock of file_lock. Refused, with nothing changed, when `path` names
// something that is no regular file, a link that points nowhere, or a file
// that cannot be written (read-only, as for setparm). `why` tells the reason
// when it returns false.
bool write_file_atomic(const std::string& path, const std::string& content, std::string& why);

// Writes all `n` bytes to the host descriptor `fd`, again after a signal and,
// on a descriptor that would block, once it takes more. False, with the
// reason in errno, when a write fails. Safe in a signal handler.
bool write_all(int fd, const char* p, std::size_t n);
// An exclusive lock (flock) on the file, for a read, change and replace that
// no other process may interleave with. Waits for the lock; when the file was
// replaced meanwhile (a writer renamed a new one over it), the number is
// opened again on the file now at its path, so what is read next is current.
// A replace made while the lock is held keeps it on the new file. Calls nest;
// each needs its file_unlock. False when the file is not open or cannot be
// locked. A file open under two numbers must be locked through one only.
bool file_lock(std::int16_t number);
void file_unlock(std::int16_t number);

// ---------------------------------------------------------------------------
// Running a command

// Runs `command` as `/bin/sh -c command`: the text is the shell's one command
// argument, nothing is put around it. It runs in the working directory with
// `in`, `out` and `err` as its standard input, output and error (-1: this
// process's own). Waits for it to end; meanwhile Ctrl+C and Ctrl+\ reach only
// the command. Its exit status, 128 + the signal's number when a signal ended
// it, -1 when it could not be started.
int spawn_shell(const std::string& command, int in = -1, int out = -1, int err = -1);
// The command interpreter's service: `command` (code page 437 text) runs on
// the host's screen (Host::run_command), which is handed to it for the time.
int run_command(const std::string& command);

// Creates an empty file only when none of that name exists: the test and the
// creation are one step, so a file made in between is never truncated. 0
// when it was created, 1 when it exists already, -1 on failure.
int file_create_new(const std::string& path);

// ---------------------------------------------------------------------------

struct DosState {
  std::array<std::string, 26> roots;  // host directory of each drive
  std::array<std::string, 26> dirs;   // remembered current directory (DOS form) of each drive
  std::map<std::int16_t, DosFile> files;
  std::map<std::string, unsigned> saved_modes;  // host path -> mode before it was made read-only
};

DosState& dos();
// Closes every file and maps the drives again from CDFKIT_DRIVES.
void reset_dos();

}  // namespace cdfkit::platform
