#pragma once
// Grapheme clusters, line-break opportunities and width classes for the text
// classes. UTF-8/UTF-16 conversion is Foundation's (NSStringUnicode.h).

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/CoreText/PlatformGlyphClass.h"
#include "Platform/Foundation/NSStringUnicode.h"

// The code point at index (an unpaired surrogate stands for itself) and the
// number of units it takes.
inline char32_t PlatformCodePointAt(std::u16string_view text, size_t index, size_t* units) {
    const char16_t c = text[index];
    if (c >= 0xD800 && c <= 0xDBFF && index + 1 < text.size()) {
        const char16_t d = text[index + 1];
        if (d >= 0xDC00 && d <= 0xDFFF) {
            *units = 2;
            return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (d - 0xDC00);
        }
    }
    *units = 1;
    return c;
}

// Characters that never join a neighbour into one grapheme cluster: between
// two of them there is always a cluster boundary. Lets plain Latin and CJK
// text skip the rule engine.
inline constexpr bool PlatformIsStandaloneUnitByRanges(char16_t c) {
    if (c < 0x3001) return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF && c != 0xAD);
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c <= 0x3029) ||
           (c >= 0x3041 && c <= 0x3096) || (c >= 0x30A1 && c <= 0x30FA) || (c >= 0xFF01 && c <= 0xFF5E) || c == 0xFFFC;
}

// One bit per UTF-16 unit, for tests made on every character of a text.
using PlatformUnitBits = std::array<uint64_t, 0x10000 / 64>;
template <typename Test>
constexpr PlatformUnitBits PlatformUnitBitsOf(Test test) {
    PlatformUnitBits bits{};
    for (uint32_t c = 0; c < 0x10000; ++c) {
        if (test(static_cast<char16_t>(c))) bits[c / 64] |= uint64_t{1} << (c % 64);
    }
    return bits;
}
inline constexpr bool PlatformUnitBitIsSet(const PlatformUnitBits& bits, char16_t c) {
    return (bits[c / 64] >> (c % 64)) & 1;
}

// Made once, in PlatformTextUnicode.cpp: a table of all units evaluated in
// every unit that includes this header costs each one its compile time (and
// exceeds clang's constant-evaluation budget).
extern const PlatformUnitBits kPlatformStandaloneUnits;
inline bool PlatformIsStandaloneUnit(char16_t c) {
    return PlatformUnitBitIsSet(kPlatformStandaloneUnits, c);
}

// The line-breaking classes (UAX #14) of the characters most text here is
// made of: ASCII letters, digits, space, punctuation and straight quotes
// ("don't", "#1"), CJK ideographs and their commas, stops and closing
// brackets, U+FFFC. Between them the line rules reduce to pairs, so a text of
// these alone needs no rule engine (PlatformTextBreakCursor); any other
// character sends the text to ICU.
enum class PlatformSimpleLineBreakClass : uint8_t { Other, AL, NU, SP, ID, CL, EX, IS, QU, CB };

inline constexpr std::array<PlatformSimpleLineBreakClass, 128> kPlatformSimpleLineBreakAscii = [] {
    using B = PlatformSimpleLineBreakClass;
    std::array<B, 128> table{};
    for (int c = 'a'; c <= 'z'; ++c) table[c] = table[c - 'a' + 'A'] = B::AL;
    table['#'] = B::AL;
    for (int c = '0'; c <= '9'; ++c) table[c] = B::NU;
    table['"'] = table['\''] = B::QU;
    table[' '] = B::SP;
    table[','] = table['.'] = table[':'] = table[';'] = B::IS;
    table['!'] = table['?'] = B::EX;
    return table;
}();

inline constexpr PlatformSimpleLineBreakClass PlatformSimpleLineBreakClassOf(char16_t c) {
    using B = PlatformSimpleLineBreakClass;
    if (c < 0x80) return kPlatformSimpleLineBreakAscii[c];
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF)) return B::ID;
    switch (c) {
        case 0x3001:  // 、
        case 0x3002:  // 。
        case 0x300D:  // 」
        case 0x300F:  // 』
        case 0x3011:  // 】
        case 0xFF09:  // ）
        case 0xFF0C:  // ，
        case 0xFF0E:  // ．
            return B::CL;
        case 0xFF01:  // ！
        case 0xFF1F:  // ？
            return B::EX;
        case 0xFFFC:
            return B::CB;
        default:
            return B::Other;
    }
}

// Whether a line may break between a character of class x and one of class
// y in text of simple classes: the rules in the order UAX #14 applies them,
// as ICU's root line rules have them, but for a space before a comma or stop,
// where the character after decides (PlatformSimpleLineBreakAtOrBefore). The
// straight quotes are neither opening nor closing ones: they hold to both
// neighbours.
inline constexpr bool PlatformSimpleLineBreakBetween(PlatformSimpleLineBreakClass x, PlatformSimpleLineBreakClass y) {
    using B = PlatformSimpleLineBreakClass;
    // LB7: never before a space.
    if (y == B::SP) return false;
    // LB15c: after a space, before a comma or stop only when a number follows.
    if (x == B::SP && y == B::IS) return false;
    // LB13: never before closing punctuation, "!" or "?", a comma or a stop.
    if (y == B::CL || y == B::EX || y == B::IS) return false;
    // LB18: after spaces.
    if (x == B::SP) return true;
    // LB19: never before or after a quotation mark.
    if (x == B::QU || y == B::QU) return false;
    // LB20: around U+FFFC.
    if (x == B::CB || y == B::CB) return true;
    // LB23, LB25, LB28, LB29: not inside words and numbers, nor after a
    // comma or stop before them.
    if ((x == B::AL || x == B::NU || x == B::IS) && (y == B::AL || y == B::NU)) return false;
    return true;  // LB31
}

// PlatformSimpleLineBreakBetween as a table: bit y of row x.
inline constexpr std::array<uint16_t, 10> kPlatformSimpleLineBreaksBetween = [] {
    std::array<uint16_t, 10> rows{};
    for (size_t x = 0; x < rows.size(); ++x) {
        for (size_t y = 0; y < rows.size(); ++y) {
            if (PlatformSimpleLineBreakBetween(static_cast<PlatformSimpleLineBreakClass>(x),
                                               static_cast<PlatformSimpleLineBreakClass>(y)))
                rows[x] |= static_cast<uint16_t>(1u << y);
        }
    }
    return rows;
}();
static_assert(static_cast<size_t>(PlatformSimpleLineBreakClass::CB) + 1 == kPlatformSimpleLineBreaksBetween.size());

// The last line-break opportunity at or before pos (pos < the text's
// length; the text's start counts as one) in text whose units are all
// PlatformIsSimpleLineBreakUnit: what a PlatformTextBreakCursor of the text
// answers, for a caller that knows the text is simple (inline: a line
// breaker asks once a line). Each character's class is looked up once, the
// one before a place being the one after the place before it.
inline size_t PlatformSimpleLineBreakAtOrBefore(std::u16string_view text, size_t pos) {
    using B = PlatformSimpleLineBreakClass;
    B after = PlatformSimpleLineBreakClassOf(text[pos]);
    for (; pos > 0; --pos) {
        const B before = PlatformSimpleLineBreakClassOf(text[pos - 1]);
        if ((kPlatformSimpleLineBreaksBetween[static_cast<size_t>(before)] >> static_cast<unsigned>(after)) & 1)
            return pos;
        // LB15c: after a space, before a comma or stop that a number follows.
        if (before == B::SP && after == B::IS && pos + 1 < text.size() &&
            PlatformSimpleLineBreakClassOf(text[pos + 1]) == B::NU)
            return pos;
        after = before;
    }
    return 0;
}

extern const PlatformUnitBits kPlatformSimpleLineBreakUnits;  // made in PlatformTextUnicode.cpp
inline bool PlatformIsSimpleLineBreakUnit(char16_t c) {
    return PlatformUnitBitIsSet(kPlatformSimpleLineBreakUnits, c);
}

// Whether the eight units at text are all of the commonest simple line-break
// units: CJK unified ideographs, ASCII letters, digits, space and
// ! " # ' , . : ; ?, "、。！，？", and U+FFFC (inline images). False says nothing:
// the units may still be simple ones. Eight at a time in vector registers,
// for scans over every character of a text.
inline bool PlatformAreCommonSimpleLineBreakUnits8(const char16_t* text) {
    using Units = uint16_t __attribute__((vector_size(16)));
    Units v;
    std::memcpy(&v, text, sizeof v);
    const Units letters = (v | 0x20) - 'a', digits = v - '0', spaces = v - ' ', ideographs = v - 0x4E00,
                stops = v - 0x3001;
    const auto common = (letters <= 'z' - 'a') | (digits <= ';' - '0') | (spaces <= '#' - ' ') | (v == '\'') |
                        (v == ',') | (v == '.') | (v == '?') | (ideographs <= 0x9FFF - 0x4E00) | (stops <= 1) |
                        (v == 0xFF01) | (v == 0xFF0C) | (v == 0xFF1F) | (v == 0xFFFC);
    uint64_t lanes[2];
    std::memcpy(lanes, &common, sizeof lanes);
    return (lanes[0] & lanes[1]) == ~uint64_t{0};
}

// How many of the count units at text, from the first, are of the commonest
// simple line-break units (as PlatformAreCommonSimpleLineBreakUnits8 says):
// every unit before the answer is one. With wide vectors (below) the answer
// is exact, 32 units at a time; else it goes eight at a time and stops at the
// first eight that are not all of them, or before the last fewer than eight.
// For scans over every character of a text.
size_t PlatformCommonSimpleLineBreakUnitsAt(const char16_t* text, size_t count);

// Running sums of the advances of the count units at text, for the line
// breaker of one-style paragraphs: sums[k] is start plus the advances of
// text[0…k], each unit's advances[c <= 0xFF ? c : 0x100 + (c == U+FFFC)]
// (0…32767; the sums must stay below 2^31). With wide vectors (below), 32
// units at a time; without, answers false and writes nothing (the caller
// sums its own way).
bool PlatformRunningAdvanceSums(const char16_t* text, size_t count, const int16_t* advances, int32_t start,
                                int32_t* sums);
// The first k < count with sums[k] > most (count when none is), for sums
// that never fall; sixteen at a time where the processor can.
size_t PlatformFirstSumAbove(const int32_t* sums, size_t count, int64_t most);

// Whether the text scans above use AVX-512 (F, BW) where the processor has
// it (the default, checked once at start). Tests compare both ways; set it
// while no text is scanned.
void PlatformSetTextUsesWideVectors(bool wide);
bool PlatformTextHasWideVectors();  // whether the processor has them

// Grapheme clusters (UAX #29) and line-break opportunities (UAX #14) of one
// text, found as the caller walks forward through it. Plain Latin and CJK
// skip the rule engine. The text must outlive the cursor.
class PlatformTextBreakCursor {
public:
    explicit PlatformTextBreakCursor(std::u16string_view text);
    ~PlatformTextBreakCursor();
    PlatformTextBreakCursor(const PlatformTextBreakCursor&) = delete;
    PlatformTextBreakCursor& operator=(const PlatformTextBreakCursor&) = delete;

    // End of the grapheme cluster that starts at pos (a cluster boundary).
    size_t clusterEnd(size_t pos) {
        if (pos < text_.size() && PlatformIsStandaloneUnit(text_[pos]) &&
            (pos + 1 == text_.size() || PlatformIsStandaloneUnit(text_[pos + 1])))
            return pos + 1;
        return clusterEndByRules(pos);
    }
    // The first line-break opportunity at or after pos, for pos > 0; the
    // text's end counts as one. Calls must not go backwards.
    size_t lineBreakAtOrAfter(size_t pos);
    // The last line-break opportunity at or before pos (pos < the text's
    // length; the text's start counts as one), in any order of calls. The
    // same opportunities as lineBreakAtOrAfter finds walking forward.
    size_t lineBreakAtOrBefore(size_t pos);
    // What the caller found out already, sparing the cursor a look at every
    // character: whether all are PlatformIsSimpleLineBreakUnit.
    void setAllSimpleLineBreakUnits(bool all) { simpleLines_ = all ? Simple::Yes : Simple::No; }

private:
    struct Iterators;
    std::u16string_view text_;
    Iterators* iterators_ = nullptr;
    bool ownsIterators_ = false;
    bool characterBound_ = false, lineBound_ = false, lineMoved_ = false;
    // Whether the text is of the classes whose line rules need no rule
    // engine (found on the first backward look-up).
    enum class Simple : uint8_t { Unknown, Yes, No } simpleLines_ = Simple::Unknown;
    size_t lineBreak_ = 0;
    void bindLine();
    size_t clusterEndByRules(size_t pos);
};

// The places where a line of UTF-8 text may break, by the rules lines of
// the text layout break at (UAX #14, PlatformTextBreakCursor: never before
// closing punctuation, a comma or a stop, nor inside a word): byte offsets,
// ascending, each at a character's start, the text's end the last (none for
// empty text). Bytes that are not UTF-8 read as U+FFFD, one per maximal
// ill-formed subsequence. For a line breaker of its own (web pages').
std::vector<std::size_t> PlatformLineBreaksOfUTF8(std::string_view text);

// Width class of one grapheme cluster.
extern const std::array<PlatformGlyphClass, 128> kPlatformAsciiGlyphClasses;
PlatformGlyphClass PlatformGlyphClassOfComplexCluster(std::u16string_view cluster);
inline PlatformGlyphClass PlatformGlyphClassOfCluster(std::u16string_view cluster) {
    if (cluster.size() == 1) {
        const char16_t c = cluster[0];
        if (c < 0x80) return kPlatformAsciiGlyphClasses[c];
        if (c >= 0x4E00 && c <= 0x9FFF) return PlatformGlyphClass::FullWidth;
    }
    return PlatformGlyphClassOfComplexCluster(cluster);
}
// The class of a character that stands alone (PlatformIsStandaloneUnit),
// U+FFFC aside: beyond ASCII the Latin-1 letters and signs (the no-break
// space a space), then wide or full-width ones (ideographs, kana, CJK
// punctuation, full-width forms); none an emoji.
inline PlatformGlyphClass PlatformGlyphClassOfStandaloneUnit(char16_t c) {
    if (c < 0x80) return kPlatformAsciiGlyphClasses[c];
    if (c <= 0xFF) return c == 0xA0 ? PlatformGlyphClass::Space : PlatformGlyphClass::Other;
    return PlatformGlyphClass::FullWidth;
}
// White space that may hang past the end of a line (not the no-break spaces).
inline bool PlatformIsHangingSpace(char32_t c) {
    if (c < 0x1680) return c == 0x20 || c == 0x09;
    return c == 0x1680 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A && c != 0x2007) || c == 0x205F;
}
// Characters that end a line: LF, CR, NEL, LINE SEPARATOR, PARAGRAPH SEPARATOR.
inline bool PlatformIsHardBreak(char32_t c) {
    if (c <= 0x0D) return c == 0x0A || c == 0x0D;
    return c == 0x85 || (c | 1) == 0x2029;  // U+2028, U+2029
}
