/*
 * Settles where an output would land by asking the file system, changing nothing. FindOutputTarget
 * walks a chain of links one step at a time and reports a failure as a line in its result. The
 * other two functions give no message: an error just means no match, or ends the listing with what
 * was found so far.
 */
#include "files/output_targets.hpp"

#include <system_error>

#include "files/file_messages.hpp"

namespace quillet::files {
namespace {

namespace fs = std::filesystem;

// As many links as a POSIX system follows before it gives ELOOP.
constexpr int MaxLinks = 40;

char Capital(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Capital(a[i]) != Capital(b[i])) return false;
  }
  return true;
}

}  // namespace

OutputTarget FindOutputTarget(const fs::path& name) {
  OutputTarget target;
  const std::string shown = name.string();
  fs::path path = name;
  for (int links = 0;; ++links) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    // Tested before error, which may be set for a missing name too: a file not yet there is a
    // valid target, with exists left false.
    if (status.type() == fs::file_type::not_found) break;
    if (error) {
      target.error = CannotWrite(shown, error.message());
      return target;
    }
    if (!fs::is_symlink(status)) {
      target.exists = true;
      if (fs::is_directory(status)) {
        target.error = CannotWrite(shown, "it is a folder");
        return target;
      }
      target.direct = !fs::is_regular_file(status);
      break;
    }
    // Forty links are followed; a forty-first is refused, which also ends a loop of links.
    if (links == MaxLinks) {
      target.error = CannotWrite(
          shown, std::make_error_code(std::errc::too_many_symbolic_link_levels).message());
      return target;
    }
    const fs::path next = fs::read_symlink(path, error);
    if (error) {
      target.error = CannotWrite(shown, error.message());
      return target;
    }
    // A relative link counts from the folder that holds it: out/a.txt naming b.txt leads to
    // out/b.txt.
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  target.path = path;
  return target;
}

bool IsSameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error) && !error;
}

NameInFolder FindNameIgnoringCase(const fs::path& folder, const std::string& name) {
  NameInFolder found;
  std::error_code error;
  fs::directory_iterator entries(folder.empty() ? fs::path(".") : folder, error);
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    const std::string entry = entries->path().filename().string();
    if (!EqualIgnoringCase(entry, name)) continue;
    // A third match stays Several. The name is the first entry met, unless a later one is spelled
    // exactly as asked.
    found.match = found.match == CaseMatch::None ? CaseMatch::One : CaseMatch::Several;
    if (found.match == CaseMatch::One || entry == name) found.name = entry;
  }
  return found;
}

}  // namespace quillet::files
