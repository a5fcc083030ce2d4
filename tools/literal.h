// Texts as the commands print them: C-style string literals of the bytes.
#pragma once

#include <string>

#include "util/basic.h"

namespace cdfkit::tools {

// "..." with \r \n \e \0 \\ \" and \xHH for every other byte outside 32-126.
std::string cliteral(const bstr& s);

}  // namespace cdfkit::tools
