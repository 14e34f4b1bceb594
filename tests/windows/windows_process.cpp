/*
 * Starts a program with its standard streams redirected, waits for it to end and gathers its exit
 * code and output. The words are quoted and joined into one string, because Windows hands a new
 * process a single command line. Output goes to files instead of pipes, so a child that writes
 * much cannot stall on a full pipe while the caller waits. The files are read after the wait and
 * then removed.
 */
#include "tests/windows/windows_process.hpp"

#include <windows.h>

#include <filesystem>
#include <stdexcept>

#include "harness/support/files.hpp"

namespace quillet::test_support {
namespace {

// One word of a command line as the C run-time library cuts it again: in quotes
// when it holds a blank or a quote, with the backslashes before a quote doubled.
std::string Quoted(const std::string& word) {
  // An empty word must be quoted too, or it would vanish from the command line.
  if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos) return word;
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (const char c : word) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special only before a quote: a\"b gets 2 * 1 + 1 = 3 of them before its
    // quote, while those in C:\my dir stay single.
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  // Trailing backslashes meet the closing quote, so they are doubled to keep it from being
  // escaped.
  quoted.append(2 * backslashes, '\\');
  return quoted + "\"";
}

HANDLE Inheritable(const std::string& name, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  const HANDLE file = CreateFileA(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + name);
  return file;
}

}  // namespace

std::string WindowsPath(const std::string& path) {
  std::string windows = path;
  for (char& c : windows) c = c == '/' ? '\\' : c;
  // /tmp/a becomes Z:\tmp\a; a relative path only has its slashes turned.
  return !path.empty() && path[0] == '/' ? "Z:" + windows : windows;
}

WindowsProcessResult RunWindowsProcess(const std::vector<std::string>& argv,
                                       const WindowsProcessOptions& options) {
  // Standard output and error go to files beside the working directory, not in it.
  const std::filesystem::path capture = std::filesystem::path(options.directory + ".streams");
  std::filesystem::create_directories(capture);
  const std::string out = (capture / "stdout").string(), err = (capture / "stderr").string();

  const HANDLE input = Inheritable(options.standardInput, GENERIC_READ, OPEN_EXISTING);
  const HANDLE output = Inheritable(out, GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE error = INVALID_HANDLE_VALUE;
  if (options.standardError == ErrorStream::Captured) {
    error = Inheritable(err, GENERIC_WRITE, CREATE_ALWAYS);
  } else {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE reading = nullptr;
    if (!CreatePipe(&reading, &error, &inherit, 0)) throw std::runtime_error("CreatePipe");
    // Closed before the child starts: this end is inheritable as well, and a copy in the child
    // would keep the pipe unbroken.
    CloseHandle(reading);
  }

  std::string commandLine;
  for (const std::string& word : argv)
    commandLine += (commandLine.empty() ? "" : " ") + Quoted(word);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = error;
  PROCESS_INFORMATION process = {};
  const BOOL started = CreateProcessA(argv[0].c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                      0, nullptr, options.directory.c_str(), &startup, &process);
  // The child holds its own duplicates by now, and closing here covers a failed start too.
  CloseHandle(input);
  CloseHandle(output);
  CloseHandle(error);
  if (!started) throw std::runtime_error("cannot start " + argv[0]);

  WindowsProcessResult result;
  if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 0xFFFFFFFF);
    // TerminateProcess returns before the process is gone, so a second wait is needed; a run
    // killed after 20 seconds reports 0xFFFFFFFF.
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  DWORD code = 0xFFFFFFFF;
  GetExitCodeProcess(process.hProcess, &code);
  result.exitCode = code;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  result.standardOutput = ReadFile(out);
  if (options.standardError == ErrorStream::Captured) result.standardError = ReadFile(err);
  std::filesystem::remove_all(capture);
  return result;
}

}  // namespace quillet::test_support
