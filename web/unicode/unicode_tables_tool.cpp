// Writes the Unicode data the web page's conversion uses, taken from the
// system's utf8proc through its public interface, so that the page converts
// exactly as native quillet make does with that library: the general category
// and the canonical combining class of every code point, as runs; the full
// canonical and compatibility decompositions; and the pairs that canonical
// composition joins, as utf8proc joins them with UTF8PROC_STABLE.
//   unicode_tables_tool OUT.h
#include <utf8proc.h>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int32_t LastCodePoint = 0x10FFFF;
constexpr int32_t HangulFirst = 0xAC00, HangulLast = 0xD7A3;
constexpr int32_t JamoFirst = 0x1100, JamoLast = 0x11FF;

bool IsSurrogate(int32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

std::vector<int32_t> Decomposition(int32_t c, int options) {
  int32_t parts[64];
  const utf8proc_ssize_t count =
      utf8proc_decompose_char(c, parts, 64, static_cast<utf8proc_option_t>(options), nullptr);
  if (count <= 0 || count > 64) return {c};
  return std::vector<int32_t>(parts, parts + count);
}

// Runs of equal values: (first << shift) | value, one a run.
template <typename Value>
std::vector<uint32_t> Runs(Value value, int shift) {
  std::vector<uint32_t> runs;
  uint32_t last = ~0u;
  for (int32_t c = 0; c <= LastCodePoint; ++c) {
    const uint32_t v = value(c);
    if (v != last) runs.push_back((static_cast<uint32_t>(c) << shift) | v);
    last = v;
  }
  return runs;
}

// Code points whose decomposition is not themselves, with the decompositions in
// one pool of 16-bit units (beyond the BMP as a surrogate pair, which no
// decomposition holds otherwise).
struct Decompositions {
  std::vector<uint32_t> codes;
  std::vector<uint32_t> starts;  // into pool; one more than codes
  std::vector<uint16_t> pool;
};

Decompositions DecompositionsOf(int options) {
  Decompositions table;
  for (int32_t c = 0; c <= LastCodePoint; ++c) {
    if (IsSurrogate(c) || (c >= HangulFirst && c <= HangulLast)) continue;
    const std::vector<int32_t> parts = Decomposition(c, options);
    if (parts.size() == 1 && parts[0] == c) continue;
    table.codes.push_back(static_cast<uint32_t>(c));
    table.starts.push_back(static_cast<uint32_t>(table.pool.size()));
    for (int32_t part : parts) {
      if (part < 0x10000) {
        table.pool.push_back(static_cast<uint16_t>(part));
      } else {
        table.pool.push_back(static_cast<uint16_t>(0xD800 | ((part - 0x10000) >> 10)));
        table.pool.push_back(static_cast<uint16_t>(0xDC00 | ((part - 0x10000) & 0x3FF)));
      }
    }
  }
  table.starts.push_back(static_cast<uint32_t>(table.pool.size()));
  return table;
}

// The tables go out as streams of unsigned LEB128 numbers, code points as the
// step from the one before: a third of their size as arrays, unpacked by
// unicode_subset.c at the first call.
void PutNumber(std::vector<uint8_t>& stream, uint32_t value) {
  while (value >= 0x80) {
    stream.push_back(static_cast<uint8_t>(value | 0x80));
    value >>= 7;
  }
  stream.push_back(static_cast<uint8_t>(value));
}

void WriteStream(std::ostream& out, const char* name, const std::vector<uint8_t>& stream,
                 size_t count, size_t poolSize = 0) {
  out << "#define " << name << "Count " << count << "\n";
  if (poolSize) out << "#define " << name << "PoolSize " << poolSize << "\n";
  out << "static const uint8_t " << name << "Stream[" << stream.size() << "] = {";
  for (size_t i = 0; i < stream.size(); ++i)
    out << (i % 20 ? " " : "\n ") << unsigned{stream[i]} << ",";
  out << "\n};\n";
}

// Runs as (step from the previous first code point, value).
std::vector<uint8_t> RunStream(const std::vector<uint32_t>& runs, int shift) {
  std::vector<uint8_t> stream;
  uint32_t previous = 0;
  for (uint32_t run : runs) {
    PutNumber(stream, (run >> shift) - previous);
    PutNumber(stream, run & ((1u << shift) - 1));
    previous = run >> shift;
  }
  return stream;
}

// Each decomposition as (step from the previous code point, count, the parts).
std::vector<uint8_t> DecompositionStream(const Decompositions& table, size_t& poolSize) {
  std::vector<uint8_t> stream;
  uint32_t previous = 0;
  poolSize = 0;
  for (size_t i = 0; i < table.codes.size(); ++i) {
    std::vector<uint32_t> parts;
    for (uint32_t at = table.starts[i]; at < table.starts[i + 1]; ++at) {
      uint32_t part = table.pool[at];
      if ((part & 0xFC00) == 0xD800)
        part = 0x10000 + (((part & 0x3FF) << 10) | (table.pool[++at] & 0x3FF));
      parts.push_back(part);
    }
    PutNumber(stream, table.codes[i] - previous);
    PutNumber(stream, static_cast<uint32_t>(parts.size()));
    for (uint32_t part : parts) PutNumber(stream, part);
    poolSize += parts.size();
    previous = table.codes[i];
  }
  return stream;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: unicode_tables_tool OUT.h\n";
    return 2;
  }
  const std::vector<uint32_t> categories =
      Runs([](int32_t c) { return static_cast<uint32_t>(utf8proc_category(c)); }, 5);
  const std::vector<uint32_t> classes = Runs(
      [](int32_t c) { return static_cast<uint32_t>(utf8proc_get_property(c)->combining_class); },
      8);
  const Decompositions canonical = DecompositionsOf(UTF8PROC_DECOMPOSE);
  const Decompositions compatibility = DecompositionsOf(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT);

  // Every pair of a possible first and a possible second that composition
  // joins; Hangul syllables are joined by rule, not by the table.
  std::vector<int32_t> firsts, seconds;
  for (int32_t c = 0; c <= LastCodePoint; ++c) {
    if (IsSurrogate(c) || (c >= HangulFirst && c <= HangulLast) ||
        (c >= JamoFirst && c <= JamoLast))
      continue;
    const utf8proc_uint16_t index = utf8proc_get_property(c)->comb_index;
    if (index == UINT16_MAX) continue;
    (index < 0x8000 ? firsts : seconds).push_back(c);
  }
  std::vector<uint32_t> pairFirst, pairSecond, pairComposed;
  for (int32_t first : firsts) {
    for (int32_t second : seconds) {
      utf8proc_int32_t buffer[2] = {first, second};
      const utf8proc_ssize_t length = utf8proc_normalize_utf32(
          buffer, 2, static_cast<utf8proc_option_t>(UTF8PROC_COMPOSE | UTF8PROC_STABLE));
      if (length != 1) continue;
      pairFirst.push_back(static_cast<uint32_t>(first));
      pairSecond.push_back(static_cast<uint32_t>(second));
      pairComposed.push_back(static_cast<uint32_t>(buffer[0]));
    }
  }

  std::ofstream out(argv[1]);
  out << "// Generated by web/unicode/unicode_tables_tool.cpp from utf8proc " << utf8proc_version()
      << " (Unicode " << utf8proc_unicode_version() << "): do not edit.\n";
  WriteStream(out, "Categories", RunStream(categories, 5), categories.size());
  WriteStream(out, "CombiningClasses", RunStream(classes, 8), classes.size());
  size_t poolSize = 0;
  const std::vector<uint8_t> canonicalStream = DecompositionStream(canonical, poolSize);
  WriteStream(out, "Canonical", canonicalStream, canonical.codes.size(), poolSize);
  const std::vector<uint8_t> compatibilityStream = DecompositionStream(compatibility, poolSize);
  WriteStream(out, "Compatibility", compatibilityStream, compatibility.codes.size(), poolSize);
  std::vector<uint8_t> pairs;
  for (size_t i = 0; i < pairFirst.size(); ++i) {
    PutNumber(pairs, pairFirst[i] - (i ? pairFirst[i - 1] : 0));
    PutNumber(pairs, pairSecond[i]);
    PutNumber(pairs, pairComposed[i]);
  }
  WriteStream(out, "Pairs", pairs, pairFirst.size());
  return out ? 0 : 1;
}
