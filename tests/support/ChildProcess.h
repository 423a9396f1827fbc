#pragma once
// Forked child processes for tests that need a real process: one killed at a random
// moment or at a chosen system call, or held there, one refused a system call, one under a
// resource limit or another user, one that is a "run" of the program.

#include <sys/types.h>

#include <cstdint>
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

// In a forked child: from here on the system call number fails with error without doing anything,
// as where the file system refuses it; false where that cannot be had.
bool RefuseCall(long number, int error);

// Where a traced child stops.
enum class Stops {
    // At every system call but those that surely leave the file system as it is (reads, status,
    // memory, locks that end with the process).
    AtChangingCalls,
    AtEveryCall,
};
// In a forked child: stops until its parent traces it with TakeUpTracing, and from then on stops
// as it enters the system calls that stops gives; false where the child may not be traced.
bool StopForTracing(Stops stops = Stops::AtChangingCalls);
// Waits for a child to stop in StopForTracing and traces it; false when it cannot. The child
// dies with the test.
bool TakeUpTracing(pid_t child);

// A system call that a traced child is about to make.
struct TracedCall {
    long number;
    std::uint64_t arguments[6];
};

enum class TracedRun { Held, Killed, Finished, Untraced };
// Lets a traced child go on until it enters a call where it stops that wanted accepts, and holds
// it there before that call does anything: Held. Finished when the child ended first (*ended then
// says how, as WaitForChild does), Untraced when it could not be traced.
TracedRun RunToCall(pid_t child, const std::function<bool(const TracedCall&)>& wanted,
                    std::string* ended = nullptr);
// Lets a child that stops at changing calls (StopForTracing) make as many of them as calls, and
// kills it as it enters the next one, before that call does anything: Killed; else as RunToCall.
// A kill at any other call leaves the files as a kill at the next of these does.
TracedRun KillAtChangingCall(pid_t child, int calls, std::string* ended = nullptr);

// The text at address in a traced child, as far as its first zero byte.
std::string TextInChild(pid_t child, std::uint64_t address);
