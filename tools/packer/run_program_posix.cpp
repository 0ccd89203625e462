#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>

#include "run_program.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Whether the program has ended. It is left unreaped: until then its
// number, which is its group's, cannot be reused.
bool Ended(pid_t pid) {
  siginfo_t ended{};
  return waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == pid;
}

// The group the program leads, which every process it starts joins unless
// it leaves on purpose: ended as a whole, first asked, then told.
void EndGroup(pid_t group) {
  kill(-group, SIGTERM);
  for (int i = 0; i < 20 && !Ended(group); ++i) usleep(50'000);
  kill(-group, SIGKILL);
}

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& arguments, std::chrono::seconds timeout) {
  ProgramRun run;
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int pipe[2];
  if (pipe2(pipe, O_CLOEXEC) != 0) {
    run.failure = std::strerror(errno);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(pipe[1]);
  if (spawned != 0) {
    close(pipe[0]);
    run.failure = std::strerror(spawned);
    return run;
  }
  run.started = true;

  // Its output until it closes it, or until its time is up.
  const Clock::time_point deadline = Clock::now() + timeout;
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      run.timedOut = true;
      break;
    }
    pollfd readable{pipe[0], POLLIN, 0};
    if (poll(&readable, 1, static_cast<int>(std::min<long long>(left, 1000))) < 0 && errno != EINTR) break;
    if (readable.revents == 0) continue;
    const ssize_t got = read(pipe[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    Keep(run.output, buffer, static_cast<size_t>(got));
  }
  close(pipe[0]);
  // The program itself may still run with its output closed: it gets the
  // time that is left.
  while (!run.timedOut && !Ended(pid)) {
    if (Clock::now() >= deadline) run.timedOut = true;
    usleep(10'000);
  }
  if (run.timedOut) EndGroup(pid);
  // What it left running in its group goes with it.
  kill(-pid, SIGKILL);
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status) && !run.timedOut) run.exitCode = WEXITSTATUS(status);
  return run;
}

std::string OwnFolder() {
  // The link's target: a packer called through /usr/bin finds its stub
  // beside the real file.
  return std::filesystem::canonical("/proc/self/exe").parent_path().string();
}
