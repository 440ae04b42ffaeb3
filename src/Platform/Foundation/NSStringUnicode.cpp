#include "Platform/Foundation/NSStringUnicode.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "Platform/Foundation/NSCharacterSet.h"
#include "Platform/Foundation/PlatformUTF8.h"

using PlatformUTF8::decodeNext;

std::u16string utf16FromUTF8(std::string_view text) {
    std::u16string out;
    appendUTF16FromUTF8(out, text);
    return out;
}

namespace {

#if defined(__x86_64__)
// Three-byte characters of the BMP (leads E1…EF but ED, as wideBMP below)
// from text[i], four at a time while sixteen bytes are left to read and the
// next twelve are four such characters; writes them at to, moves i past
// them and returns the end of what it wrote.
__attribute__((target("ssse3"))) char16_t* decodeWideBMPFourAtATime(char16_t* to, std::string_view text,
                                                                    std::size_t& i) {
    // As signed bytes: continuation bytes 80…BF are below C0, leads E1…EF
    // lie between E0 and F0 exclusive.
    const __m128i leadPlaces = _mm_setr_epi8(-1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, 0, 0, 0, 0);
    const __m128i continuationPlaces = _mm_setr_epi8(0, -1, -1, 0, -1, -1, 0, -1, -1, 0, -1, -1, 0, 0, 0, 0);
    // Each character in a 32-bit lane as its third, second and first byte,
    // low to high; the unit is their payload bits side by side.
    const __m128i toLanes = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i toUnits = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
    while (i + 16 <= text.size()) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const __m128i continuation = _mm_cmplt_epi8(in, _mm_set1_epi8(static_cast<char>(0xC0)));
        const __m128i lead =
            _mm_andnot_si128(_mm_cmpeq_epi8(in, _mm_set1_epi8(static_cast<char>(0xED))),
                             _mm_and_si128(_mm_cmpgt_epi8(in, _mm_set1_epi8(static_cast<char>(0xE0))),
                                           _mm_cmplt_epi8(in, _mm_set1_epi8(static_cast<char>(0xF0)))));
        const __m128i fits =
            _mm_or_si128(_mm_and_si128(lead, leadPlaces), _mm_and_si128(continuation, continuationPlaces));
        if (_mm_movemask_epi8(fits) != 0x0FFF) break;
        const __m128i lanes = _mm_shuffle_epi8(in, toLanes);
        const __m128i units = _mm_or_si128(_mm_or_si128(_mm_and_si128(lanes, _mm_set1_epi32(0x3F)),
                                                        _mm_and_si128(_mm_srli_epi32(lanes, 2), _mm_set1_epi32(0xFC0))),
                                           _mm_and_si128(_mm_srli_epi32(lanes, 4), _mm_set1_epi32(0xF000)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_shuffle_epi8(units, toUnits));
        to += 4;
        i += 12;
    }
    return to;
}

const bool hasSSSE3 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") != 0;
}();

// ASCII mixed with three-byte characters of the BMP (leads E1…EF but ED, as
// wideBMP below) from text[i], in blocks of 32 bytes to the end of the text
// (the last one, and the bytes read after a block, through masks that read
// nothing past the end); writes them at to (room for a unit per byte left),
// moves i past them and returns the end of what it wrote. Block by block,
// up to the first that fails: the block is checked (each byte ASCII, such a
// lead, or a continuation exactly where a lead wants one, across blocks too;
// a lead whose continuations the text lacks fails), then converted, each
// byte in a 16-bit lane, a lead's unit with the two bytes after it, and the
// units of the characters' first bytes packed together. A character that
// runs into a block that fails, or past the text, is taken back (it is the
// last unit written). One pass: a block waits on the one before for two bits
// and the count written only, so blocks overlap in the processor (checking
// every block first, then converting them, loaded and compared each block
// twice).
#define ZUN_WIDE_VECTORS __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi2,bmi,bmi2,popcnt")))
// Which of 32 bytes are ASCII, and which leads of wideBMP's characters.
ZUN_WIDE_VECTORS inline void masksOf(__m256i in, std::uint64_t& ascii, std::uint64_t& lead) {
    ascii = _mm256_cmplt_epu8_mask(in, _mm256_set1_epi8(static_cast<char>(0x80)));
    lead = _mm256_cmpge_epu8_mask(in, _mm256_set1_epi8(static_cast<char>(0xE1))) &
           _mm256_cmple_epu8_mask(in, _mm256_set1_epi8(static_cast<char>(0xEF))) &
           _mm256_cmpneq_epi8_mask(in, _mm256_set1_epi8(static_cast<char>(0xED)));
}

// The 32 bytes at p, of which only the first `left` are read (the rest 0;
// none for 0).
ZUN_WIDE_VECTORS inline __m256i loadUpTo(const char* p, std::size_t left) {
    if (left >= 32) return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    return _mm256_maskz_loadu_epi8(static_cast<__mmask32>((std::uint64_t{1} << left) - 1), p);
}

ZUN_WIDE_VECTORS char16_t* decodeMixedBlocks(char16_t* to, std::string_view text, std::size_t& i) {
    const char* const data = text.data();
    const std::size_t size = text.size();
    const __m512i lowSix = _mm512_set1_epi16(0x3F);
    std::uint64_t carried = 0;  // continuations the block before wants at this one's first bytes
    std::size_t at = i;
    for (;; at += 32) {
        const char* p = data + at;
        const std::size_t available = size - at;
        const __m256i in = loadUpTo(p, available);
        std::uint64_t ascii, lead;
        masksOf(in, ascii, lead);
        const std::uint64_t continuation = _mm256_cmpeq_epi8_mask(
            _mm256_and_si256(in, _mm256_set1_epi8(static_cast<char>(0xC0))), _mm256_set1_epi8(static_cast<char>(0x80)));
        // In a short last block the bytes past the end read as 0: ASCII, and
        // no continuation a lead there wants.
        const std::uint64_t wanted = (lead << 1) | (lead << 2) | carried;
        if (((ascii | lead | continuation) != 0xFFFFFFFFu) || (continuation ^ (wanted & 0xFFFFFFFFu))) break;
        carried = wanted >> 32;
        const std::uint64_t starts =
            (ascii | lead) & (available >= 32 ? 0xFFFFFFFFu : (std::uint64_t{1} << available) - 1);
        const __m512i b0 = _mm512_cvtepu8_epi16(in);
        const __m512i b1 = _mm512_cvtepu8_epi16(loadUpTo(p + 1, available - 1));
        const __m512i b2 = _mm512_cvtepu8_epi16(loadUpTo(p + 2, available > 2 ? available - 2 : 0));
        const __m512i wide =
            _mm512_or_si512(_mm512_or_si512(_mm512_slli_epi16(_mm512_and_si512(b0, _mm512_set1_epi16(0x0F)), 12),
                                            _mm512_slli_epi16(_mm512_and_si512(b1, lowSix), 6)),
                            _mm512_and_si512(b2, lowSix));
        const __m512i units = _mm512_mask_mov_epi16(wide, static_cast<__mmask32>(ascii), b0);
        // Packed in a register and stored (packing into memory is slow on
        // some processors): whole while 32 units fit in the room for the
        // bytes left, else only the units written.
        const __m512i packed = _mm512_maskz_compress_epi16(static_cast<__mmask32>(starts), units);
        const int count = __builtin_popcountll(starts);
        if (available >= 32) {
            _mm512_storeu_si512(to, packed);
        } else {
            _mm512_mask_storeu_epi16(to, static_cast<__mmask32>((std::uint64_t{1} << count) - 1), packed);
        }
        to += count;
        if (available <= 32) {
            at = size;
            break;
        }
    }
    // A lead of the last block taken whose continuations the text or the
    // next block does not hold as wanted: its unit is the last written, and
    // the character is left to the caller.
    if (carried != 0) {
        --to;
        at -= carried == 1 ? 2 : 1;
    }
    i = at;
    return to;
}

std::atomic<bool> usesWideVectors{[] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi2") &&
           __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
}()};
const bool hasWideVectors = usesWideVectors.load();
#endif

// Decodes text to UTF-16 at to, which has room for text.size() units (never
// more units than bytes); returns the end of what it wrote.
char16_t* decodeUTF8Into(char16_t* to, std::string_view text) {
    std::size_t i = 0;
    // A text's bytes past its first lines, asked for at once: read in order,
    // each cache line missed waits for the ones before it to leave room in
    // the processor, and the prefetcher starts only after a few misses. Up to
    // 2 KiB: further on the reading catches up with the prefetcher anyway.
    constexpr std::size_t kLine = 64;
    for (std::size_t at = 4 * kLine, end = std::min<std::size_t>(text.size(), 32 * kLine); at < end; at += kLine)
        __builtin_prefetch(text.data() + at);
#if defined(__x86_64__)
    const bool wideVectors = usesWideVectors.load(std::memory_order_relaxed);
#endif
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
#if defined(__x86_64__)
        // ASCII and most CJK, 32 bytes at a time while they last.
        if (wideVectors && i + 34 <= text.size() && (byte < 0x80 || (byte >= 0xE1 && byte <= 0xEF && byte != 0xED))) {
            const std::size_t before = i;
            to = decodeMixedBlocks(to, text, i);
            if (i != before) continue;
        }
#endif
        if (byte < 0x80) {
#if defined(__x86_64__)
            // ASCII, sixteen bytes at a time while sixteen are left: all
            // sixteen are widened (the room ahead holds as many units as
            // bytes are left), the first non-ASCII byte ends the run.
            bool ended = false;
            while (i + 16 <= text.size()) {
                const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi8(in, _mm_setzero_si128()));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 8), _mm_unpackhi_epi8(in, _mm_setzero_si128()));
                const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(in));
                const unsigned ascii = high ? static_cast<unsigned>(__builtin_ctz(high)) : 16;
                to += ascii;
                i += ascii;
                if (high) {
                    ended = true;
                    break;
                }
            }
            if (ended) continue;
#endif
            // ASCII, eight bytes at a time while they last.
            while (i + 8 <= text.size()) {
                std::uint64_t eight;
                std::memcpy(&eight, text.data() + i, 8);
                if (eight & 0x8080808080808080u) break;
                for (int k = 0; k < 8; ++k) to[k] = static_cast<unsigned char>(text[i + k]);
                to += 8;
                i += 8;
            }
            // The rest of the run (fewer than eight, or up to the first
            // non-ASCII byte) one at a time, without going round again.
            while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) {
                *to++ = static_cast<unsigned char>(text[i]);
                ++i;
            }
            continue;
        }
        // Three bytes of the BMP outside the ranges whose second byte is
        // limited (E0: no overlong forms, ED: no surrogates): most CJK.
        const auto wideBMP = [](unsigned char b) { return b >= 0xE1 && b <= 0xEF && b != 0xED; };
        if (wideBMP(byte)) {
            // A run of them, while they last.
            const std::size_t before = i;
#if defined(__x86_64__)
            // Four at a time while sixteen bytes are left to read.
            if (hasSSSE3) to = decodeWideBMPFourAtATime(to, text, i);
#endif
            while (i + 2 < text.size() && wideBMP(static_cast<unsigned char>(text[i]))) {
                const auto b0 = static_cast<unsigned char>(text[i]), b1 = static_cast<unsigned char>(text[i + 1]),
                           b2 = static_cast<unsigned char>(text[i + 2]);
                if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) break;
                *to++ = static_cast<char16_t>(((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
                i += 3;
            }
            if (i != before) continue;
        }
        const char32_t cp = decodeNext(text, i);
        if (cp >= 0x10000) {
            *to++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            *to++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            *to++ = static_cast<char16_t>(cp);
        }
    }
    return to;
}

}  // namespace

void setUTF8DecodingUsesWideVectors(bool wide) {
#if defined(__x86_64__)
    usesWideVectors.store(wide && hasWideVectors, std::memory_order_relaxed);
#else
    (void)wide;
#endif
}

void appendUTF16FromUTF8(std::u16string& out, std::string_view text) {
    // A short text is decoded aside and appended (no filling of room that
    // is cut again, and the string gets room for the units only, not one
    // per byte), a long one in place, then cut to length.
    constexpr std::size_t kAside = 1024;
    if (text.size() <= kAside) {
        char16_t aside[kAside];
        out.append(aside, static_cast<std::size_t>(decodeUTF8Into(aside, text) - aside));
        return;
    }
    const std::size_t start = out.size();
    out.resize(start + text.size());
    char16_t* end = decodeUTF8Into(out.data() + start, text);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

namespace {

bool isLeadSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isTrailSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Bytes of the UTF-8 form of text (an unpaired surrogate as U+FFFD: three).
std::size_t utf8LengthOfUTF16(std::u16string_view text) {
    std::size_t bytes = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            bytes += 1;
        } else if (unit < 0x800) {
            bytes += 2;
        } else if (isLeadSurrogate(unit) && i + 1 < n && isTrailSurrogate(text[i + 1])) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;  // the rest of the BMP, and U+FFFD for an unpaired surrogate
        }
    }
    return bytes;
}

}  // namespace

std::string utf8FromUTF16(std::u16string_view text) {
    // Sized once, then written in place: runs of ASCII four units at a time.
    std::string out(utf8LengthOfUTF16(text), '\0');
    char* to = out.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        if (i + 4 <= n) {
            std::uint64_t four;
            std::memcpy(&four, text.data() + i, sizeof four);
            if ((four & 0xFF80FF80FF80FF80ULL) == 0) {
                to[0] = static_cast<char>(text[i]);
                to[1] = static_cast<char>(text[i + 1]);
                to[2] = static_cast<char>(text[i + 2]);
                to[3] = static_cast<char>(text[i + 3]);
                to += 4;
                i += 4;
                continue;
            }
        }
        char32_t cp = text[i];
        if (cp < 0x80) {
            *to++ = static_cast<char>(cp);
            ++i;
            continue;
        }
        if (cp < 0x800) {
            *to++ = static_cast<char>(0xC0 | (cp >> 6));
            *to++ = static_cast<char>(0x80 | (cp & 0x3F));
            ++i;
            continue;
        }
        if (isLeadSurrogate(text[i]) && i + 1 < n && isTrailSurrogate(text[i + 1])) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            *to++ = static_cast<char>(0xF0 | (cp >> 18));
            *to++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *to++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *to++ = static_cast<char>(0x80 | (cp & 0x3F));
            i += 2;
            continue;
        }
        if (cp >= 0xD800 && cp <= 0xDFFF) cp = PlatformUTF8::kReplacementCharacter;
        *to++ = static_cast<char>(0xE0 | (cp >> 12));
        *to++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *to++ = static_cast<char>(0x80 | (cp & 0x3F));
        ++i;
    }
    return out;
}

bool isValidUTF8(std::string_view text) {
    return PlatformUTF8::isValid(text);
}

NSUInteger utf16Length(std::string_view text) {
    NSUInteger length = 0;
    std::size_t i = 0;
    while (i < text.size()) length += PlatformUTF8::utf16Units(decodeNext(text, i));
    return length;
}

std::optional<std::size_t> utf8OffsetForUTF16Offset(std::string_view text, NSUInteger utf16Offset) {
    NSUInteger units = 0;
    std::size_t i = 0;
    while (units < utf16Offset) {
        if (i >= text.size()) return std::nullopt;
        units += PlatformUTF8::utf16Units(decodeNext(text, i));
    }
    if (units != utf16Offset) return std::nullopt;  // between the halves of a pair
    return i;
}

NSUInteger utf16OffsetForUTF8Offset(std::string_view text, std::size_t utf8Offset) {
    NSUInteger units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t next = i;
        const char32_t cp = decodeNext(text, next);
        if (next > utf8Offset) break;
        units += PlatformUTF8::utf16Units(cp);
        i = next;
    }
    return units;
}

std::optional<UTF8Range> utf8RangeForUTF16Range(std::string_view text, NSRange range) {
    if (range.location > NSNotFound || range.length > NSNotFound - range.location) return std::nullopt;
    const auto start = utf8OffsetForUTF16Offset(text, range.location);
    if (!start) return std::nullopt;
    const auto end = utf8OffsetForUTF16Offset(text.substr(*start), range.length);
    if (!end) return std::nullopt;
    return UTF8Range{*start, *end};
}

std::optional<std::string> substringWithRange(std::string_view text, NSRange range) {
    const auto bytes = utf8RangeForUTF16Range(text, range);
    if (!bytes) return std::nullopt;
    return std::string(text.substr(bytes->offset, bytes->length));
}

namespace {

// Character break iterators are costly to create: one per thread, reused.
icu::BreakIterator& characterBreakIterator() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !made) throw std::runtime_error("ICU character break iterator unavailable");
        return made;
    }();
    return *iterator;
}

// The cluster boundaries of text (UTF-16 offsets, 0 first, the length last).
// Taken in one go, so callers may run other text helpers while visiting them.
std::vector<int32_t> clusterBoundaries(const icu::UnicodeString& text) {
    std::vector<int32_t> boundaries;
    icu::BreakIterator& iterator = characterBreakIterator();
    iterator.setText(text);
    for (int32_t at = iterator.first(); at != icu::BreakIterator::DONE; at = iterator.next()) boundaries.push_back(at);
    static const icu::UnicodeString kNothing;
    iterator.setText(kNothing);  // drop the alias to text
    return boundaries;
}

// Walks the grapheme clusters of text; visit(startUnit, endUnit) returns false to stop.
template <typename Visit>
void forEachCluster(const icu::UnicodeString& text, Visit visit) {
    const std::vector<int32_t> boundaries = clusterBoundaries(text);
    for (std::size_t i = 1; i < boundaries.size(); ++i) {
        if (!visit(boundaries[i - 1], boundaries[i])) break;
    }
}

icu::UnicodeString icuString(std::string_view text) {
    const std::u16string utf16 = utf16FromUTF8(text);
    return icu::UnicodeString(utf16.data(), static_cast<int32_t>(utf16.size()));
}

std::string fromICU(const icu::UnicodeString& text) {
    return utf8FromUTF16(std::u16string_view(text.getBuffer(), static_cast<std::size_t>(text.length())));
}

}  // namespace

NSUInteger composedCharacterCount(std::string_view text) {
    if (text.empty()) return 0;
    return clusterBoundaries(icuString(text)).size() - 1;
}

void enumerateComposedCharacterSequences(
    std::string_view text, const std::function<void(std::string_view sequence, NSRange range, bool& stop)>& block) {
    if (text.empty()) return;
    // Cluster ends are UTF-16 offsets; walk the UTF-8 text alongside them.
    std::size_t byte = 0;
    NSUInteger unit = 0;
    forEachCluster(icuString(text), [&](int32_t start, int32_t end) {
        const std::size_t startByte = byte;
        while (unit < static_cast<NSUInteger>(end) && byte < text.size())
            unit += PlatformUTF8::utf16Units(decodeNext(text, byte));
        bool stop = false;
        block(text.substr(startByte, byte - startByte),
              NSMakeRange(static_cast<NSUInteger>(start), static_cast<NSUInteger>(end - start)), stop);
        return !stop;
    });
}

NSRange rangeOfComposedCharacterSequenceAtIndex(std::string_view text, NSUInteger index) {
    NSRange found{NSNotFound, 0};
    if (text.empty()) return found;
    forEachCluster(icuString(text), [&](int32_t start, int32_t end) {
        if (index < static_cast<NSUInteger>(end)) {
            found = NSMakeRange(static_cast<NSUInteger>(start), static_cast<NSUInteger>(end - start));
            return false;
        }
        return true;
    });
    return found;
}

std::string stringByTrimmingCharactersInSet(std::string_view text, const NSCharacterSet& set) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!set.characterIsMember(decodeNext(text, next))) break;
        begin = next;
    }
    std::size_t end = begin;  // end of the last character outside the set
    std::size_t i = begin;
    while (i < text.size()) {
        if (!set.characterIsMember(decodeNext(text, i))) end = i;
    }
    return std::string(text.substr(begin, end - begin));
}

std::string stringByTrimmingWhitespaceAndNewlines(std::string_view text) {
    return stringByTrimmingCharactersInSet(text, NSCharacterSet::whitespaceAndNewlineCharacterSet());
}

std::string lowercaseString(std::string_view text) {
    icu::UnicodeString string = icuString(text);
    string.toLower(icu::Locale::getRoot());
    return fromICU(string);
}

std::string uppercaseString(std::string_view text) {
    icu::UnicodeString string = icuString(text);
    string.toUpper(icu::Locale::getRoot());
    return fromICU(string);
}
