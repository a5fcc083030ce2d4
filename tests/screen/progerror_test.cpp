// A report sink set for a while gives the caller's back, however the while
// ends.
#include "screen/progerror.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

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

}  // namespace
}  // namespace cdfkit
