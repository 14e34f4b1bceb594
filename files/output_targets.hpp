// Where an output goes, found without writing anything: through links to the
// file they name, and the checks a front end makes before it writes.  Shared by
// the POSIX and the Windows file code; std::filesystem with error codes only.
#pragma once
#include <filesystem>
#include <string>

namespace quillet::files {

struct OutputTarget {
  std::filesystem::path path;  // the file the bytes go to: a link followed to its end
  bool exists = false;
  // A device or a pipe, written as it is: a rename over /dev/null would leave a
  // plain file in its place.
  bool direct = false;
  std::string error;  // one line, or "" when the target can be written
};

// A link is followed to the file it names, also a link to a file not yet there
// (which is then made); a folder, a loop of links and a name the system refuses
// give an error.
OutputTarget FindOutputTarget(const std::filesystem::path& name);

// True when both names lead to one existing file (links, "..", hard links).
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// DOS does not tell letter case apart: the entries of folder whose names equal
// name ignoring the case of a to z (the name itself among them).
enum class CaseMatch { None, One, Several };
struct NameInFolder {
  CaseMatch match = CaseMatch::None;
  std::string name;  // the entry's own name with One
};
NameInFolder FindNameIgnoringCase(const std::filesystem::path& folder, const std::string& name);

}  // namespace quillet::files
