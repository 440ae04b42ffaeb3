#include "Platform/CoreText/PlatformTextUnicode.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <stdexcept>
#include <type_traits>

#include "Platform/Foundation/PlatformUTF8.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

static_assert(std::is_same_v<UChar, char16_t>, "ICU must use char16_t for UChar");

// Constant-initialised where the compiler evaluates the whole table at compile
// time (g++), otherwise before main: text is never laid out by a static
// initialiser.
const PlatformUnitBits kPlatformStandaloneUnits = PlatformUnitBitsOf(PlatformIsStandaloneUnitByRanges);
const PlatformUnitBits kPlatformSimpleLineBreakUnits = PlatformUnitBitsOf(
    [](char16_t c) { return PlatformSimpleLineBreakClassOf(c) != PlatformSimpleLineBreakClass::Other; });

namespace {

size_t commonSimpleUnitsEightAtATime(const char16_t* text, size_t count) {
    size_t k = 0;
    while (k + 8 <= count && PlatformAreCommonSimpleLineBreakUnits8(text + k)) k += 8;
    return k;
}

#if defined(__x86_64__)
#define ZUN_SCAN_VECTORS __attribute__((target("avx512f,avx512bw,bmi")))
// Whether each of 32 units is within [from, to], and is c.
ZUN_SCAN_VECTORS inline __mmask32 within32(__m512i v, int from, int to) {
    return _mm512_cmple_epu16_mask(_mm512_sub_epi16(v, _mm512_set1_epi16(static_cast<short>(from))),
                                   _mm512_set1_epi16(static_cast<short>(to - from)));
}
ZUN_SCAN_VECTORS inline __mmask32 is32(__m512i v, int c) {
    return _mm512_cmpeq_epi16_mask(v, _mm512_set1_epi16(static_cast<short>(c)));
}
// The ASCII and full-width (U+FF00…U+FF1F) units of PlatformAreCommonSimpleLineBreakUnits8's
// as bits, sixteen units a word, by the unit's bits 4…8: word u / 16 % 32, bit u % 16.
constexpr std::array<uint16_t, 32> kCommonUnitBits = [] {
    std::array<uint16_t, 32> bits{};
    const auto set = [&](char16_t u) { bits[(u >> 4) % 32] |= static_cast<uint16_t>(1u << (u % 16)); };
    for (char16_t u = 0; u < 0x80; ++u) {
        const bool letter = (u | 0x20) >= 'a' && (u | 0x20) <= 'z';
        if (letter || (u >= '0' && u <= ';') || (u >= ' ' && u <= '#') || u == '\'' || u == ',' || u == '.' || u == '?')
            set(u);
    }
    for (const char16_t u : {u'\uFF01', u'\uFF0C', u'\uFF1F'}) set(u);
    return bits;
}();

// Which of 32 units are of PlatformAreCommonSimpleLineBreakUnits8's: the
// ASCII and full-width ones by their bit in kCommonUnitBits (one word look-up
// for all 32), the rest by range.
ZUN_SCAN_VECTORS inline __mmask32 commonSimpleUnits32(__m512i v) {
    const __m512i words = _mm512_permutexvar_epi16(_mm512_srli_epi16(v, 4), _mm512_loadu_si512(kCommonUnitBits.data()));
    const __m512i bits = _mm512_srlv_epi16(words, _mm512_and_si512(v, _mm512_set1_epi16(15)));
    const __mmask32 inTable = _mm512_cmplt_epu16_mask(v, _mm512_set1_epi16(0x80)) | within32(v, 0xFF00, 0xFF1F);
    return _mm512_mask_test_epi16_mask(inTable, bits, _mm512_set1_epi16(1)) | within32(v, 0x4E00, 0x9FFF) |
           within32(v, 0x3001, 0x3002) | is32(v, 0xFFFC);
}

// The exact answer, 32 units at a time; the last fewer than 32 in a masked
// load, which reads nothing past them.
ZUN_SCAN_VECTORS size_t commonSimpleUnitsWide(const char16_t* text, size_t count) {
    size_t k = 0;
    for (; k + 32 <= count; k += 32) {
        const __mmask32 common = commonSimpleUnits32(_mm512_loadu_si512(text + k));
        if (common != 0xFFFFFFFFu) return k + _tzcnt_u32(~common);
    }
    if (k == count) return k;
    const __mmask32 valid = (1u << (count - k)) - 1;  // fewer than 32
    const __mmask32 common = commonSimpleUnits32(_mm512_maskz_loadu_epi16(valid, text + k)) & valid;
    return common == valid ? count : k + _tzcnt_u32(~common);
}

// Each of 16 lanes plus the lanes below it.
ZUN_SCAN_VECTORS inline __m512i runningSum16(__m512i x) {
    const __m512i zero = _mm512_setzero_si512();
    x = _mm512_add_epi32(x, _mm512_maskz_alignr_epi32(0xFFFF, x, zero, 15));
    x = _mm512_add_epi32(x, _mm512_maskz_alignr_epi32(0xFFFF, x, zero, 14));
    x = _mm512_add_epi32(x, _mm512_maskz_alignr_epi32(0xFFFF, x, zero, 12));
    return _mm512_add_epi32(x, _mm512_maskz_alignr_epi32(0xFFFF, x, zero, 8));
}

// PlatformRunningAdvanceSums, 32 units at a time: each unit's advance by a
// table look-up in registers (the Latin-1 ones from eight registers of 32,
// by the unit's low six bits and then its bits 6 and 7), the others' set,
// then summed across the lanes of each 16 and carried on.
ZUN_SCAN_VECTORS void runningAdvanceSumsWide(const char16_t* text, size_t count, const int16_t* advances, int32_t start,
                                             int32_t* sums) {
    __m512i table[8];
    for (int t = 0; t < 8; ++t) table[t] = _mm512_loadu_si512(advances + 32 * t);
    const __m512i wide = _mm512_set1_epi16(advances[0x100]), bare = _mm512_set1_epi16(advances[0x101]);
    const __m512i last = _mm512_set1_epi32(15);
    __m512i carried = _mm512_set1_epi32(start);
    for (size_t k = 0; k < count; k += 32) {
        const size_t left = count - k;
        const __mmask32 valid = left >= 32 ? 0xFFFFFFFFu : (1u << left) - 1;
        const __m512i u = _mm512_maskz_loadu_epi16(valid, text + k);
        const __mmask32 bit6 = _mm512_test_epi16_mask(u, _mm512_set1_epi16(0x40));
        __m512i a = _mm512_mask_blend_epi16(bit6, _mm512_permutex2var_epi16(table[0], u, table[1]),
                                            _mm512_permutex2var_epi16(table[2], u, table[3]));
        // The upper half of Latin-1 only where a block holds some of it (ASCII
        // and CJK text holds none).
        const __mmask32 bit7 =
            _mm512_test_epi16_mask(u, _mm512_set1_epi16(0x80)) & _mm512_cmple_epu16_mask(u, _mm512_set1_epi16(0xFF));
        if (bit7) {
            const __m512i high = _mm512_mask_blend_epi16(bit6, _mm512_permutex2var_epi16(table[4], u, table[5]),
                                                         _mm512_permutex2var_epi16(table[6], u, table[7]));
            a = _mm512_mask_mov_epi16(a, bit7, high);
        }
        a = _mm512_mask_mov_epi16(a, _mm512_cmpgt_epu16_mask(u, _mm512_set1_epi16(0xFF)), wide);
        a = _mm512_mask_mov_epi16(a, _mm512_cmpeq_epi16_mask(u, _mm512_set1_epi16(static_cast<short>(0xFFFC))), bare);
        const __m512i first = _mm512_add_epi32(
            runningSum16(_mm512_maskz_cvtepu16_epi32(0xFFFF, _mm512_maskz_extracti64x4_epi64(0xFF, a, 0))), carried);
        carried = _mm512_maskz_permutexvar_epi32(0xFFFF, last, first);
        const __m512i second = _mm512_add_epi32(
            runningSum16(_mm512_maskz_cvtepu16_epi32(0xFFFF, _mm512_maskz_extracti64x4_epi64(0xFF, a, 1))), carried);
        carried = _mm512_maskz_permutexvar_epi32(0xFFFF, last, second);
        _mm512_mask_storeu_epi32(sums + k, static_cast<__mmask16>(valid), first);
        if (left > 16) _mm512_mask_storeu_epi32(sums + k + 16, static_cast<__mmask16>(valid >> 16), second);
    }
}

ZUN_SCAN_VECTORS size_t firstSumAboveWide(const int32_t* sums, size_t count, int32_t most) {
    const __m512i bound = _mm512_set1_epi32(most);
    for (size_t k = 0; k < count; k += 16) {
        const size_t left = count - k;
        const __mmask16 valid = left >= 16 ? 0xFFFF : static_cast<__mmask16>((1u << left) - 1);
        const __mmask16 above = _mm512_mask_cmpgt_epi32_mask(valid, _mm512_maskz_loadu_epi32(valid, sums + k), bound);
        if (above) return k + _tzcnt_u32(above);
    }
    return count;
}

const bool hasScanVectors = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("bmi");
}();
#else
const bool hasScanVectors = false;
#endif
std::atomic<bool> scanUsesWideVectors{hasScanVectors};

UBreakIterator* openIterator(UBreakIteratorType type) {
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* it = ubrk_open(type, "", nullptr, 0, &status);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU break iterator: ") + u_errorName(status));
    return it;
}

void bindText(UBreakIterator* it, std::u16string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(it, text.data(), static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU break iterator: ") + u_errorName(status));
}

bool isSimpleBreakText(std::u16string_view text) {
    for (const char16_t c : text) {
        if (!PlatformIsSimpleLineBreakUnit(c)) return false;
    }
    return true;
}

constexpr bool isIn(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}

constexpr PlatformGlyphClass asciiClass(char c) {
    using G = PlatformGlyphClass;
    if (c == ' ') return G::Space;
    if (c == '\t') return G::Tab;
    if (c < 0x20 || c == 0x7F) return G::Zero;
    if (isIn(c, "iljI!|.,:;'`")) return G::Narrow;
    if (c == '1') return G::DigitOne;
    if (c >= '0' && c <= '9') return G::Digit;
    if (isIn(c, "mwMW@%")) return G::WideLatin;
    if (c >= 'a' && c <= 'z') return G::Lower;
    if (c >= 'A' && c <= 'Z') return G::Upper;
    return G::Symbol;
}

bool isEmojiCluster(std::u16string_view cluster, char32_t first) {
    if (first >= 0x1F1E6 && first <= 0x1F1FF) return true;  // regional indicators: flags
    if (u_hasBinaryProperty(first, UCHAR_EMOJI_PRESENTATION)) return true;
    if (!u_hasBinaryProperty(first, UCHAR_EMOJI)) return false;
    // Text-style emoji (digits, ©, ☺…) become emoji with VS16, a keycap or a skin tone.
    for (size_t i = 0; i < cluster.size();) {
        size_t units;
        const char32_t c = PlatformCodePointAt(cluster, i, &units);
        if (c == 0xFE0F || c == 0x20E3 || (c >= 0x1F3FB && c <= 0x1F3FF)) return true;
        i += units;
    }
    return false;
}

}  // namespace

constexpr std::array<PlatformGlyphClass, 128> kPlatformAsciiGlyphClasses = [] {
    std::array<PlatformGlyphClass, 128> table{};
    for (int c = 0; c < 128; ++c) table[c] = asciiClass(static_cast<char>(c));
    return table;
}();

size_t PlatformCommonSimpleLineBreakUnitsAt(const char16_t* text, size_t count) {
#if defined(__x86_64__)
    if (scanUsesWideVectors.load(std::memory_order_relaxed)) return commonSimpleUnitsWide(text, count);
#endif
    return commonSimpleUnitsEightAtATime(text, count);
}

bool PlatformRunningAdvanceSums(const char16_t* text, size_t count, const int16_t* advances, int32_t start,
                                int32_t* sums) {
#if defined(__x86_64__)
    if (scanUsesWideVectors.load(std::memory_order_relaxed)) {
        runningAdvanceSumsWide(text, count, advances, start, sums);
        return true;
    }
#endif
    return false;
}

size_t PlatformFirstSumAbove(const int32_t* sums, size_t count, int64_t most) {
    if (most >= INT32_MAX) return count;
#if defined(__x86_64__)
    if (hasScanVectors) return firstSumAboveWide(sums, count, static_cast<int32_t>(most));
#endif
    size_t k = 0;
    while (k < count && sums[k] <= most) ++k;
    return k;
}

void PlatformSetTextUsesWideVectors(bool wide) {
    scanUsesWideVectors.store(wide && hasScanVectors, std::memory_order_relaxed);
}

bool PlatformTextHasWideVectors() {
    return hasScanVectors;
}

// One pair of ICU iterators per thread, reused for every text; a cursor made
// while another is alive on the same thread opens its own.
struct PlatformTextBreakCursor::Iterators {
    UBreakIterator* character = nullptr;
    UBreakIterator* line = nullptr;
    bool busy = false;
    ~Iterators() {
        if (character) ubrk_close(character);
        if (line) ubrk_close(line);
    }
};

PlatformTextBreakCursor::PlatformTextBreakCursor(std::u16string_view text) : text_(text) {
    thread_local Iterators shared;
    if (shared.busy) {
        iterators_ = new Iterators;
        ownsIterators_ = true;
    } else {
        iterators_ = &shared;
    }
    iterators_->busy = true;
}

PlatformTextBreakCursor::~PlatformTextBreakCursor() {
    iterators_->busy = false;
    if (ownsIterators_) delete iterators_;
}

size_t PlatformTextBreakCursor::clusterEndByRules(size_t pos) {
    const size_t n = text_.size();
    if (pos >= n) return n;
    if (!characterBound_) {
        if (!iterators_->character) iterators_->character = openIterator(UBRK_CHARACTER);
        bindText(iterators_->character, text_);
        characterBound_ = true;
    }
    const int32_t next = ubrk_following(iterators_->character, static_cast<int32_t>(pos));
    return next == UBRK_DONE ? n : static_cast<size_t>(next);
}

void PlatformTextBreakCursor::bindLine() {
    if (lineBound_) return;
    if (!iterators_->line) iterators_->line = openIterator(UBRK_LINE);
    bindText(iterators_->line, text_);
    lineBound_ = true;
}

size_t PlatformTextBreakCursor::lineBreakAtOrAfter(size_t pos) {
    bindLine();
    while (lineBreak_ < pos) {
        const int32_t next = lineMoved_ ? ubrk_following(iterators_->line, static_cast<int32_t>(lineBreak_))
                                        : ubrk_next(iterators_->line);
        lineMoved_ = false;
        lineBreak_ = next == UBRK_DONE ? text_.size() : static_cast<size_t>(next);
        if (next == UBRK_DONE) break;
    }
    return lineBreak_;
}

size_t PlatformTextBreakCursor::lineBreakAtOrBefore(size_t pos) {
    if (pos == 0) return 0;
    if (simpleLines_ == Simple::Unknown) simpleLines_ = isSimpleBreakText(text_) ? Simple::Yes : Simple::No;
    if (simpleLines_ == Simple::Yes) {
        return PlatformSimpleLineBreakAtOrBefore(text_, pos);
    }
    bindLine();
    // From just past the code point at pos: ICU moves an offset inside a
    // code point to its start, and a boundary is always at one.
    size_t units;
    PlatformCodePointAt(text_, pos, &units);
    const int32_t before = ubrk_preceding(iterators_->line, static_cast<int32_t>(pos + units));
    lineMoved_ = true;  // the forward walk's place is no longer the iterator's
    return before == UBRK_DONE ? 0 : static_cast<size_t>(before);
}

std::vector<std::size_t> PlatformLineBreaksOfUTF8(std::string_view text) {
    std::u16string units;
    std::vector<std::size_t> starts;  // where the character of each unit starts, then the end
    units.reserve(text.size());
    starts.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        const char32_t c = PlatformUTF8::decodeNext(text, i);
        if (c >= 0x10000) {
            units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            starts.push_back(at);
        } else {
            units.push_back(static_cast<char16_t>(c));
        }
        starts.push_back(at);
    }
    starts.push_back(text.size());
    std::vector<std::size_t> breaks;
    if (units.empty()) return breaks;
    PlatformTextBreakCursor cursor(units);
    for (std::size_t pos = 1;;) {
        const std::size_t at = std::min(cursor.lineBreakAtOrAfter(pos), units.size());
        breaks.push_back(starts[at]);
        if (at == units.size()) return breaks;
        pos = at + 1;
    }
}

PlatformGlyphClass PlatformGlyphClassOfComplexCluster(std::u16string_view cluster) {
    using G = PlatformGlyphClass;
    if (cluster.empty()) return G::Zero;
    const char16_t u = cluster[0];
    if (u < 0x80 && cluster.size() == 1) return kPlatformAsciiGlyphClasses[u];
    if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7A3)) return G::FullWidth;
    size_t units;
    const char32_t c = PlatformCodePointAt(cluster, 0, &units);
    if (c < 0x80) {
        // An ASCII character joined by more: a keycap emoji, or a letter with marks.
        return isEmojiCluster(cluster, c) ? G::Emoji : kPlatformAsciiGlyphClasses[c];
    }
    if (c >= 0xD800 && c <= 0xDFFF) return G::Other;  // unpaired surrogate: shown as a replacement
    if (isEmojiCluster(cluster, c)) return G::Emoji;
    switch (u_charType(c)) {
        case U_NON_SPACING_MARK:
        case U_ENCLOSING_MARK:
        case U_FORMAT_CHAR:
        case U_CONTROL_CHAR:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
            return G::Zero;
        default:
            break;
    }
    const auto width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
    if (width == U_EA_WIDE || width == U_EA_FULLWIDTH) return G::FullWidth;
    if (u_charType(c) == U_SPACE_SEPARATOR) return G::Space;
    return G::Other;
}
