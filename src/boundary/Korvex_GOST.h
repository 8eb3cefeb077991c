/* Korvex hash-algorithm plug-in: each library is one algorithm, GOST R
 * 34.11-94 with a parameter set or GOST R 34.11-2012 with a digest size, and
 * every one has this interface.
 *
 * Init copies the algorithm's name into Dest (at most MaxLen characters and a
 * zero byte) and returns the length of the digest text, which is the same for
 * every call.
 * GetHash hashes the whole file named by FileName and copies its digest text,
 * that many lowercase hex characters, into Dest the same way; it returns the
 * number of characters written, or 0 when the file cannot be hashed (Dest is
 * then left untouched). MaxLen is taken as unsigned, so Dest needs MaxLen + 1
 * bytes, or the text's length + 1 when MaxLen is negative. */
#ifndef KORVEX_GOST_H
#define KORVEX_GOST_H

#include <stdint.h>

#if defined(_WIN32)
#define KORVEX_CALL __stdcall
#define KORVEX_EXPORT
#else
#define KORVEX_CALL
#define KORVEX_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#define KORVEX_NOEXCEPT noexcept
extern "C" {
#else
#define KORVEX_NOEXCEPT
#endif

KORVEX_EXPORT int32_t KORVEX_CALL Init(char* Dest, int32_t MaxLen) KORVEX_NOEXCEPT;
KORVEX_EXPORT int32_t KORVEX_CALL GetHash(const char* FileName, char* Dest, int32_t MaxLen) KORVEX_NOEXCEPT;

typedef int32_t(KORVEX_CALL* KorvexInitFunction)(char* Dest, int32_t MaxLen);
typedef int32_t(KORVEX_CALL* KorvexGetHashFunction)(const char* FileName, char* Dest, int32_t MaxLen);

#ifdef __cplusplus
}
#endif

#endif
