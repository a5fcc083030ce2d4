#include "util/staterecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cdfkit {
namespace {

struct Counter {
  int value = 0;
  std::string name = "start";
};

// A record whose start state needs more than a fresh one: what it held is
// handed on first (as files are closed).
std::vector<int> handedon;
struct Holder {
  int held = 0;
};
void handon(Holder& h) {
  if (h.held != 0) handedon.push_back(h.held);
  h = Holder{};
}

TEST(StateRecords, OneRecordATypeMadeOnceAndResetTogether) {
  Counter& a = staterecord<Counter>();
  EXPECT_EQ(&a, &staterecord<Counter>());
  a.value = 5, a.name = "changed";
  Holder& h = staterecord<Holder, handon>();
  h.held = 7;
  reset_staterecords();
  // The same records, back at their start.
  EXPECT_EQ(&a, &staterecord<Counter>());
  EXPECT_EQ(a.value, 0);
  EXPECT_EQ(a.name, "start");
  EXPECT_EQ(h.held, 0);
  EXPECT_EQ(handedon, std::vector<int>{7});
  reset_staterecords();
  EXPECT_EQ(handedon, std::vector<int>{7}) << "nothing held the second time";
}

}  // namespace
}  // namespace cdfkit
