#include "harness/support/nasm_map.hpp"

#include <sstream>
#include <stdexcept>

#include "harness/support/files.hpp"

namespace quillet::test_support {

// A map lists constants as "VALUE  Name" and labels as "REAL  VIRTUAL  Name",
// every number in hexadecimal; headings and rules are the other lines.
std::map<std::string, uint32_t> ReadNasmMap(const std::string& path) {
  std::map<std::string, uint32_t> symbols;
  std::istringstream lines(ReadFile(path));
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string first, second, third, more;
    words >> first >> second >> third;
    if (words >> more) continue;
    const bool constant = third.empty();
    const std::string& name = constant ? second : third;
    if (name.empty()) continue;
    try {
      size_t used = 0;
      const unsigned long value = std::stoul(first, &used, 16);
      if (used != first.size()) continue;
      if (!constant && std::stoul(second, &used, 16) != value) continue;
      symbols[name] = static_cast<uint32_t>(value);
    } catch (const std::logic_error&) {
      continue;  // not a symbol line
    }
  }
  if (symbols.empty()) throw std::runtime_error("no symbols in the NASM map " + path);
  return symbols;
}

uint32_t NasmSymbol(const std::map<std::string, uint32_t>& symbols, const std::string& name) {
  const auto found = symbols.find(name);
  if (found == symbols.end()) throw std::runtime_error("no symbol " + name + " in the NASM map");
  return found->second;
}

}  // namespace quillet::test_support
