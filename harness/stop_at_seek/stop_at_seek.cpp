// A library to preload into quilgen: the n-th lseek of the process stops the
// process (SIGSTOP) first, n from STOP_AT_SEEK (1 when unset).  The first is the
// input's rewind between the size pass and the record pass; the second moves to
// the line count in the reopened output.  A test that waits for the stop then does
// what another program would do at that moment (grow the input, press Ctrl-C,
// try the output's lock) and lets it go on.
#include <signal.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

int seeks = 0;

off_t SeekAfterTheFirstStop(int fd, off_t offset, int whence) {
  const char* nth = getenv("STOP_AT_SEEK");
  if (++seeks == (nth != nullptr ? atoi(nth) : 1)) raise(SIGSTOP);
  return static_cast<off_t>(syscall(SYS_lseek, fd, offset, whence));
}

}  // namespace

extern "C" off_t lseek(int fd, off_t offset, int whence) {
  return SeekAfterTheFirstStop(fd, offset, whence);
}

extern "C" off_t lseek64(int fd, off_t offset, int whence) {
  return SeekAfterTheFirstStop(fd, offset, whence);
}
