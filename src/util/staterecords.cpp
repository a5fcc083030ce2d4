#include "util/staterecords.h"

#include <mutex>
#include <vector>

namespace cdfkit {
namespace {

struct Entry {
  void* record;
  staterecords::Reset reset;
};

// The records live as long as the program: nothing that runs at its exit
// (the terminal restored, a screen printed) finds one gone.
struct Records {
  std::mutex lock;
  std::vector<Entry> entries;
};
Records& records() {
  static Records* const r = new Records;
  return *r;
}

}  // namespace

void* staterecords::enlist(void* record, Reset reset) {
  Records& r = records();
  std::lock_guard<std::mutex> hold(r.lock);
  r.entries.push_back({record, reset});
  return record;
}

void reset_staterecords() {
  std::vector<Entry> made;
  {
    Records& r = records();
    std::lock_guard<std::mutex> hold(r.lock);
    made = r.entries;
  }
  // A reset may make a record of its own (one layer reaching another's): it
  // starts fresh anyway, and is not in this list.
  for (auto e = made.rbegin(); e != made.rend(); ++e) e->reset(e->record);
}

}  // namespace cdfkit
