// What quillet says of a command line it cannot take: one line that begins with
// the program and the subcommand ("quillet make: "), and names what is wrong in
// the user's terms rather than the parser's.
#pragma once
#include <string>
#include <vector>

namespace CLI {
class App;
class Error;
}  // namespace CLI

namespace quillet::cli {

// For a first word that is neither an option nor a subcommand: "unknown
// subcommand 'mkae': make, text, info, view or shot"; "" otherwise.
std::string UnknownSubcommand(const CLI::App& app, const std::vector<std::string>& words);

// The line for a parse error of the application, given the command line's words
// after the program's name.
std::string DescribeCommandLineError(const CLI::App& app, const std::vector<std::string>& words,
                                     const CLI::Error& error);

}  // namespace quillet::cli
