// The demonstration program: start-up, the first screen with the logo, the
// demonstration menu loop and shutdown. Everything it shows comes from
// modules of its definition file.
#pragma once

#include "cdf/dialogitem.h"
#include "screen/window.h"
#include "util/basic.h"

namespace cdfkit {

struct DemoState {
  bstr demofile = "DWXDEMO.CDF";     // given a directory when found beside the program
  bstr listname;                     // the colour list the start-up loaded
  i16 mousebuttons = 0;              // 0 without a mouse
  i16 savedfore = 0, savedback = 0;  // colours found at row 10, column 70
  WindowRec mainwin;                 // the full-screen frame
  DialogItems menuitems;             // the demonstration menu (element 0 only until it runs)
  // The first screen (frame and logo) is on display: the menu loop's first
  // pass does not draw it again.
  bool firstscreen = false;
};

DemoState& demostate();

// Colour set 1 on the whole screen, and the main frame.
void drawmainscreen();

// The steps of the program, in order.
void demostartup();
void showfirstscreen();
void demomenuloop();
int demoshutdown();

// The demonstrations the menu starts (choices 1 to 3): the menu tour, the
// dialog-box tour and the feature browser over FEATURES.CDF, which is read
// from the directory of the program's definition file.
void menudemo();
void dialogdemo();
void featurebrowser();
// Choice 4: a copy of a tour dialog in the dialog designer.
void designerdemo();

// The feature browser's list of the modules of a definition file's text: an
// empty current entry, then CR LF and the name of every module whose header
// line starts the line.
bstr featurelist(const bstr& text);

// The whole program; returns its exit code.
int dwxdemo();

}  // namespace cdfkit
