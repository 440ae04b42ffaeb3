#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "FoundationPrinters.h"
#include "Platform/Foundation/NSCharacterSet.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformUTF8.h"

namespace {

struct Counted {
    const char* name;
    std::string text;
    NSUInteger composed;
    NSUInteger utf16;
};

const Counted kCounts[] = {
    {"empty", "", 0, 0},
    {"ASCII", "abc", 3, 3},
    {"CJK", "中文字", 3, 3},
    {"emoji needing a surrogate pair", "\xF0\x9F\x98\x80", 1, 2},
    {"thumbs up with a skin-tone modifier", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 1, 4},
    {"family joined by ZWJ",
     "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\xE2\x80\x8D\xF0\x9F\x91\xA6", 1, 11},
    {"technologist with skin tone and ZWJ", "\xF0\x9F\x91\xA9\xF0\x9F\x8F\xBD\xE2\x80\x8D\xF0\x9F\x92\xBB", 1, 7},
    {"flag of two regional indicators", "\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3", 1, 4},
    {"two flags", "\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5", 2, 8},
    {"keycap", "1\xEF\xB8\x8F\xE2\x83\xA3", 1, 3},
    {"letter with combining marks", "e\xCC\x81\xCC\xA3", 1, 3},
    {"Hangul jamo", "\xE1\x84\x80\xE1\x85\xA1", 1, 2},
    {"CR LF", "\r\n", 1, 2},
    {"mixed",
     "a\xF0\x9F\x98\x80"
     "b中\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD ",
     6, 10},
    {"ill-formed byte reads as one character",
     "a\xFF"
     "b",
     3, 3},
};

}  // namespace

TEST(NSStringUnicodeTest, CountsComposedCharactersAndUTF16Units) {
    for (const auto& c : kCounts) {
        EXPECT_EQ(composedCharacterCount(c.text), c.composed) << c.name;
        EXPECT_EQ(utf16Length(c.text), c.utf16) << c.name;
        EXPECT_EQ(utf16FromUTF8(c.text).size(), c.utf16) << c.name;
    }
}

TEST(NSStringUnicodeTest, EnumeratesComposedCharacterSequencesWithTheirRanges) {
    const std::string text =
        "a\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"
        "e\xCC\x81中";
    std::vector<std::string> sequences;
    std::vector<NSRange> ranges;
    enumerateComposedCharacterSequences(text, [&](std::string_view sequence, NSRange range, bool&) {
        sequences.emplace_back(sequence);
        ranges.push_back(range);
    });
    EXPECT_EQ(sequences, (std::vector<std::string>{"a", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "e\xCC\x81", "中"}));
    EXPECT_EQ(ranges, (std::vector<NSRange>{{0, 1}, {1, 4}, {5, 2}, {7, 1}}));

    // The block may use the text helpers itself.
    std::vector<NSUInteger> counts;
    enumerateComposedCharacterSequences(text, [&](std::string_view sequence, NSRange, bool&) {
        counts.push_back(composedCharacterCount(std::string(sequence) + "xy"));
    });
    EXPECT_EQ(counts, (std::vector<NSUInteger>{3, 3, 3, 3}));

    int visited = 0;
    enumerateComposedCharacterSequences(text, [&](std::string_view, NSRange, bool& stop) {
        ++visited;
        stop = true;
    });
    EXPECT_EQ(visited, 1);
}

TEST(NSStringUnicodeTest, FindsTheComposedSequenceAroundAnIndex) {
    const std::string text =
        "a\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"
        "b";  // a, thumbs up + modifier (4 units), b
    const std::pair<NSUInteger, NSRange> cases[] = {
        {0, {0, 1}}, {1, {1, 4}}, {2, {1, 4}}, {4, {1, 4}}, {5, {5, 1}}, {6, {NSNotFound, 0}},
    };
    for (const auto& [index, expected] : cases)
        EXPECT_EQ(rangeOfComposedCharacterSequenceAtIndex(text, index), expected) << index;
}

TEST(NSStringUnicodeTest, ConvertsBetweenUTF16AndUTF8Offsets) {
    const std::string text = "a中\xF0\x9F\x98\x80z";  // bytes: 1 + 3 + 4 + 1; units: 1 + 1 + 2 + 1
    const std::pair<NSUInteger, std::optional<std::size_t>> toBytes[] = {
        {0, 0}, {1, 1}, {2, 4}, {3, std::nullopt}, {4, 8}, {5, 9}, {6, std::nullopt},
    };
    for (const auto& [units, bytes] : toBytes) EXPECT_EQ(utf8OffsetForUTF16Offset(text, units), bytes) << units;
    const std::pair<std::size_t, NSUInteger> toUnits[] = {{0, 0}, {1, 1}, {2, 1}, {4, 2},
                                                          {6, 2}, {8, 4}, {9, 5}, {50, 5}};
    for (const auto& [bytes, units] : toUnits) EXPECT_EQ(utf16OffsetForUTF8Offset(text, bytes), units) << bytes;

    EXPECT_EQ(substringWithRange(text, {1, 3}), "中\xF0\x9F\x98\x80");
    EXPECT_EQ(substringWithRange(text, {5, 0}), "");
    EXPECT_EQ(substringWithRange(text, {3, 1}), std::nullopt);  // half of a surrogate pair
    EXPECT_EQ(substringWithRange(text, {4, 2}), std::nullopt);  // past the end
    EXPECT_EQ(substringWithRange(text, {NSNotFound, 0}), std::nullopt);
    EXPECT_EQ(utf8RangeForUTF16Range(text, {2, 3}), (UTF8Range{4, 5}));
}

TEST(NSStringUnicodeTest, ConvertsToAndFromUTF16) {
    EXPECT_EQ(utf16FromUTF8("a中\xF0\x9F\x98\x80"), u"a中\U0001F600");
    EXPECT_EQ(utf8FromUTF16(u"a中\U0001F600"), "a中\xF0\x9F\x98\x80");
    EXPECT_EQ(utf8FromUTF16(std::u16string(1, u'\xD83D')), "\xEF\xBF\xBD");  // unpaired surrogate
    EXPECT_EQ(utf16FromUTF8("\xE4\xB8"), u"\xFFFD");                         // cut sequence: one replacement
    EXPECT_EQ(utf16FromUTF8("\xC0\xAF"), u"\xFFFD\xFFFD");                   // overlong: each byte
    EXPECT_TRUE(isValidUTF8("中文\xEF\xBF\xBD"));
    EXPECT_FALSE(isValidUTF8("\xED\xA0\x80"));      // encoded surrogate
    EXPECT_FALSE(isValidUTF8("\xF4\x90\x80\x80"));  // above U+10FFFF
}

// Code point by code point, as the shared decoder reads it.
// The conversion with or without its widest vectors while alive.
struct WideVectors {
    explicit WideVectors(bool wide) { setUTF8DecodingUsesWideVectors(wide); }
    ~WideVectors() { setUTF8DecodingUsesWideVectors(true); }
};

std::u16string decodedOneByOne(std::string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = PlatformUTF8::decodeNext(text, i);
        if (cp >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

// Unit by unit: a pair as its code point, an unpaired surrogate as U+FFFD.
std::string encodedOneByOne(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        const bool lead = cp >= 0xD800 && cp <= 0xDBFF;
        if (lead && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = PlatformUTF8::kReplacementCharacter;
        }
        PlatformUTF8::append(out, cp);
    }
    return out;
}

// The conversion takes ASCII runs and three-byte characters in bulk, and
// short texts through a buffer aside: the
// result is the decoder's (and the validity check agrees) for any bytes, where runs start and end anywhere
// and sequences are cut, overlong, surrogates or out of range.
TEST(NSStringUnicodeTest, ConversionToUTF16ReadsAsTheDecoderDoes) {
    const std::string pieces[] = {"a",
                                  "abcdefgh",
                                  "中",
                                  "\xE0\xA0\x80",
                                  "\xE0\x80\x80",
                                  "\xED\x9F\xBF",
                                  "\xED\xA0\x80",
                                  "\xEF\xBF\xBF",
                                  "\xE1\x80",
                                  "\xC3\xA9",
                                  "\xF0\x9F\x98\x80",
                                  "\xF4\x90\x80\x80",
                                  "\x80",
                                  "\xFF",
                                  "\xEE\x80\x80",
                                  " ",
                                  "\x7F"};
    uint32_t seed = 2024;
    const auto random = [&seed](std::size_t bound) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::size_t>((seed >> 8) % bound);
    };
    for (const bool wide : {true, false}) {
        WideVectors vectors(wide);
        for (int i = 0; i < 5000; ++i) {
            std::string text;
            // Every tenth past 1,024 bytes too (decoded in place, not aside).
            for (std::size_t n = random(i % 10 == 0 ? 400 : 80); n > 0; --n) text += pieces[random(std::size(pieces))];
            // Now and then cut mid-sequence.
            if (!text.empty() && random(4) == 0) text.resize(random(text.size()));
            ASSERT_EQ(utf16FromUTF8(text), decodedOneByOne(text))
                << ::testing::PrintToString(text) << ", wide " << wide;
            // Well-formed (ASCII runs are skipped eight bytes at a time) when
            // it reads back to the same bytes.
            ASSERT_EQ(isValidUTF8(text), encodedOneByOne(decodedOneByOne(text)) == text)
                << ::testing::PrintToString(text);
        }
    }
}

// The conversion to UTF-8 takes ASCII four units at a time: texts of every
// length whose runs start and end anywhere among two-, three- and four-byte
// characters, lone and reversed surrogates (at the ends too), come out as
// encoded unit by unit; a well-formed text comes back as it was.
TEST(NSStringUnicodeTest, ConversionToUTF8EncodesAsUnitByUnit) {
    EXPECT_EQ(utf8FromUTF16(u""), "");
    EXPECT_EQ(utf8FromUTF16(u"abc"), "abc");
    EXPECT_EQ(utf8FromUTF16(u"abcdefgh\x7F"), "abcdefgh\x7F");
    EXPECT_EQ(utf8FromUTF16(u"\x80\x7FF\x800\xFFFF"), "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF");
    EXPECT_EQ(utf8FromUTF16(u"\U00010000\U0010FFFF"), "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF");
    const std::u16string loneTrail(1, u'\xDC00');
    const std::u16string reversed = std::u16string(1, u'\xDE00') + std::u16string(1, u'\xD83D');
    EXPECT_EQ(utf8FromUTF16(u"abc" + loneTrail), "abc\xEF\xBF\xBD");
    EXPECT_EQ(utf8FromUTF16(reversed + u"abcd"),
              "\xEF\xBF\xBD\xEF\xBF\xBD"
              "abcd");

    const std::u16string pieces[] = {u"a",
                                     u"abcdefg",
                                     u" ",
                                     u"\x7F",
                                     u"\x80",
                                     u"é",
                                     u"\x7FF",
                                     u"中",
                                     u"\xFFFF",
                                     u"\xFFFD",
                                     u"\xE000",
                                     u"\U0001F600",
                                     u"\U0010FFFF",
                                     std::u16string(1, u'\xD83D'),
                                     std::u16string(1, u'\xDE00')};
    uint32_t seed = 2026;
    const auto random = [&seed](std::size_t bound) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::size_t>((seed >> 8) % bound);
    };
    for (int i = 0; i < 5000; ++i) {
        std::u16string text;
        for (std::size_t n = random(i % 10 == 0 ? 300 : 40); n > 0; --n) text += pieces[random(std::size(pieces))];
        const std::string expected = encodedOneByOne(text);
        ASSERT_EQ(utf8FromUTF16(text), expected) << ::testing::PrintToString(expected);
        const bool wellFormed = expected.find("\xEF\xBF\xBD") == std::string::npos;
        if (wellFormed) ASSERT_EQ(utf16FromUTF8(expected), text) << ::testing::PrintToString(expected);
    }
}

// ASCII and three-byte characters go 32 bytes at a time where the processor
// allows, the last block of a text however short: one wrong byte at every
// place of mixed texts whose characters straddle the 32-byte blocks in every
// way and whose last blocks are short (one byte and up) or whole, read as
// the decoder reads them, either way.
TEST(NSStringUnicodeTest, MixedASCIIAndCJKWithAWrongByteAnywhereReadAsTheDecoderDoes) {
    const char wrongBytes[] = {'a', '\x7F', '\xC3', '\xE0', '\xED', '\xF0', '\xFF', '\x80', '\xBF', '\xE4'};
    const std::string sentence = "这一局打得真不错，Good game, 下次再一起开黑吧！well played. ";
    for (const bool wide : {true, false}) {
        WideVectors vectors(wide);
        for (std::size_t shift = 0; shift < 3; ++shift) {
            for (const std::size_t length :
                 {34u, 35u, 36u, 62u, 63u, 64u, 65u, 66u, 67u, 95u, 96u, 97u, 98u, 99u, 100u, 130u}) {
                const std::string text = (std::string("xyz").substr(0, shift) + sentence + sentence).substr(0, length);
                ASSERT_EQ(utf16FromUTF8(text), decodedOneByOne(text)) << ::testing::PrintToString(text);
                for (std::size_t place = 0; place < text.size(); ++place) {
                    for (const char wrong : wrongBytes) {
                        std::string spoilt = text;
                        spoilt[place] = wrong;
                        ASSERT_EQ(utf16FromUTF8(spoilt), decodedOneByOne(spoilt))
                            << ::testing::PrintToString(spoilt) << ", wide " << wide;
                    }
                }
            }
        }
    }
}

// Runs of three-byte characters go four at a time and ASCII sixteen at a
// time: one wrong byte at any place of a run (each kind of lead and
// continuation that must not pass), runs of every length around the steps,
// and text before and after them, read as the decoder reads them.
TEST(NSStringUnicodeTest, ThreeByteRunsWithAWrongByteAnywhereReadAsTheDecoderDoes) {
    const char wrongBytes[] = {'a',    '\x7F', '\xC0', '\xC3', '\xE0', '\xED',
                               '\xF0', '\xFF', '\x80', '\xBF', '\xE1', '\xEF'};
    const std::string ascii17 = "seventeen letters";
    for (const bool wide : {true, false}) {
        WideVectors vectors(wide);
        for (const std::string before : {std::string(), std::string("x"), std::string("\xC3\xA9"), ascii17}) {
            for (std::size_t characters = 1; characters <= 14; ++characters) {
                std::string run;
                // Second bytes from both halves, so E0 and ED leads go wrong.
                const char* const wide[] = {"\xE4\xB8\xAD", "\xEF\xBC\x8C", "\xE4\x80\x80"};
                for (std::size_t c = 0; c < characters; ++c) run += wide[c % 3];
                for (const std::string after :
                     {std::string(), std::string("b"), std::string("\xF0\x9F\x98\x80"), ascii17}) {
                    const std::string text = before + run + after;
                    ASSERT_EQ(utf16FromUTF8(text), decodedOneByOne(text)) << ::testing::PrintToString(text);
                    for (std::size_t place = 0; place < run.size(); ++place) {
                        for (const char wrong : wrongBytes) {
                            std::string spoilt = run;
                            spoilt[place] = wrong;
                            const std::string text = before + spoilt + after;
                            ASSERT_EQ(utf16FromUTF8(text), decodedOneByOne(text)) << ::testing::PrintToString(text);
                        }
                    }
                }
            }
        }
    }
}

TEST(NSStringUnicodeTest, TrimsUnicodeWhiteSpaceAndLineEndsFromBothEnds) {
    const std::pair<std::string, std::string> cases[] = {
        {"  \n\t中 文\r\n ", "中 文"},
        {"\xE3\x80\x80\xC2\xA0x\xE2\x80\xA8", "x"},  // ideographic space, no-break space, line separator
        {"\xC2\x85\x0B\x0Cx y\xE2\x80\x89", "x y"},  // NEL, VT, FF, thin space
        {"   ", ""},
        {"\n", ""},
        {"", ""},
        {"\xE2\x80\x8Bx", "\xE2\x80\x8Bx"},  // zero-width space is not white space
        {" \xFF ", "\xFF"},                  // an ill-formed byte is kept
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(stringByTrimmingWhitespaceAndNewlines(text), expected) << text;
    EXPECT_EQ(stringByTrimmingCharactersInSet("xxaxbxx", NSCharacterSet::characterSetWithCharactersInString("x")),
              "axb");
    EXPECT_EQ(stringByTrimmingCharactersInSet("\n a \n", NSCharacterSet::whitespaceCharacterSet()), "\n a \n");
}

TEST(NSStringUnicodeTest, CharacterSetsHoldWhatTheirNamesSay) {
    const auto whitespace = NSCharacterSet::whitespaceCharacterSet();
    const auto newline = NSCharacterSet::newlineCharacterSet();
    const auto both = NSCharacterSet::whitespaceAndNewlineCharacterSet();
    for (const char32_t c : {U' ', U'\t', U'\u00A0', U'\u3000'}) {
        EXPECT_TRUE(whitespace.characterIsMember(c)) << static_cast<unsigned>(c);
        EXPECT_TRUE(both.characterIsMember(c));
    }
    for (const char32_t c : {U'\n', U'\r', U'\u0085', U'\u2028', U'\u2029'}) {
        EXPECT_TRUE(newline.characterIsMember(c)) << static_cast<unsigned>(c);
        EXPECT_FALSE(whitespace.characterIsMember(c));
        EXPECT_TRUE(both.characterIsMember(c));
    }
    EXPECT_FALSE(both.characterIsMember(U'x'));
    const auto control = NSCharacterSet::controlCharacterSet();
    for (const char32_t c :
         {U'\0', U'\n', U'\u007F', U'\u0085', U'\u00AD', U'\u200B', U'\u200D', U'\u202E', U'\uFEFF'}) {
        EXPECT_TRUE(control.characterIsMember(c)) << static_cast<unsigned>(c);
    }
    for (const char32_t c : {U' ', U'a', U'\u00A0', U'\u4E2D', U'\u2028'}) {
        EXPECT_FALSE(control.characterIsMember(c)) << static_cast<unsigned>(c);
    }
    const auto custom = NSCharacterSet::characterSetWithCharactersInString("ab中");
    EXPECT_TRUE(custom.characterIsMember(U'中'));
    EXPECT_FALSE(custom.invertedSet().characterIsMember(U'a'));
    EXPECT_TRUE(custom.invertedSet().characterIsMember(U'c'));
    EXPECT_TRUE(custom.setByAddingCharactersInString("c").characterIsMember(U'c'));
    EXPECT_FALSE(custom.setByRemovingCharactersInString("a").characterIsMember(U'a'));
    EXPECT_TRUE(custom.characterIsMember(U'a'));  // the original is unchanged
}

TEST(NSStringUnicodeTest, MapsCaseIndependentlyOfTheDeviceLanguage) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Straße", "straße", "STRASSE"},
        {"ÀÉÎ abc", "àéî abc", "ÀÉÎ ABC"},
        {"Iı", "iı", "II"},
        {"中文123", "中文123", "中文123"},
        {"ΣΑΣ", "σας", "ΣΑΣ"},
    };
    for (const auto& [text, lower, upper] : cases) {
        EXPECT_EQ(lowercaseString(text), lower) << text;
        EXPECT_EQ(uppercaseString(text), upper) << text;
    }
}
