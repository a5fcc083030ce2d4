#include "tools/watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/cp437.h"
#include "platform/headless.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "tools/cdffiles.h"
#include "tools/modulecheck.h"
#include "viewer/viewer.h"

namespace cdfkit::tools {

FileStamp file_stamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  FileStamp s;
  s.device = static_cast<unsigned long long>(st.st_dev);
  s.inode = static_cast<unsigned long long>(st.st_ino);
  s.size = static_cast<unsigned long long>(st.st_size);
  s.mtime_ns = static_cast<unsigned long long>(st.st_mtim.tv_sec) * 1'000'000'000ULL +
               static_cast<unsigned long long>(st.st_mtim.tv_nsec);
  return s;
}

WatchHost::WatchHost(platform::Host& inner, std::string path)
    : inner_(inner),
      path_(std::move(path)),
      headless_(dynamic_cast<platform::HeadlessHost*>(&inner) != nullptr) {
  set_adapter(inner.adapter());
  settle();
  if (headless_) return;
  // The directory, not the file: an editor that saves by renaming puts a new
  // file in its place.
  const std::size_t slash = path_.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
  notify_fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (notify_fd_ < 0) return;
  const std::uint32_t events =
      IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE | IN_DELETE;
  if (::inotify_add_watch(notify_fd_, dir.c_str(), events) < 0 || !inner_.wake_on(notify_fd_)) {
    ::close(notify_fd_);
    notify_fd_ = -1;
  }
}

WatchHost::~WatchHost() {
  if (notify_fd_ < 0) return;
  inner_.wake_on(-1);
  ::close(notify_fd_);
}

bool WatchHost::take_notices() {
  bool any = false;
  char buf[4096];
  while (::read(notify_fd_, buf, sizeof buf) > 0) any = true;
  return any;
}

void WatchHost::wait_input(double seconds) {
  // Notices of what happened before this wait (the program's own
  // write-backs among them) are taken up by the look at the file below.
  if (notify_fd_ >= 0) take_notices();
  const FileStamp before = file_stamp(path_);
  if (!(before == stamp_) && !(before == FileStamp{})) stamp_ = before;
  // A headless host's clock is virtual: its waits cost nothing, and cutting
  // them would only make its pauses take more turns.
  inner_.wait_input(headless_ || notify_fd_ >= 0 ? seconds : std::min(seconds, kWatchPoll));
  if (notify_fd_ >= 0 && take_notices()) {
    // A save is under way: the file is looked at once the writer has been
    // quiet for a moment, not half written.
    pollfd more{notify_fd_, POLLIN, 0};
    while (::poll(&more, 1, static_cast<int>(kWatchPoll * 1000)) > 0 && take_notices()) {
    }
  }
  const FileStamp after = file_stamp(path_);
  if (after == stamp_ || after == FileStamp{}) return;
  stamp_ = after;
  throw FileChanged{};
}

namespace {

constexpr i16 kColour = 7;  // the dialog colours

// A framed box in the middle of the screen holding `lines`, read with the
// scrolling viewer; returns Enter or Escape.
i16 showbox(const bstr& title, const std::vector<bstr>& lines) {
  auto& v = platform::pc().video;
  std::size_t widest = title.size() + 4;
  for (auto& l : lines) widest = std::max(widest, l.size());
  WindowRec w;
  w.wide = static_cast<u8>(std::min<std::size_t>(widest + 2, static_cast<std::size_t>(v.cols - 6)));
  w.high = static_cast<u8>(std::min<std::size_t>(lines.size(), static_cast<std::size_t>(v.rows - 6)));
  w.row = static_cast<u8>((v.rows - w.high) / 2 + 1);
  w.col = static_cast<u8>((v.cols - w.wide) / 2 + 1);
  w.style =
      kStyleSelfOpen | kStyleBox | kStyleShadow | kStyleClear | (lines.size() > w.high ? kStyleVarrow : 0);
  w.title = title.substr(0, kTitleLength - 2);
  StrArray text(0, static_cast<long>(lines.size()));
  for (std::size_t i = 0; i < lines.size(); ++i) text(static_cast<long>(i) + 1) = " " + lines[i];
  i16 first = 1;
  const i16 key = viewlines(w, text, first, 0, bstr("\r\x1b"), kColour);
  if (w.number != 0) winclose(w.number);
  return key;
}

// The reports are kept as UTF-8; the screen shows code page 437.
bstr cp437_of(const std::string& utf8) {
  bstr out;
  for (std::size_t i = 0; i < utf8.size();) {
    const int code = cp437::from_unicode(cp437::decode_utf8(utf8, i));
    out += static_cast<char>(code < 0 ? '?' : code);
  }
  return out;
}

}  // namespace

void watch(const WatchRun& w, WatchOutcome& out) {
  WatchHost host(platform::host(), w.path);
  platform::Host* previous = &platform::host();
  platform::set_host(&host);
  struct Restore {
    platform::Host* h;
    ~Restore() { platform::set_host(h); }
  } restore{previous};
  const bstr again = "Save the file to run it again, Enter runs it now, Escape quits.";
  // A faulty version is never run: Enter only reads the file again.
  const bstr recheck = "Save the file to check it again, Enter checks it now, Escape quits.";
  for (;;) {
    try {
      host.settle();
      w.open();
      w.screen();
      bstr text;
      CdfTextError unreadable;
      Compiled c;
      if (definition_bytes(w.path, text, unreadable))
        c = compile_module(w.file, text, w.module, nullptr);
      else
        c.diagnostics.push_back({w.file, unreadable.line, unreadable.column, "", 0, unreadable.message});
      if (!c.diagnostics.empty()) {
        std::vector<bstr> lines;
        for (auto& d : c.diagnostics) {
          const std::string where =
              d.line > 0 ? std::to_string(d.line) + ":" + std::to_string(std::max(d.column, 1L)) + ": " : "";
          lines.push_back(cp437_of(where + d.message));
        }
        lines.push_back("");
        lines.push_back(recheck);
        w.screen();
        const std::size_t n = c.diagnostics.size();
        if (showbox(w.module + ": " + std::to_string(n) + (n == 1 ? " fault" : " faults"), lines) == kKeyEsc)
          return;
        continue;
      }
      DialogItems items;
      StrArray values;
      const i16 key = w.run(items, values);
      ++out.runs;
      out.key = key;
      out.items = items;
      out.values = values;
      const std::vector<bstr> lines = {"The dialog ended with key " + std::to_string(key) + ".", "", again};
      if (showbox(w.module, lines) == kKeyEsc) return;
    } catch (const FileChanged&) {
      // Keys typed for the version that is gone do not go to the new one.
      platform::pc().keys.clear();
    }
  }
}

}  // namespace cdfkit::tools
