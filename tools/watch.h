// `cdf run --watch`: a dialog module run again whenever its file changes.
// The toolkit's host is wrapped by a `WatchHost`, which looks at the file in
// every wait for input (a stat of its size, time and inode); the system's
// notice of a change in the file's directory ends the wait, so an idle
// program sleeps until input or a save comes (where there is no such notice,
// the file is looked at every kWatchPoll). A change made by someone else
// ends the current run with `FileChanged` and the loop starts over on the
// new file. A version with faults shows its reports in a message box
// instead of the dialog.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cdf/dialogitem.h"
#include "platform/pc.h"
#include "screen/input.h"
#include "util/basic.h"

namespace cdfkit::tools {

// What tells one version of a file from the next; all zero while it is not
// there (an editor between writing the new file and renaming it).
struct FileStamp {
  unsigned long long device = 0, inode = 0, size = 0, mtime_ns = 0;
  bool operator==(const FileStamp&) const = default;
};
FileStamp file_stamp(const std::string& path);

struct FileChanged {};

// Where neither the system nor the wrapped host can tell of a change: the
// longest the wrapped host waits at a time before the file is looked at
// again (waits for input end at once on input anyway).
constexpr double kWatchPoll = 0.05;

class WatchHost : public platform::Host {
 public:
  WatchHost(platform::Host& inner, std::string path);
  ~WatchHost() override;
  WatchHost(const WatchHost&) = delete;
  WatchHost& operator=(const WatchHost&) = delete;
  // Whether a change of the file ends a wait of the wrapped host (rather
  // than the waits being cut to kWatchPoll).
  bool notified() const { return notify_fd_ >= 0; }
  // Takes the file as it is now as the version that runs.
  void settle() { stamp_ = file_stamp(path_); }

  void present() override { inner_.present(); }
  // Changes found on the way in were made while the program ran: its own
  // write-backs. Changes made while it waited come from outside: FileChanged.
  void wait_input(double seconds) override;
  void take_input() override { inner_.take_input(); }
  double clock() override { return inner_.clock(); }
  platform::Date date() override { return inner_.date(); }
  void beep(int hz, double seconds) override { inner_.beep(hz, seconds); }
  int live_shift_state() override { return inner_.live_shift_state(); }
  bool has_mouse() override { return inner_.has_mouse(); }

 private:
  platform::Host& inner_;
  std::string path_;
  FileStamp stamp_;
  bool headless_;
  int notify_fd_ = -1;  // the directory's change notices
  // Reads the notices that have come; whether there were any.
  bool take_notices();
};

struct WatchRun {
  std::string file;  // as the user named it, for the messages
  std::string path;  // the host path that is watched
  bstr module;
  // Called before every run, in this order: (re)open the definition files
  // (an editor may have put a new file in place of the open one), prepare
  // the screen, then run the dialog once on `items` and `values` and return
  // its ending key.
  std::function<void()> open;
  std::function<void()> screen;
  std::function<i16(DialogItems& items, StrArray& values)> run;
};

struct WatchOutcome {
  int runs = 0;       // dialogs that ran to their end
  i16 key = kKeyEsc;  // the ending key of the last of them
  DialogItems items;  // and its results
  StrArray values;
};

// Runs until the user leaves with Escape from the box shown after a dialog
// (or instead of a faulty one).
void watch(const WatchRun& w, WatchOutcome& out);

}  // namespace cdfkit::tools
