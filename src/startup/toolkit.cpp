#include "startup/toolkit.h"

#include "cdf/cdfstore.h"
#include "cdf/dconst.h"
#include "dialog/colorlist.h"
#include "platform/pc.h"
#include "screen/cursorshape.h"
#include "screen/input.h"
#include "screen/progerror.h"
#include "screen/screen.h"
#include "util/files.h"
#include "util/globals.h"
#include "util/staterecords.h"

namespace cdfkit {

void reset_toolkit() { reset_staterecords(); }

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

bstr datadir() {
#ifdef CDFKIT_DATA_RELDIR
  const bstr rel = CDFKIT_DATA_RELDIR;
#else
  const bstr rel = "../share/cdfkit";
#endif
  // Shown as DOS shows a path: "C:\OPT\CDFKIT\SHARE\CDFKIT\", no "..".
  bstr dir = programdir();
  std::size_t start = 0;
  while (start <= rel.size()) {
    std::size_t end = rel.find('/', start);
    if (end == bstr::npos) end = rel.size();
    bstr part = rel.substr(start, end - start);
    if (part == "..") {
      std::size_t cut = dir.find_last_of('\\', dir.size() >= 2 ? dir.size() - 2 : 0);
      if (cut != bstr::npos && cut >= 2) dir.erase(cut + 1);
    } else if (!part.empty() && part != ".") {
      dir += ucase(part) + "\\";
    }
    start = end + 1;
  }
  return dir;
}

bool finddeffile(const bstr& deffile, bstr& dir) {
  StrArray found;
  dir.clear();
  dirlist(found, deffile);
  if (found.ubound() >= 1) return true;
  dir = programdir();
  dirlist(found, dir + deffile);
  if (found.ubound() >= 1) return true;
  // An installed program keeps its files in the toolkit's data directory;
  // when they are not there either, the program's own directory stands.
  bstr data = datadir();
  dirlist(found, data + deffile);
  if (found.ubound() < 1) return false;
  dir = data;
  return true;
}

namespace {

// Opens `file` in the current slot when it is there. A missing one is
// reported by its name and left alone: opening would create it empty, and
// what it should hold would then be reported missing one module at a time.
bool openexisting(const bstr& file) {
  StrArray found;
  dirlist(found, file);
  if (found.ubound() < 1) {
    progerror("Definition file not found: " + file);
    return false;
  }
  cdfopen(file);
  return true;
}

// The colour-set table of set 0 alone: every set shows the default pair.
void nocolorlist() { screenstate().colortable.redim(0, 1, 0, 0); }

}  // namespace

void toolkitinit(bstr& deffile, bstr& listname, i16& mouse, i16& fore, i16& back) {
  screencolor(10, 70, fore, back);
  initglobals();

  mouse = mousesetup();
  auto& s = screenstate();

  displaysetup(listname);

  bstr dir;
  finddeffile(deffile, dir);
  deffile = dir + deffile;
  const bool opened = openexisting(deffile);

  auto& cdf = cdfstate();
  if (s.displaytype != 0) {
    if (opened)
      loadcolorlist(listname);
    else
      nocolorlist();
  } else {
    cdf.CDFno = 1;
    if (openexisting(dir + "MONOCOL.CDF"))
      loadcolorlist(listname);
    else
      nocolorlist();
    cdfclose();
    cdf.CDFno = 0;
  }

  cursorsetup(cintclamp(val(getparm("LCD"))));
}

}  // namespace cdfkit
