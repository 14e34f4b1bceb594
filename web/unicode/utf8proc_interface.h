/* utf8proc's interface as far as the text preparation uses it, for the web
 * page's build: the same names, types and values, over unicode_subset.c.  Only
 * the options the preparation passes are taken: utf8proc_decompose_char with
 * UTF8PROC_DECOMPOSE (and UTF8PROC_COMPAT), utf8proc_map with
 * UTF8PROC_STABLE | UTF8PROC_COMPOSE; others are refused with
 * UTF8PROC_ERROR_INVALIDOPTS. */
#ifndef QUILLET_UTF8PROC_SUBSET_H
#define QUILLET_UTF8PROC_SUBSET_H
#include "unicode_subset.h"

/* Lets code written against utf8proc build unchanged on the smaller implementation. The inline
   functions forward to the quillet_unicode functions, and the two that take options first check
   them, since the functions beneath handle just those combinations. Error results from below pass
   through as they are. */
typedef int8_t utf8proc_int8_t;
typedef uint8_t utf8proc_uint8_t;
typedef int16_t utf8proc_int16_t;
typedef uint16_t utf8proc_uint16_t;
typedef int32_t utf8proc_int32_t;
typedef uint32_t utf8proc_uint32_t;
typedef size_t utf8proc_size_t;
typedef ssize_t utf8proc_ssize_t;

/* Each option is a bit of its own, so they can be joined with | and tested with masks. */
typedef enum {
  UTF8PROC_NULLTERM = (1 << 0),
  UTF8PROC_STABLE = (1 << 1),
  UTF8PROC_COMPAT = (1 << 2),
  UTF8PROC_COMPOSE = (1 << 3),
  UTF8PROC_DECOMPOSE = (1 << 4)
} utf8proc_option_t;

#define UTF8PROC_ERROR_INVALIDOPTS -5

/* The numbers must stay equal to utf8proc's: the generator stores its category values in the
   tables, and utf8proc_category casts them straight to this type. Code points out of range also
   give 0, UTF8PROC_CATEGORY_CN. */
typedef enum {
  UTF8PROC_CATEGORY_CN = 0,
  UTF8PROC_CATEGORY_LU = 1,
  UTF8PROC_CATEGORY_LL = 2,
  UTF8PROC_CATEGORY_LT = 3,
  UTF8PROC_CATEGORY_LM = 4,
  UTF8PROC_CATEGORY_LO = 5,
  UTF8PROC_CATEGORY_MN = 6,
  UTF8PROC_CATEGORY_MC = 7,
  UTF8PROC_CATEGORY_ME = 8,
  UTF8PROC_CATEGORY_ND = 9,
  UTF8PROC_CATEGORY_NL = 10,
  UTF8PROC_CATEGORY_NO = 11,
  UTF8PROC_CATEGORY_PC = 12,
  UTF8PROC_CATEGORY_PD = 13,
  UTF8PROC_CATEGORY_PS = 14,
  UTF8PROC_CATEGORY_PE = 15,
  UTF8PROC_CATEGORY_PI = 16,
  UTF8PROC_CATEGORY_PF = 17,
  UTF8PROC_CATEGORY_PO = 18,
  UTF8PROC_CATEGORY_SM = 19,
  UTF8PROC_CATEGORY_SC = 20,
  UTF8PROC_CATEGORY_SK = 21,
  UTF8PROC_CATEGORY_SO = 22,
  UTF8PROC_CATEGORY_ZS = 23,
  UTF8PROC_CATEGORY_ZL = 24,
  UTF8PROC_CATEGORY_ZP = 25,
  UTF8PROC_CATEGORY_CC = 26,
  UTF8PROC_CATEGORY_CF = 27,
  UTF8PROC_CATEGORY_CS = 28,
  UTF8PROC_CATEGORY_CO = 29
} utf8proc_category_t;

static inline utf8proc_ssize_t utf8proc_iterate(const utf8proc_uint8_t* str,
                                                utf8proc_ssize_t length, utf8proc_int32_t* dst) {
  return quillet_unicode_iterate(str, length, dst);
}

static inline utf8proc_ssize_t utf8proc_encode_char(utf8proc_int32_t c, utf8proc_uint8_t* dst) {
  return quillet_unicode_encode(c, dst);
}

static inline utf8proc_category_t utf8proc_category(utf8proc_int32_t c) {
  return (utf8proc_category_t)quillet_unicode_category(c);
}

static inline utf8proc_ssize_t utf8proc_decompose_char(utf8proc_int32_t c, utf8proc_int32_t* dst,
                                                       utf8proc_ssize_t size,
                                                       utf8proc_option_t options,
                                                       int* lastBoundClass) {
  (void)lastBoundClass;
  /* With the compatibility bit masked off, exactly UTF8PROC_DECOMPOSE must remain: 16 and 20 pass,
     while 4 alone or 24 is refused. lastBoundClass is neither read nor written. */
  if ((options & ~UTF8PROC_COMPAT) != UTF8PROC_DECOMPOSE) return UTF8PROC_ERROR_INVALIDOPTS;
  return quillet_unicode_decompose(c, dst, size, (options & UTF8PROC_COMPAT) != 0);
}

static inline utf8proc_ssize_t utf8proc_map(const utf8proc_uint8_t* str, utf8proc_ssize_t length,
                                            utf8proc_uint8_t** dst, utf8proc_option_t options) {
  /* Only the exact value 10 passes. Adding UTF8PROC_NULLTERM makes 11 and is refused, so the
     caller has to give the length. On refusal *dst is null, which leaves nothing to free. */
  if (options != (UTF8PROC_STABLE | UTF8PROC_COMPOSE)) {
    *dst = 0;
    return UTF8PROC_ERROR_INVALIDOPTS;
  }
  return quillet_unicode_nfc(str, length, dst);
}

#endif
