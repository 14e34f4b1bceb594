// The symbols of a NASM map file ([map symbols FILE]), by name: labels with
// their address, constants (equ) with their value.
#pragma once
#include <stdint.h>

#include <map>
#include <string>

namespace quillet::test_support {

std::map<std::string, uint32_t> ReadNasmMap(const std::string& path);

// The value of one symbol; throws when the map does not have it.
uint32_t NasmSymbol(const std::map<std::string, uint32_t>& symbols, const std::string& name);

}  // namespace quillet::test_support
