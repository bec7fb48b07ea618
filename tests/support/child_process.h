#pragma once
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace varnel {

// Runs `body` in a child process whose files may grow to `bytes` at most and
// returns its wait status; the child exits with what `body` returns. With
// `ignoreSignal` a write past the limit fails (as under a shell that ignores
// SIGXFSZ); without it the signal kills the child half-way.
inline int runUnderFileSizeLimit(rlim_t bytes, bool ignoreSignal,
                                 const std::function<int()>& body) {
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, ignoreSignal ? SIG_IGN : SIG_DFL);
    const rlimit limit{bytes, bytes};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(100);
    _exit(body());
  }
  int status = -1;
  if (child > 0) waitpid(child, &status, 0);
  return status;
}

}  // namespace varnel
