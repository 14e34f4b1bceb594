/* The part of utf8proc that the text preparation uses, on the smaller tables of
 * unicode_tables_tool.cpp, for the web page: the same results as utf8proc for
 * the options the preparation passes, in a fraction of its size. */
#ifndef QUILLET_UNICODE_SUBSET_H
#define QUILLET_UNICODE_SUBSET_H
#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* As utf8proc_iterate: the length of the code point at str, or < 0 (*dst -1). */
ssize_t quillet_unicode_iterate(const uint8_t* str, ssize_t length, int32_t* dst);
/* As utf8proc_encode_char: 1 to 4 bytes, 0 for no code point. */
ssize_t quillet_unicode_encode(int32_t c, uint8_t* dst);
/* As utf8proc_category. */
int quillet_unicode_category(int32_t c);
/* As utf8proc_decompose_char with UTF8PROC_DECOMPOSE, and UTF8PROC_COMPAT when
 * compatibility is not 0: the length of the full decomposition (dst takes at
 * most size of it). */
ssize_t quillet_unicode_decompose(int32_t c, int32_t* dst, ssize_t size, int compatibility);
/* As utf8proc_map with UTF8PROC_STABLE | UTF8PROC_COMPOSE (NFC): the length of
 * the result in *dst, which the caller frees, or < 0 for text that is not UTF-8. */
ssize_t quillet_unicode_nfc(const uint8_t* str, ssize_t length, uint8_t** dst);

#ifdef __cplusplus
}
#endif
#endif
