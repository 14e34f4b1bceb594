/* utf8proc's decoding, decomposition and canonical composition on the tables of
 * unicode_tables_tool.cpp; each step follows utf8proc's own, so that the results
 * are its results. */
#include "unicode_subset.h"

#include <stdlib.h>

#include "unicode_tables.h"

/* Decodes and encodes UTF-8, looks up categories, decomposes characters and brings text into NFC.
   The lookup tables come as packed byte streams that Unpack spreads into static arrays, so a
   function that searches them calls it first; decoding and encoding need no tables. NFC builds on
   the rest: it decodes and decomposes into one buffer of code points, orders the marks, composes,
   and writes UTF-8 over the same buffer. Hangul syllables are split and joined by arithmetic. */
enum {
  HangulSBase = 0xAC00,
  HangulLBase = 0x1100,
  HangulVBase = 0x1161,
  HangulTBase = 0x11A7,
  HangulLCount = 19,
  HangulVCount = 21,
  HangulTCount = 28,
  HangulNCount = 588,
  HangulSCount = 11172
};

/* The tables, unpacked from their streams at the first call that needs them. */
static uint32_t CategoryStarts[CategoriesCount];
static uint8_t CategoryValues[CategoriesCount];
static uint32_t ClassStarts[CombiningClassesCount];
static uint8_t ClassValues[CombiningClassesCount];
static uint32_t CanonicalCodes[CanonicalCount];
/* One entry more than the codes, so that starts[i] up to but not including starts[i + 1] bounds
   the parts in the pool for the last code too. */
static uint32_t CanonicalStarts[CanonicalCount + 1];
static int32_t CanonicalPool[CanonicalPoolSize];
static uint32_t CompatibilityCodes[CompatibilityCount];
static uint32_t CompatibilityStarts[CompatibilityCount + 1];
static int32_t CompatibilityPool[CompatibilityPoolSize];
static uint32_t PairFirsts[PairsCount];
static uint32_t PairSeconds[PairsCount];
static uint32_t PairComposed[PairsCount];
static int Unpacked = 0;

/* Reads one unsigned LEB128 number, lowest seven bits first, and moves the caller's pointer past
   it: 0xAC 0x02 gives 0x2C + (2 << 7) = 300. */
static uint32_t TakeNumber(const uint8_t** at) {
  uint32_t value = 0;
  int shift = 0;
  while (**at & 0x80) {
    value |= (uint32_t)(**at & 0x7F) << shift;
    shift += 7;
    ++*at;
  }
  value |= (uint32_t) * *at << shift;
  ++*at;
  return value;
}

/* The stream holds steps between first code points, hence the running sum. The generator's first
   run begins at code point 0, so starts[0] is 0, which RunValue relies on. */
static void UnpackRuns(const uint8_t* at, size_t count, uint32_t* starts, uint8_t* values) {
  uint32_t first = 0;
  size_t i;
  for (i = 0; i < count; ++i) {
    first += TakeNumber(&at);
    starts[i] = first;
    values[i] = (uint8_t)TakeNumber(&at);
  }
}

static void UnpackDecompositions(const uint8_t* at, size_t count, uint32_t* codes, uint32_t* starts,
                                 int32_t* pool) {
  uint32_t code = 0, used = 0;
  size_t i;
  for (i = 0; i < count; ++i) {
    uint32_t parts;
    code += TakeNumber(&at);
    codes[i] = code;
    starts[i] = used;
    for (parts = TakeNumber(&at); parts > 0; --parts) pool[used++] = (int32_t)TakeNumber(&at);
  }
  starts[count] = used;
}

static void Unpack(void) {
  const uint8_t* at = PairsStream;
  uint32_t first = 0;
  size_t i;
  if (Unpacked) return;
  UnpackRuns(CategoriesStream, CategoriesCount, CategoryStarts, CategoryValues);
  UnpackRuns(CombiningClassesStream, CombiningClassesCount, ClassStarts, ClassValues);
  UnpackDecompositions(CanonicalStream, CanonicalCount, CanonicalCodes, CanonicalStarts,
                       CanonicalPool);
  UnpackDecompositions(CompatibilityStream, CompatibilityCount, CompatibilityCodes,
                       CompatibilityStarts, CompatibilityPool);
  for (i = 0; i < PairsCount; ++i) {
    /* A step of 0 repeats the previous first. The generator writes the pairs by rising first, then
       rising second, the order that the search in Composed depends on. */
    first += TakeNumber(&at);
    PairFirsts[i] = first;
    PairSeconds[i] = TakeNumber(&at);
    PairComposed[i] = TakeNumber(&at);
  }
  Unpacked = 1;
}

/* The value of the run that holds c. */
static uint32_t RunValue(const uint32_t* starts, const uint8_t* values, size_t count, int32_t c) {
  size_t low = 0, high = count;
  /* Keeps starts[low] <= c, and c below starts[high] unless high is still count. c must not be
     negative, as the cast would put it in the last run. */
  while (high - low > 1) {
    const size_t middle = (low + high) / 2;
    if (starts[middle] <= (uint32_t)c)
      low = middle;
    else
      high = middle;
  }
  return values[low];
}

static int CombiningClass(int32_t c) {
  return (int)RunValue(ClassStarts, ClassValues, CombiningClassesCount, c);
}

/* The index of c in the sorted codes, or -1. */
static ssize_t Find(const uint32_t* codes, size_t count, uint32_t c) {
  size_t low = 0, high = count;
  while (low < high) {
    const size_t middle = (low + high) / 2;
    if (codes[middle] < c)
      low = middle + 1;
    else
      high = middle;
  }
  return low < count && codes[low] == c ? (ssize_t)low : -1;
}

ssize_t quillet_unicode_iterate(const uint8_t* str, ssize_t length, int32_t* dst) {
  const uint8_t* end;
  int32_t c;
  *dst = -1;
  if (!length) return 0;
  /* A negative length means zero-terminated text: the bound goes four bytes on, and a zero ends
     the checks below because it is no continuation byte. */
  end = str + (length < 0 ? 4 : length);
  c = *str++;
  if (c < 0x80) {
    *dst = c;
    return 1;
  }
#define CONTINUATION(byte) (((byte)&0xC0) == 0x80)
  /* Under 0xC2 the difference is negative and turns into a huge unsigned value, so one comparison
     refuses stray continuation bytes, the overlong leads 0xC0 and 0xC1, and leads above 0xF4. */
  if ((uint32_t)(c - 0xC2) > (0xF4 - 0xC2)) return -3;
  if (c < 0xE0) {
    if (str >= end || !CONTINUATION(*str)) return -3;
    *dst = ((c & 0x1F) << 6) | (*str & 0x3F);
    return 2;
  }
  if (c < 0xF0) {
    if (str + 1 >= end || !CONTINUATION(str[0]) || !CONTINUATION(str[1])) return -3;
    /* 0xED with a second byte from 0xA0 on would be a surrogate, U+D800 to U+DFFF. */
    if (c == 0xED && *str > 0x9F) return -3;
    c = ((c & 0xF) << 12) | ((str[0] & 0x3F) << 6) | (str[1] & 0x3F);
    /* Refuses overlong forms: 0xE0 0x80 0x80 comes to 0, which belongs in one byte. */
    if (c < 0x800) return -3;
    *dst = c;
    return 3;
  }
  if (str + 2 >= end || !CONTINUATION(str[0]) || !CONTINUATION(str[1]) || !CONTINUATION(str[2]))
    return -3;
  /* After 0xF0, a second byte below 0x90 is an overlong form of a value under U+10000; after 0xF4,
     one above 0x8F passes U+10FFFF. */
  if (c == 0xF0) {
    if (*str < 0x90) return -3;
  } else if (c == 0xF4) {
    if (*str > 0x8F) return -3;
  }
#undef CONTINUATION
  *dst = ((c & 7) << 18) | ((str[0] & 0x3F) << 12) | ((str[1] & 0x3F) << 6) | (str[2] & 0x3F);
  return 4;
}

/* dst needs room for up to four bytes, and no zero is added. U+20AC becomes 0xE2 0x82 0xAC. */
ssize_t quillet_unicode_encode(int32_t c, uint8_t* dst) {
  if (c < 0) return 0;
  if (c < 0x80) {
    dst[0] = (uint8_t)c;
    return 1;
  }
  if (c < 0x800) {
    dst[0] = (uint8_t)(0xC0 + (c >> 6));
    dst[1] = (uint8_t)(0x80 + (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    dst[0] = (uint8_t)(0xE0 + (c >> 12));
    dst[1] = (uint8_t)(0x80 + ((c >> 6) & 0x3F));
    dst[2] = (uint8_t)(0x80 + (c & 0x3F));
    return 3;
  }
  if (c < 0x110000) {
    dst[0] = (uint8_t)(0xF0 + (c >> 18));
    dst[1] = (uint8_t)(0x80 + ((c >> 12) & 0x3F));
    dst[2] = (uint8_t)(0x80 + ((c >> 6) & 0x3F));
    dst[3] = (uint8_t)(0x80 + (c & 0x3F));
    return 4;
  }
  return 0;
}

int quillet_unicode_category(int32_t c) {
  if (c < 0 || c >= 0x110000) return 0;
  Unpack();
  return (int)RunValue(CategoryStarts, CategoryValues, CategoriesCount, c);
}

/* Writes only what fits in size but returns the full length, so a null dst with size 0 just
   measures. The tables hold full decompositions, so the parts are not looked up again. */
ssize_t quillet_unicode_decompose(int32_t c, int32_t* dst, ssize_t size, int compatibility) {
  const uint32_t* codes = compatibility ? CompatibilityCodes : CanonicalCodes;
  const uint32_t* starts = compatibility ? CompatibilityStarts : CanonicalStarts;
  const int32_t* pool = compatibility ? CompatibilityPool : CanonicalPool;
  const size_t count = compatibility ? CompatibilityCount : CanonicalCount;
  const int32_t s = c - HangulSBase;
  ssize_t index, written = 0;
  uint32_t at;
  Unpack();
  if (c < 0 || c >= 0x110000) return -4; /* UTF8PROC_ERROR_NOTASSIGNED */
  /* For U+D55C, s is 10588: 10588 / 588 = 18 gives U+1112, the remainder 4 / 28 = 0 gives U+1161,
     and t = 4 gives U+11AB. When t is 0 there is no third part. */
  if (s >= 0 && s < HangulSCount) {
    const int32_t t = s % HangulTCount;
    if (size >= 1) dst[0] = HangulLBase + s / HangulNCount;
    if (size >= 2) dst[1] = HangulVBase + (s % HangulNCount) / HangulTCount;
    if (!t) return 2;
    if (size >= 3) dst[2] = HangulTBase + t;
    return 3;
  }
  index = Find(codes, count, (uint32_t)c);
  if (index < 0) {
    if (size >= 1) dst[0] = c;
    return 1;
  }
  for (at = starts[index]; at < starts[index + 1]; ++at) {
    if (written < size) dst[written] = pool[at];
    ++written;
  }
  return written;
}

/* The composition of the pair, or 0. */
static int32_t Composed(int32_t first, int32_t second) {
  size_t low = 0, high = PairsCount;
  while (low < high) {
    const size_t middle = (low + high) / 2;
    if (PairFirsts[middle] < (uint32_t)first ||
        (PairFirsts[middle] == (uint32_t)first && PairSeconds[middle] < (uint32_t)second))
      low = middle + 1;
    else
      high = middle;
  }
  if (low < PairsCount && PairFirsts[low] == (uint32_t)first &&
      PairSeconds[low] == (uint32_t)second)
    return (int32_t)PairComposed[low];
  return 0;
}

ssize_t quillet_unicode_nfc(const uint8_t* str, ssize_t length, uint8_t** dstptr) {
  int32_t* buffer;
  ssize_t rpos = 0, wpos = 0, capacity = 0, pos;
  int32_t* starter = NULL;
  int maxClass = -1;
  *dstptr = NULL;
  Unpack();
  /* Canonical decomposition. */
  while (rpos < length) {
    int32_t c;
    /* This first pass checks the whole text and adds up the room needed, so the second pass can
       decode without testing c again. */
    const ssize_t step = quillet_unicode_iterate(str + rpos, length - rpos, &c);
    if (c < 0) return -3; /* UTF8PROC_ERROR_INVALIDUTF8 */
    rpos += step;
    capacity += quillet_unicode_decompose(c, NULL, 0, 0);
  }
  /* The extra byte takes the final zero when every code point needs four bytes, and keeps the
     request above zero for empty text. */
  buffer = (int32_t*)malloc((size_t)capacity * sizeof(int32_t) + 1);
  if (!buffer) return -1; /* UTF8PROC_ERROR_NOMEM */
  for (rpos = 0; rpos < length;) {
    int32_t c;
    rpos += quillet_unicode_iterate(str + rpos, length - rpos, &c);
    wpos += quillet_unicode_decompose(c, buffer + wpos, capacity - wpos, 0);
  }
  /* Canonical order, by utf8proc's exchange of neighbours. */
  pos = 0;
  while (pos < wpos - 1) {
    const int32_t c1 = buffer[pos], c2 = buffer[pos + 1];
    const int class1 = CombiningClass(c1), class2 = CombiningClass(c2);
    /* Marks of classes 230 and 220 change places; equal classes keep their order, and a character
       of class 0 is never crossed. Stepping back afterwards lets a mark move past several others. */
    if (class1 > class2 && class2 > 0) {
      buffer[pos] = c2;
      buffer[pos + 1] = c1;
      if (pos > 0)
        --pos;
      else
        ++pos;
    } else {
      ++pos;
    }
  }
  /* Canonical composition. */
  length = wpos;
  wpos = 0;
  for (rpos = 0; rpos < length; ++rpos) {
    const int32_t c = buffer[rpos];
    const int cClass = CombiningClass(c);
    /* maxClass is -1 right after a starter, so even a neighbour of class 0 may join it. Once a
       mark stays behind, only a higher class can still reach the starter. A character that joins
       is not copied and leaves maxClass alone. */
    if (starter && cClass > maxClass) {
      const int32_t l = *starter - HangulLBase;
      const int32_t s = *starter - HangulSBase;
      int32_t composition;
      /* The generator leaves Hangul out of the pairs, so it is joined here: U+1112 and U+1161 give
         0xAC00 + 18 * 21 * 28 = U+D558, and U+11AB then adds 4 for U+D55C. */
      if (l >= 0 && l < HangulLCount) {
        const int32_t v = c - HangulVBase;
        if (v >= 0 && v < HangulVCount) {
          *starter = HangulSBase + (l * HangulVCount + v) * HangulTCount;
          continue;
        }
      }
      if (s >= 0 && s < HangulSCount && (s % HangulTCount) == 0) {
        const int32_t t = c - HangulTBase;
        if (t >= 0 && t < HangulTCount) {
          *starter += t;
          continue;
        }
      }
      composition = Composed(*starter, c);
      if (composition > 0) {
        *starter = composition;
        continue;
      }
    }
    buffer[wpos] = c;
    if (cClass) {
      if (cClass > maxClass) maxClass = cClass;
    } else {
      starter = buffer + wpos;
      maxClass = -1;
    }
    ++wpos;
  }
  /* UTF-8 over the code points, as utf8proc_reencode writes it in place. */
  length = wpos;
  wpos = 0;
  /* Each code point occupies four bytes and needs at most four as UTF-8, so writing never
     overtakes reading. */
  for (rpos = 0; rpos < length; ++rpos)
    wpos += quillet_unicode_encode(buffer[rpos], (uint8_t*)buffer + wpos);
  ((uint8_t*)buffer)[wpos] = 0;
  *dstptr = (uint8_t*)buffer;
  return wpos;
}
