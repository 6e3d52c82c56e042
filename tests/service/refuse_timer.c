/* Test fixture, preloaded into the service: the system refuses every timer. */
#include <errno.h>

int timerfd_create(int clockid, int flags) {
  (void)clockid;
  (void)flags;
  errno = EMFILE;
  return -1;
}
