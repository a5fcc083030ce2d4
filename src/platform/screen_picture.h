// Pictures of the text screen for documents and reviews: SVG (every glyph in
// its cell, box drawing and block characters drawn as shapes so that frames
// join whatever the font) and HTML (a <pre> of coloured runs, text that can be
// copied). Both show the adapter's colours exactly: the sixteen VGA colours,
// or the monochrome display's grey, white, underline and reverse video.
// Attribute bit 7 is a bright background where the screen is in that mode
// and blinks (a CSS animation) where it is not.
#pragma once

#include <string>

#include "platform/pc.h"

namespace cdfkit::platform {

// Size of one character cell in the SVG picture, in pixels (a VGA text cell).
constexpr int kPictureCellWidth = 9;
constexpr int kPictureCellHeight = 16;

// `video` as it stands: its cells, mode (7 is monochrome) and bit-7 setting.
std::string screen_svg(const VideoState& video);
std::string screen_html(const VideoState& video);

}  // namespace cdfkit::platform
