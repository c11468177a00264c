// Independent pieces of work side by side, on TBB's threads.
#pragma once

#include <functional>

namespace plat {

// Runs body(i) for i = 0 .. n-1 side by side on the threads of the task
// arena it is called in (all cores outside any arena), and returns when
// every body has returned. The bodies must not depend on one another.
//
// TBB hands the bodies to its threads and joins them by means of its own,
// inside its library, which a thread checker does not see. ParallelFor
// states the same order in our code, with one atomic: what the calling
// thread did before the loop comes before every body, and every body comes
// before what follows the loop. So a race the checker reports is one of
// ours.
void ParallelFor(int n, const std::function<void(int)>& body);

// ParallelFor on `threads` threads of an arena of its own (0: all cores).
void ParallelFor(int n, int threads, const std::function<void(int)>& body);

// A way of running body(i) for i = 0 .. count-1, in any order and on any
// threads, that returns when every body has returned. A calculation that
// has independent pieces takes one, so that its caller chooses the threads.
using ForEachIndex = std::function<void(int count, const std::function<void(int)>& body)>;

// One body after another, in order, on the calling thread.
void InOrder(int count, const std::function<void(int)>& body);

// ParallelFor on `threads` threads (0: all cores) of an arena that the
// returned function keeps; one thread is InOrder.
ForEachIndex SideBySide(int threads);

} // namespace plat
