/*
 * Turns a failed parse into one line of text for the user. UnknownSubcommand() looks at the first
 * word alone, and DescribeCommandLineError() works from the raw words and the parser's error. The
 * words are examined again because they tell which subcommand was meant and which option was
 * mistyped, and that is reported ahead of the parser's own message. An empty string from the
 * helpers means nothing was found.
 */
#include "quillet/cli/command_line_errors.hpp"

#include <CLI/CLI.hpp>

namespace quillet::cli {
namespace {

// The option a word names, as CLI11 looks it up: "-x" of "-x.txt", "--width" of
// "--width=abc".
std::string OptionNameOf(const std::string& word) {
  if (word.size() > 1 && word[1] != '-') return word.substr(0, 2);
  // Without an equals sign find() gives npos, and substr() then keeps the whole word.
  return word.substr(0, word.find('='));
}

// The first word that looks like an option and is none of the subcommand's:
// "-x.txt".  Words after "--" are names.
std::string UnknownOption(const CLI::App& command, const std::vector<std::string>& words) {
  // The application itself has no parent, so its options are looked for from the first word; for a
  // subcommand, words up to and including its name are skipped.
  bool inCommand = command.get_parent() == nullptr;
  for (const std::string& word : words) {
    if (word == "--") break;
    if (!inCommand) {
      inCommand = word == command.get_name();
      continue;
    }
    // A lone "-" is too short to be an option and is passed over.
    if (word.size() < 2 || word[0] != '-') continue;
    const std::string name = OptionNameOf(word);
    // Help is accepted without a lookup, so asking for it is not reported as unknown.
    if (name == "-h" || name == "--help") continue;
    if (command.get_option_no_throw(name) == nullptr) return word;
  }
  return "";
}

std::string Names(const std::vector<const CLI::App*>& subcommands) {
  std::string names;
  for (size_t i = 0; i < subcommands.size(); ++i) {
    // Three names come out as "a, b or c", two as "a or b".
    if (i > 0) names += i + 1 == subcommands.size() ? " or " : ", ";
    names += subcommands[i]->get_name();
  }
  return names;
}

}  // namespace

std::string UnknownSubcommand(const CLI::App& app, const std::vector<std::string>& words) {
  // No word, an empty one or an option in first place is left for the parser to judge.
  if (words.empty() || words[0].empty() || words[0][0] == '-') return "";
  const std::vector<const CLI::App*> subcommands =
      app.get_subcommands([](const CLI::App*) { return true; });
  for (const CLI::App* subcommand : subcommands) {
    if (subcommand->check_name(words[0])) return "";
  }
  return "unknown subcommand '" + words[0] + "': " + Names(subcommands) + " (--help explains)";
}

std::string DescribeCommandLineError(const CLI::App& app, const std::vector<std::string>& words,
                                     const CLI::Error& error) {
  // The subcommand the words name, if any: the parser reports every error
  // through the application.
  const CLI::App* command = &app;
  for (const std::string& word : words) {
    if (word == "--") break;
    if (word.empty() || word[0] == '-') continue;
    for (const CLI::App* subcommand : app.get_subcommands([](const CLI::App*) { return true; })) {
      if (subcommand->check_name(word)) command = subcommand;
    }
    // The first word that is not an option settles it, so a later file name equal to a
    // subcommand's name has no effect.
    break;
  }
  const bool isSubcommand = command != &app;
  const std::string who = isSubcommand ? "quillet " + command->get_name() : "quillet";
  const std::string help = " (" + who + " --help explains)";
  // Checked before the parser's error, so for "-x.txt" the user is told how to pass such a file
  // name.
  if (const std::string option = UnknownOption(*command, words); !option.empty()) {
    return who + ": unknown option '" + option + "'; a file whose name begins with - is given " +
           "after -- (" + who + " -- " + option + ") or as ./" + option;
  }
  // A missing subcommand is answered with the list of choices; other errors keep the parser's
  // wording.
  if (!isSubcommand && error.get_name() == "RequiredError") {
    return who + ": a subcommand is required: " +
           Names(app.get_subcommands([](const CLI::App*) { return true; })) + help;
  }
  return who + ": " + error.what() + help;
}

}  // namespace quillet::cli
