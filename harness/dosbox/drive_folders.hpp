// The drives of a DOS run as folders on the host, one a drive letter ("C",
// "D"), below a root: how a DosboxRequest's files, helpers, runner files and batch
// file are laid out before a run, and how the files found there afterwards are
// read back into a DosboxResult.  DOSBox mounts these folders; DOSBox-X gets
// them as a bundle and hands them back.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "harness/dosbox/dosbox_run.hpp"

namespace quillet::dosbox {

struct DriveLayout {
  std::vector<char> drives;  // C: first, then in the order the files name them
  bool anyReadOnly = false;
};

// Writes everything the request puts into its drives below root: the files,
// the helpers and runner files in C:\RUNNER, and C:\RUNNER\RUN.BAT.
DriveLayout LayOutDrives(const std::filesystem::path& root, const DosboxRequest& request);

// The folder below root that holds a drive.
std::filesystem::path DriveFolder(const std::filesystem::path& root, char drive);

// The files below root's drive folders, named as in DosboxRequest::files, into
// result.files, and those of C:\RUNNER into result.runnerFiles.
void CollectDrives(const std::filesystem::path& root, const std::vector<char>& drives,
                   DosboxResult& result);

}  // namespace quillet::dosbox
