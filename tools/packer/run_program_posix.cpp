#include <fcntl.h>
#include <limits.h>
#include <spawn.h>
#include <unistd.h>

#include <filesystem>
#include <sys/wait.h>

#include "run_program.h"

extern char** environ;

int RunProgram(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // Its report goes nowhere: the packer says what came of it.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string OwnFolder() {
  // The link's target: a packer called through /usr/bin finds its stub
  // beside the real file.
  return std::filesystem::canonical("/proc/self/exe").parent_path().string();
}
