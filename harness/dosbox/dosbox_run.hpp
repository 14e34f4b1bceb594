// One run of DOSBox, headless and bounded in time, on a folder of its own.
//
// The runner makes a temporary folder, copies the given files into the folders
// it mounts as drives (C: always), writes a private configuration and the batch
// file RUNNER\RUN.BAT, and starts DOSBox with the dummy SDL video and audio
// drivers and HOME pointed into the folder, so that no display is needed and no
// user configuration is read or written.  The batch file runs, DOSBox exits, and
// the runner collects every file the drives hold afterwards.
//
// Names in the drives follow DOS's 8.3 rules in capitals ("SUB/IN.TXT").  A name
// may start with a drive letter ("D:DATA/IN.TXT"); other drives than C: are
// mounted when a file names them.
//
// DOSBox exits with status 0 whatever DOS did, and a program that waits for a key
// that never comes would run for ever: every run is bounded by timeLimit, after
// which DOSBox gets SIGTERM (it then still writes its files) and, if it does not
// end, SIGKILL.
#pragma once
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace quillet::dosbox {

// The video card of the PC DOSBox emulates, its "machine" setting.  DOSBox-X
// alone has the IBM Monochrome Display Adapter; DOSBox 0.74 refuses it.  Vga is
// an S3 card; PlainVga is IBM's VGA without the S3's extensions, whose text
// DOSBox draws in the VGA's 9-pixel cells, where on the S3 it draws 8.
enum class VideoCard { Vga, PlainVga, Ega, Cga, Hercules, Mda };

// The machine's name in a DOSBox configuration: "svga_s3", "vgaonly", "ega" ...
std::string MachineName(VideoCard videoCard);

struct DosFile {
  std::string bytes;
  // Read-only on the host: DOS cannot open it for writing.  When the tests run as
  // root, DOSBox then runs as the unprivileged user 65534.
  bool readOnly = false;
};

struct DosboxRequest {
  std::map<std::string, DosFile> files;
  // Helper programs built with the project to put in C:\RUNNER, by name (see HelperProgram).
  std::vector<std::string> helpers;
  // The lines of C:\RUNNER\RUN.BAT after "@ECHO OFF", without line ends.
  std::vector<std::string> batchLines;
  // Further files in C:\RUNNER, for batch files and the like, by name.
  std::map<std::string, std::string> runnerFiles;
  VideoCard videoCard = VideoCard::Vga;
  std::chrono::milliseconds timeLimit{30000};
};

struct DosboxResult {
  bool finishedInTime = false;
  // Every file in the drives afterwards, named as in DosboxRequest::files; the
  // runner's own folder C:\RUNNER is not among them.
  std::map<std::string, std::string> files;
  // The files of C:\RUNNER afterwards, by name.
  std::map<std::string, std::string> runnerFiles;
  // What DOSBox wrote to standard output and standard error.
  std::string log;
};

// The folder of the runner's own files on drive C:, as DOS names it.
inline const std::string RunnerFolder = "C:\\RUNNER";

DosboxResult RunDosbox(const DosboxRequest& request);

// The bytes of a helper program built with the project: "SCREEN.COM".
std::string HelperProgram(const std::string& name);

// The parts of a run, for runners that start DOSBox in other ways: the
// configuration for drives laid out below root (drive_folders.hpp), with
// screenshots into the folder `captures` when one is named; the environment,
// with no display (SDL's dummy drivers) or on the X display named; the program.
std::string DosboxConfiguration(const std::string& root, const std::vector<char>& drives,
                                VideoCard videoCard, const std::string& captures = "");
std::vector<std::string> DosboxEnvironment(const std::string& home,
                                           const std::string& display = "");
std::string DosboxExecutable();

}  // namespace quillet::dosbox
