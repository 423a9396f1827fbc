#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

void WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written <= 0) {
            return;
        }
        done += static_cast<std::size_t>(written);
    }
}

// Reads until the writer closes the pipe or the time is up; false on time-out.
bool ReadUntilClosed(int fd, int timeoutSeconds, std::string& text)
{
    pollfd waiting{fd, POLLIN, 0};
    char buffer[4096];
    while (poll(&waiting, 1, timeoutSeconds * 1000) > 0) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            return true;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return false;
}

#if defined(__x86_64__)
constexpr std::uint32_t ThisArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t ThisArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t ThisArchitecture = 0; // matches nothing: every call stops
#endif

// The system calls that leave every file as it is, whatever their arguments; a lock taken with
// flock or fcntl ends with the process that a kill ends.
const std::vector<long>& CallsThatChangeNoFile()
{
    static const std::vector<long> calls = [] {
        std::vector<long> all = {
            SYS_read,        SYS_pread64,       SYS_readv,          SYS_lseek,        SYS_close,
            SYS_fstat,       SYS_newfstatat,    SYS_statx,          SYS_statfs,       SYS_fstatfs,
            SYS_faccessat,   SYS_faccessat2,    SYS_readlinkat,     SYS_getdents64,   SYS_getcwd,
            SYS_getxattr,    SYS_lgetxattr,     SYS_fgetxattr,      SYS_listxattr,    SYS_flistxattr,
            SYS_getuid,      SYS_geteuid,       SYS_getgid,         SYS_getegid,      SYS_getpid,
            SYS_gettid,      SYS_getppid,       SYS_fcntl,          SYS_flock,        SYS_mmap,
            SYS_munmap,      SYS_mprotect,      SYS_mremap,         SYS_madvise,      SYS_brk,
            SYS_futex,       SYS_clock_gettime, SYS_gettimeofday,   SYS_nanosleep,    SYS_clock_nanosleep,
            SYS_sched_yield, SYS_rt_sigaction,  SYS_rt_sigprocmask, SYS_rt_sigreturn, SYS_sigaltstack,
            SYS_tgkill,      SYS_getrandom,     SYS_uname};
#if defined(SYS_stat)
        // The older forms, where the architecture still has them.
        all.insert(all.end(), {SYS_stat, SYS_lstat, SYS_access, SYS_readlink});
#endif
        return all;
    }();
    return calls;
}

// Adds a filter of the process's system calls: one of another architecture gets the action
// otherArchitecture, the others run program with their number loaded.
bool Filter(std::uint32_t otherArchitecture, const std::vector<sock_filter>& program)
{
    std::vector<sock_filter> whole = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, ThisArchitecture, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, otherArchitecture),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    whole.insert(whole.end(), program.begin(), program.end());
    const sock_fprog filter{static_cast<unsigned short>(whole.size()), whole.data()};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// From here on the process's system calls stop it for its tracer, at stops.
bool StopAt(Stops stops)
{
    // Those that stop it for its tracer (raise) go on, as before the tracer takes it up no
    // call that stops would be made.
    if (stops == Stops::AtEveryCall) {
        std::vector<sock_filter> program;
        for (const long call : {SYS_getpid, SYS_gettid, SYS_tgkill, SYS_rt_sigprocmask}) {
            program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call), 0, 1));
            program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
        }
        program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE));
        return Filter(SECCOMP_RET_TRACE, program);
    }
    // The other system calls than these stop it.
    std::vector<sock_filter> program = {
        // An open that can neither write, create nor cut a file changes none. The flags are the
        // low half of the third argument (both architectures above are little-endian).
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 0, 4),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | (O_TMPFILE & ~O_DIRECTORY), 0,
                 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    for (const long call : CallsThatChangeNoFile()) {
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call), 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE));
    return Filter(SECCOMP_RET_TRACE, program);
}

// How a child that was to end by itself ended, from its wait status: "" for an exit with 0.
std::string HowItEnded(int status)
{
    if (WIFSIGNALED(status)) {
        return std::string("ended by signal ") + strsignal(WTERMSIG(status));
    }
    if (WEXITSTATUS(status) != 0) {
        return "exited with status " + std::to_string(WEXITSTATUS(status));
    }
    return "";
}

// A child that answers through a pipe, as RunInChild's do.
struct Answering {
    pid_t child = -1;
    int channel = -1;
};

Answering StartAnswering(const std::function<std::string()>& body)
{
    int channel[2];
    if (pipe(channel) != 0) {
        return {};
    }
    const pid_t child = StartChild([&] {
        close(channel[0]);
        WriteAll(channel[1], "=" + body());
    });
    close(channel[1]);
    if (child < 0) {
        close(channel[0]);
        return {};
    }
    return {child, channel[0]};
}

// A child's whole life. An exception that body throws ends the child through std::terminate,
// which names it on standard error, instead of going back into its copy of the test program,
// which would run on and at its end remove the folders the tests share.
[[noreturn]] void LiveAsChild(const std::function<void()>& body) noexcept
{
    body();
    _exit(0);
}

std::string AnswerOf(const Answering& answering, int timeoutSeconds)
{
    if (answering.child < 0) {
        return "no child";
    }
    std::string answer;
    const bool finished = ReadUntilClosed(answering.channel, timeoutSeconds, answer);
    close(answering.channel);
    if (!finished) {
        KillChild(answering.child);
        return "child timed out";
    }
    if (const std::string ended = WaitForChild(answering.child); !ended.empty()) {
        return "child " + ended;
    }
    if (answer.empty() || answer[0] != '=') {
        return "child gave no answer";
    }
    return answer.substr(1);
}

} // namespace

std::string RunInChild(const std::function<std::string()>& body, int timeoutSeconds)
{
    return AnswerOf(StartAnswering(body), timeoutSeconds);
}

std::string RunTogether(int count, const std::string& name, const std::function<std::string(int)>& body)
{
    int start[2];
    if (pipe(start) != 0) {
        return "no pipe";
    }
    std::vector<Answering> children;
    for (int index = 0; index < count; ++index) {
        children.push_back(StartAnswering([&, index] {
            close(start[1]);
            char ignored;
            (void)!read(start[0], &ignored, 1);
            return body(index);
        }));
    }
    close(start[0]);
    close(start[1]);
    std::string failures;
    for (int index = 0; index < count; ++index) {
        if (const std::string answer = AnswerOf(children[index], ChildTimeoutSeconds); !answer.empty()) {
            failures += (failures.empty() ? "" : "; ") + name + " " + std::to_string(index) + ": " + answer;
        }
    }
    return failures;
}

pid_t StartChild(const std::function<void()>& body)
{
    const pid_t child = fork();
    if (child == 0) {
        LiveAsChild(body);
    }
    return child;
}

std::string WaitForChild(pid_t child)
{
    int status = 0;
    if (child <= 0 || waitpid(child, &status, 0) != child) {
        return "was not started";
    }
    return HowItEnded(status);
}

void KillChild(pid_t child)
{
    // A failed fork's -1 would signal every process the tests may reach.
    if (child <= 0) {
        return;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}

bool RefuseCall(long number, int error)
{
    return Filter(
        SECCOMP_RET_ALLOW,
        {
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(number), 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) & SECCOMP_RET_DATA)),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        });
}

bool StopForTracing(Stops stops)
{
    // A child whose parent is gone before it traces it would stay stopped for good.
    return prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0 &&
           StopAt(stops) && raise(SIGSTOP) == 0;
}

bool TakeUpTracing(pid_t child)
{
    int status = 0;
    if (child <= 0 || waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        return false;
    }
    // The filter's stops come as seccomp events.
    if (ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESECCOMP | PTRACE_O_EXITKILL) != 0) {
        KillChild(child);
        return false;
    }
    return true;
}

TracedRun RunToCall(pid_t child, const std::function<bool(const TracedCall&)>& wanted, std::string* ended)
{
    // The stop the child is in is not passed on; a signal the child gets later is.
    int signal = 0;
    while (ptrace(PTRACE_CONT, child, nullptr, signal) == 0) {
        int status = 0;
        if (waitpid(child, &status, 0) != child) {
            break;
        }
        if (!WIFSTOPPED(status)) {
            if (ended) {
                *ended = HowItEnded(status);
            }
            return TracedRun::Finished;
        }
        const bool atCall = status >> 8 == (SIGTRAP | (PTRACE_EVENT_SECCOMP << 8));
        signal = atCall ? 0 : WSTOPSIG(status);
        __ptrace_syscall_info info = {};
        if (atCall && ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) > 0 &&
            info.op == PTRACE_SYSCALL_INFO_SECCOMP) {
            TracedCall call = {static_cast<long>(info.seccomp.nr), {}};
            std::copy(std::begin(info.seccomp.args), std::end(info.seccomp.args), std::begin(call.arguments));
            if (wanted(call)) {
                return TracedRun::Held;
            }
        }
    }
    KillChild(child);
    return TracedRun::Untraced;
}

TracedRun KillAtChangingCall(pid_t child, int calls, std::string* ended)
{
    if (!TakeUpTracing(child)) {
        return TracedRun::Untraced;
    }
    int made = 0;
    const auto afterCalls = [&](const TracedCall&) { return made++ == calls; };
    const TracedRun run = RunToCall(child, afterCalls, ended);
    if (run != TracedRun::Held) {
        return run;
    }
    KillChild(child);
    return TracedRun::Killed;
}

std::string TextInChild(pid_t child, std::uint64_t address)
{
    const int memory = open(("/proc/" + std::to_string(child) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    char text[4096] = {};
    const ssize_t got = memory >= 0 ? pread(memory, text, sizeof text - 1, static_cast<off_t>(address)) : -1;
    if (memory >= 0) {
        close(memory);
    }
    return got > 0 ? std::string(text) : std::string();
}
