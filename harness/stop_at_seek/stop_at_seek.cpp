// A library to preload into quilgen: the first lseek of the process, which is the
// input's rewind between the size pass and the record pass, stops the process
// (SIGSTOP) first.  A test that waits for the stop then does what another program
// would do at that moment (grow the input, press Ctrl-C) and lets it go on.
#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

bool stopped = false;

off_t SeekAfterTheFirstStop(int fd, off_t offset, int whence) {
  if (!stopped) {
    stopped = true;
    raise(SIGSTOP);
  }
  return static_cast<off_t>(syscall(SYS_lseek, fd, offset, whence));
}

}  // namespace

extern "C" off_t lseek(int fd, off_t offset, int whence) {
  return SeekAfterTheFirstStop(fd, offset, whence);
}

extern "C" off_t lseek64(int fd, off_t offset, int whence) {
  return SeekAfterTheFirstStop(fd, offset, whence);
}
