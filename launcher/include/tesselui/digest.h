/* One-shot digests over a buffer in memory: SHA-1, SHA-256 and CRC-32. */
#ifndef TESSELUI_DIGEST_H
#define TESSELUI_DIGEST_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* SHA-1 (FIPS 180-4) of len bytes; out receives 20 bytes, big-endian. */
void tesselui_sha1_compute(const void* data, uint64_t len, uint8_t out[20]);

/* 40 lowercase hexadecimal digits and a terminating NUL (41 characters). */
void tesselui_sha1_hex(const uint8_t digest[20], char out[41]);

/* SHA-256 (FIPS 180-4) of len bytes; out receives 32 bytes, big-endian. */
void tesselui_sha256_compute(const void* data, uint64_t len, uint8_t out[32]);

/* The reflected CRC-32 of zlib and PNG; 0 for an empty input. */
uint32_t tesselui_crc32_compute(const void* data, uint64_t len);

#ifdef __cplusplus
}
#endif

#endif
