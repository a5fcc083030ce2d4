// The program's own hooks, the report sink and the end hook: set for a while
// they give the caller's back, however the while ends, and no reset of the
// toolkit's state takes them away.
#include "screen/progerror.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "screen/screen.h"
#include "util/staterecords.h"

namespace cdfkit {
namespace {

TEST(ProgerrorScope, GivesTheCallersSinkBackHoweverItIsLeft) {
  std::vector<bstr> outer, inner;
  set_progerror_sink([&](const bstr& m) { outer.push_back(m); });
  {
    const ProgerrorScope scope([&](const bstr& m) { inner.push_back(m); });
    progerror("inside");
    try {
      const ProgerrorScope thrown([](const bstr&) {});
      throw std::runtime_error("left by an error");
    } catch (const std::runtime_error&) {
    }
    progerror("inside again");
  }
  progerror("outside");
  set_progerror_sink(nullptr);
  EXPECT_EQ(inner, (std::vector<bstr>{"inside", "inside again"}));
  EXPECT_EQ(outer, (std::vector<bstr>{"outside"}));
}

TEST(EndHookScope, OutlivesAResetAndGivesTheCallersHookBack) {
  std::vector<int> codes;
  const EndHookScope outer([&](int c) {
    codes.push_back(c);
    throw std::runtime_error("ended");
  });
  {
    const EndHookScope inner([&](int c) {
      codes.push_back(-c);
      throw std::runtime_error("ended");
    });
    reset_staterecords();  // as a reset of the toolkit does
    EXPECT_THROW(endprogram(1), std::runtime_error);
  }
  EXPECT_THROW(endprogram(2), std::runtime_error);
  EXPECT_EQ(codes, (std::vector<int>{-1, 2}));
}

}  // namespace
}  // namespace cdfkit
