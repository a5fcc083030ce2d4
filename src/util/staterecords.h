// The toolkit's state. Every layer keeps what outlives a call in records of
// its own, each type known only to its layer; they are made here, on the
// layer's first use of them, and put back to their start state here, all
// of them at once (`reset_toolkit`, startup/toolkit.h). A layer reaches its
// record through `staterecord<T>()`; one whose start state needs more than
// a fresh T (files to close first) names the function that resets it.
#pragma once

namespace cdfkit {

namespace staterecords {
using Reset = void (*)(void* record);
// Takes `record` into the toolkit's state; returns it.
void* enlist(void* record, Reset reset);
}  // namespace staterecords

// The start state of a record that needs nothing else.
template <class T>
void freshrecord(T& record) {
  record = T{};
}

// The toolkit's one record of type T, made on the first call.
template <class T, void (*ResetTo)(T&) = freshrecord<T>>
T& staterecord() {
  static T* const record =
      static_cast<T*>(staterecords::enlist(new T(), [](void* r) { ResetTo(*static_cast<T*>(r)); }));
  return *record;
}

// Every record made so far back to its start state, in the reverse order
// of their making.
void reset_staterecords();

}  // namespace cdfkit
