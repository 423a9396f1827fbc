#pragma once
// Forked child processes for tests that need a real process: one killed at a random
// moment or at a chosen system call, one under a resource limit or another user, one that is
// a "run" of the program.

#include <sys/types.h>

#include <functional>
#include <string>

// Past this a child that does not answer is taken as hung: far more than any child's work takes,
// however loaded the machine.
constexpr int ChildTimeoutSeconds = 120;

// Runs body in a forked child and gives back the text it returns ("" for success), or a
// description of how the child failed (a signal, an exit status other than 0, as a sanitizer's
// report leaves, a time-out, no answer).
std::string RunInChild(const std::function<std::string()>& body, int timeoutSeconds = ChildTimeoutSeconds);
// Runs count children at once, each body(its index) once all have started. Gives "" when each
// one's answer, as RunInChild gives it, is "", else those answers, each after its name and
// index ("worker 2: child ended by signal Aborted; worker 5: ...").
std::string RunTogether(int count, const std::string& name, const std::function<std::string(int)>& body);

// Starts body in a forked child that ends when body returns, or through std::terminate when it
// throws (never back in the test program); the caller reaps it.
pid_t StartChild(const std::function<void()>& body);
// Waits for a child that is to end by itself: "" when it exited with 0, else how it ended
// ("exited with status 1", "ended by signal Aborted").
std::string WaitForChild(pid_t child);
// SIGKILL, then waits for the child to be gone; nothing for a failed fork (-1).
void KillChild(pid_t child);

// In a forked child: stops until its parent traces it with KillAtChangingCall; false where the
// child may not be traced. From then on the child stops only as it enters a system call that may
// change a file: every call but those that surely leave the file system as it is (reads, status,
// memory, locks that end with the process).
bool StopForTracing();

enum class TracedRun { Killed, Finished, Untraced };
// Lets a child stopped in StopForTracing make calls system calls that may change a file and
// kills it as it enters the next one, before that call does anything: Killed; Finished when the
// child ended first, with ended set as WaitForChild gives it; Untraced when it could not be
// traced. A kill at any other call leaves the files as a kill at the next of these does.
TracedRun KillAtChangingCall(pid_t child, int calls, std::string& ended);
