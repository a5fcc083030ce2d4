#include "startup/toolkit.h"

#include "cdf/cdfstore.h"
#include "cdf/dconst.h"
#include "dialog/colorlist.h"
#include "platform/pc.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "util/files.h"

namespace cdfkit {

void initglobals() {
  auto& t = toolkitstate();
  t = ToolkitState{};
  auto& cdf = cdfstate();
  if (cdf.cdffile.lbound() != 0 || cdf.cdffile.ubound() != MAXCDF) cdf.cdffile.redim(0, MAXCDF);
  auto& shape = screenstate().cursorshape;
  shape.redim(0, 1, 0, 1);
  shape(0, 0) = 6, shape(0, 1) = 7;
  shape(1, 0) = 4, shape(1, 1) = 7;
}

i16 mousesetup() {
  i16 buttons = mousereset();
  mousemoveto(1, 1);
  if (buttons != 0) {
    screenstate().mouseinuse = TRUE;
    mousetextcursor(0, 0, 0, 0, 0, 15, 4);  // a bright white diamond on black
  }
  return buttons;
}

void displaysetup(bstr& listname) {
  auto& s = screenstate();
  s.adaptercode = platform::pc().video.adapter;
  switch (s.adaptercode) {
    case 1:
    case 4:
    case 65:
      s.displaytype = 0;
      listname = "Monocolorlist";
      break;
    case 2:
      s.displaytype = 1;
      listname = "Colorlist";
      break;
    default:
      s.displaytype = 2;
      listname = "Colorlist";
      break;
  }
}

void toolkitinit(bstr& deffile, bstr& listname, i16& mouse, i16& fore, i16& back) {
  screencolor(10, 70, fore, back);
  initglobals();

  mouse = mousesetup();
  auto& s = screenstate();

  displaysetup(listname);

  bstr dir;
  StrArray found;
  dirlist(found, deffile);
  if (found.ubound() < 1) {
    dir = programdir();
    deffile = dir + deffile;
  }
  cdfopen(deffile);

  auto& cdf = cdfstate();
  if (s.displaytype != 0) {
    loadcolorlist(listname);
  } else {
    cdf.CDFno = 1;
    cdfopen(dir + "MONOCOL.CDF");
    loadcolorlist(listname);
    cdfclose();
    cdf.CDFno = 0;
  }

  cursorsetup(cint(val(getparm("LCD"))));
}

}  // namespace cdfkit
