#include "platform/memsearch.h"

#include <string.h>

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>
#define CDFKIT_HAVE_AVX2_SEARCH 1
#endif

namespace cdfkit::platform {

namespace {

constexpr std::size_t npos = std::string_view::npos;

#ifdef CDFKIT_HAVE_AVX2_SEARCH
// One bit for each of the 64 bytes at p that equals the byte in `want`.
__attribute__((target("avx2"))) inline std::uint64_t match64(const char* p, __m256i want) {
  __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  auto lo = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, want)));
  auto hi = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, want)));
  return static_cast<std::uint64_t>(lo) | (static_cast<std::uint64_t>(hi) << 32);
}

// Candidates are the positions where both the first and the last byte of
// `what` match, 64 positions at a time; only those are compared whole. A
// general substring search costs about as much as reading the file again,
// this a fraction of it.
__attribute__((target("avx2"))) std::size_t find_avx2(std::string_view text, std::string_view what,
                                                      std::size_t from) {
  const std::size_t n = what.size();
  const char* base = text.data();
  const __m256i first = _mm256_set1_epi8(what[0]);
  const __m256i last = _mm256_set1_epi8(what[n - 1]);
  const std::size_t end = text.size() - n + 1;  // one past the last possible start
  std::size_t i = from;
  for (; i + 64 <= end; i += 64) {
    const char* p = base + i;
    std::uint64_t m = match64(p, first) & match64(p + n - 1, last);
    while (m) {
      auto k = static_cast<unsigned>(__builtin_ctzll(m));
      if (std::memcmp(p + k, what.data(), n) == 0) return i + k;
      m &= m - 1;
    }
  }
  for (; i < end; ++i)
    if (std::memcmp(base + i, what.data(), n) == 0) return i;
  return npos;
}

// Whether the processor has AVX2 and the system saves its registers: asked
// the first time a search needs it. (__builtin_cpu_supports would bring the
// compiler's processor survey, a dozen CPUID instructions that a virtual
// machine traps one by one, into the start of every program.)
bool cpu_has_avx2() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE) || !(c & bit_AVX)) return false;
  unsigned lo = 0, hi = 0;
  __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
  if ((lo & 6) != 6) return false;  // the XMM and YMM state
  if (__get_cpuid_max(0, nullptr) < 7) return false;
  __cpuid_count(7, 0, a, b, c, d);
  return (b & bit_AVX2) != 0;
}
#endif

}  // namespace

std::size_t find_bytes(std::string_view text, std::string_view what, std::size_t from) {
  if (from > text.size()) return npos;
  if (what.empty()) return from;
  if (text.size() - from < what.size()) return npos;
#ifdef CDFKIT_HAVE_AVX2_SEARCH
  static const bool avx2 = cpu_has_avx2();
  if (avx2 && what.size() >= 2) return find_avx2(text, what, from);
#endif
  const void* hit = memmem(text.data() + from, text.size() - from, what.data(), what.size());
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : npos;
}

}  // namespace cdfkit::platform
