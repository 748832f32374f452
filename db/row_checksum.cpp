/*
 * Folds a row's values into one 64-bit state, one at a time, mixing each value with a tag for its
 * kind; Result then finalises the state once more with an end tag.
 */
#include "db/row_checksum.h"

#include <cmath>
#include <cstring>

namespace bs {
namespace {

// splitmix64's finaliser: every input bit reaches every output bit.
uint64_t Finalise(uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  return x;
}

enum : uint64_t { kNull = 1, kInteger = 2, kReal = 3, kText = 4, kBlob = 5, kEnd = 6 };

}  // namespace

// Scaling the tag keeps equal payloads of different kinds apart: Integer(0) and Null() both mix 0
// and differ only in their tag.
void RowChecksum::Mix(uint64_t tag, uint64_t v) { h_ = Finalise(h_ ^ Finalise(v + tag * 0x9E3779B97F4A7C15ull)); }

void RowChecksum::Null() { Mix(kNull, 0); }

void RowChecksum::Integer(int64_t v) { Mix(kInteger, static_cast<uint64_t>(v)); }

void RowChecksum::Real(double v) {
  if (v == 0) v = 0;  // -0.0 is 0
  // Whole values inside the 64-bit range take the integer path, so Real(12.0) mixes exactly as
  // Integer(12) does.
  if (std::nearbyint(v) == v && std::fabs(v) < 9.2e18) return Integer(static_cast<int64_t>(v));
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  Mix(kReal, bits);
}

void RowChecksum::Bytes(uint64_t tag, std::string_view bytes) {
  // The length goes in first, then 8-byte chunks with the last one zero-padded; because the length
  // is mixed, "ab" and "ab\0" still differ.
  Mix(tag, bytes.size());
  for (size_t i = 0; i < bytes.size(); i += 8) {
    uint64_t chunk = 0;
    std::memcpy(&chunk, bytes.data() + i, bytes.size() - i < 8 ? bytes.size() - i : 8);
    Mix(tag, chunk);
  }
}

void RowChecksum::Text(std::string_view s) { Bytes(kText, s); }

void RowChecksum::Blob(std::string_view bytes) { Bytes(kBlob, bytes); }

int64_t RowChecksum::Result() const { return static_cast<int64_t>(Finalise(h_ ^ kEnd)); }

}  // namespace bs
