// The process's one set of worker threads, which every parallel pass runs on. Threads are
// started once, on first use, and kept: starting threads for each pass costs more than a
// mid-sized pass itself.
#pragma once

#include <type_traits>
#include <utility>

namespace passes {

// A borrowed reference to a callable taking the task index; it must outlive the call it is
// passed to.
class TaskRef {
public:
    template <class Task, class = std::enable_if_t<!std::is_same_v<std::decay_t<Task>, TaskRef>>>
    TaskRef(Task&& task) // NOLINT: implicit, like std::function
        : object_(const_cast<void*>(static_cast<const void*>(&task))),
          call_([](void* object, int i) { (*static_cast<std::remove_reference_t<Task>*>(object))(i); }) {}
    void operator()(int i) const { call_(object_, i); }

private:
    void* object_;
    void (*call_)(void*, int);
};

// Calls task(i) for every i in [0, count) on the workers and the calling thread, and returns
// when all are done. Each task runs exactly once, in no particular order and on no particular
// thread, so a pass whose result must not depend on the machine gives each task its own
// output. Only one pass uses the workers at a time: a pass started while they are busy (from
// inside a task, or from another thread) runs all its tasks on its own thread.
//
// An exception from a task is rethrown here, on the caller, once the tasks already running
// have finished; tasks not yet started are then skipped. With several failing tasks, one of
// the exceptions is rethrown.
void runOnWorkers(int count, TaskRef task);

// The threads a pass runs on: the workers and the calling thread.
int workerThreadCount();

} // namespace passes
