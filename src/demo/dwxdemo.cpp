#include "cdf/cdfstore.h"
#include "cdf/dconst.h"
#include "demo/demo.h"
#include "dialog/engine.h"
#include "dialog/messages.h"
#include "platform/dos.h"
#include "platform/pc.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "startup/toolkit.h"
#include "util/staterecords.h"
#include "viewer/viewer.h"

namespace cdfkit {
namespace {

constexpr i16 kMainStyle = kStyleBox | kStyleDouble;  // double-line frame
constexpr double kLogoSeconds = 3;
constexpr i16 kMenuStyle = kStyleHCenter | kStyleVCenter | kStyleRaise;  // centred, raised frame
constexpr i16 kMenuColour = 7;
constexpr i16 kChoiceLeave = 5;

// Until `seconds` have passed or a key comes (which is taken), whichever is
// first. The host blocks while nothing happens.
void pause(double seconds) {
  double start = platform::timer();
  for (;;) {
    platform::Key key;
    if (platform::read_key(key)) return;
    double elapsed = platform::timer() - start;
    if (elapsed < 0) elapsed += 86400;  // past midnight
    if (elapsed >= seconds) return;
    platform::host().wait_input(seconds - elapsed);
  }
}

}  // namespace

DemoState& demostate() { return staterecord<DemoState>(); }

void drawmainscreen() {
  setcolorset(1);
  clearscreen();
  platform::locate(1, 1);
  windecorate(demostate().mainwin, 1);
}

void demostartup() {
  auto& d = demostate();
  d.demofile = "DWXDEMO.CDF";
  // Opening a file that is not there would create it empty and run a
  // demonstration of nothing: a missing file is an installation fault.
  bstr dir;
  if (!finddeffile(d.demofile, dir))
    throw BasicError(d.demofile + " not found in the working directory, in " + dir +
                     " or in the installed data directory");
  toolkitinit(d.demofile, d.listname, d.mousebuttons, d.savedfore, d.savedback);
  auto& s = screenstate();
  if (d.mousebuttons != 0) {
    mousetextcursor(0, 0, 0, 0, 0, 15, 4);  // a bright white diamond on black
    s.mouseinuse = TRUE;
  }
  d.menuitems.redim(0, 0);
  // The list-command keys Ctrl+N, Ctrl+P and Ctrl+M.
  s.hotkeys.redim(0, 3);
  s.hotkeys(1) = ctrlscan('N');
  s.hotkeys(2) = ctrlscan('P');
  s.hotkeys(3) = ctrlscan('M');
  d.mainwin = WindowRec{};
  d.mainwin.row = 2;
  d.mainwin.col = 2;
  d.mainwin.wide = 78;
  d.mainwin.high = 23;
  d.mainwin.style = kMainStyle;
}

void showfirstscreen() {
  auto& d = demostate();
  drawmainscreen();
  d.mainwin.style = 0;
  showmodule(d.mainwin, "CDFLOGO", 0, 1);
  d.mainwin.style = kMainStyle;
  d.firstscreen = true;
  pause(kLogoSeconds);
}

void demomenuloop() {
  auto& d = demostate();
  for (i16 pass = 0;; ++pass) {
    if (pass != 0 || !d.firstscreen) drawmainscreen();
    d.firstscreen = false;
    d.menuitems.redim(0, 0);
    d.menuitems(0).win.style = kMenuStyle;
    const i16 key = rundialog(d.menuitems, "CDFDEMOMENU", kMenuColour);
    if (key == kKeyEsc) break;
    // A menu that could not be run leaves nothing to choose from: the
    // program ends rather than asking again.
    if (!d.menuitems.in_range(2)) break;
    const i16 choice = static_cast<i16>(d.menuitems(2).value);
    if (choice == kChoiceLeave) break;
    if (choice == 1) menudemo();
    if (choice == 2) dialogdemo();
    if (choice == 3) featurebrowser();
    if (choice == 4) designerdemo();
  }
}

int demoshutdown() {
  auto& d = demostate();
  auto& cdf = cdfstate();
  for (i16 slot = 0; slot <= MAXCDF; ++slot) {
    if (cdf.cdffile(slot) == 0) continue;
    cdf.CDFno = slot;
    cdfclose();
  }
  cdf.CDFno = 0;
  // Any other file a demonstration left open as well.
  for (i16 n = 1; n <= 255; ++n)
    if (platform::file_is_open(n)) platform::file_close(n);
  setcolor(static_cast<u8>(d.savedfore), static_cast<u8>(d.savedback), 0);
  clearscreen();
  platform::locate(1, 1);
  return 0;
}

int dwxdemo() {
  demostartup();
  showfirstscreen();
  demomenuloop();
  return demoshutdown();
}

}  // namespace cdfkit
