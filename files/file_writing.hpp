// Writing output so that every write is complete or leaves what was there.
//
// Each file goes to a temporary file beside its target (one without a name,
// where the system makes them) and is renamed over the target only when every
// file of the set is complete.  The renames are done with SIGINT, SIGTERM and
// SIGHUP held, so that an interrupted run leaves the old set or the new one;
// those signals remove the temporary files, and a file-size limit is a write
// that fails, not a signal.  A replaced file keeps its mode; a link stays and
// the file it names gets the bytes; a device or a pipe is written as it is.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::files {

class OutputSet {
 public:
  OutputSet();
  ~OutputSet();  // removes the temporary files of a set never committed
  OutputSet(const OutputSet&) = delete;
  OutputSet& operator=(const OutputSet&) = delete;

  // Writes bytes to a temporary file for target now; gives an error line or "".
  std::string add(const std::filesystem::path& target, std::string_view bytes);

  // Puts every file in place, then removes each of obsolete (an earlier set's
  // files the new one does not replace) that is still there.  Gives an error
  // line or "".
  std::string commit(const std::vector<std::filesystem::path>& obsolete = {});

  struct Pending;

 private:
  std::vector<std::unique_ptr<Pending>> pending_;
};

struct FileWrite {
  std::filesystem::path target;
  std::string bytes;
};

// One set of files, written as above; gives an error line or "".
std::string WriteFilesAtomically(const std::vector<FileWrite>& files);

// The bytes to standard output, all of them; gives an error line or "".
std::string WriteStandardOutput(std::string_view bytes);

}  // namespace quillet::files
