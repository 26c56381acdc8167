/* SPDX-License-Identifier: MIT */
/* A stand-in for kill(2), preloaded into the client by the tests. It records every call,
 * one line "pid signal" appended to the file named by ZU_KILL_LOG, and passes to the
 * kernel only a call aimed at the one process named by ZU_KILL_FORWARD; every other call
 * fails with EPERM and reaches no process. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

static void record(pid_t pid, int sig) {
  const char *path = getenv("ZU_KILL_LOG");
  if (path == NULL) return;
  char line[32];
  const int length = snprintf(line, sizeof line, "%d %d\n", (int)pid, sig);
  const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const ssize_t written = write(fd, line, (size_t)length);
  (void)written;
  close(fd);
}

static int is_forwarded(pid_t pid) {
  const char *forward = getenv("ZU_KILL_FORWARD");
  return forward != NULL && pid > 0 && pid == atoi(forward);
}

int kill(pid_t pid, int sig) {
  record(pid, sig);
  if (!is_forwarded(pid)) {
    errno = EPERM;
    return -1;
  }
  return (int)syscall(SYS_kill, pid, sig);
}
