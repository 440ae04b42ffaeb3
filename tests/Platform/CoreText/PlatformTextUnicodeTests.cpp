/*
 * Checks the text cursor's cluster and line-break answers, and the lookup functions that classify
 * single UTF-16 units. Expected line breaks come from a forward walk over a text; a second cursor
 * is then asked for the same opportunities backwards, so the two directions check each other. The
 * unit tests instead run through all 65,536 unit values and compare each fast answer with a slower
 * or simpler rule. Positions are offsets in UTF-16 units, so a character above U+FFFF takes two.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Platform/CoreText/PlatformTextUnicode.h"

namespace {

// Each end found is the start of the next lookup, so the loop finishes only if clusterEnd answers
// a position beyond the one it is given.
std::vector<size_t> clusterEnds(PlatformTextBreakCursor& cursor, size_t length) {
    std::vector<size_t> ends;
    for (size_t pos = 0; pos < length;) ends.push_back(pos = cursor.clusterEnd(pos));
    return ends;
}

TEST(PlatformTextBreakCursorTest, CursorsAliveTogetherDoNotDisturbEachOther) {
    // In units: a is 0, the three emoji with their two joiners are 1 to 8, and b is 9. The family
    // is therefore one cluster ending at 9, in a text of length 10.
    const std::u16string family = u"a\U0001F468\u200D\U0001F469\u200D\U0001F467b";  // a, family, b
    const std::u16string marks = u"e\u0301e\u0301 x";
    PlatformTextBreakCursor first(family);
    EXPECT_EQ(first.clusterEnd(0), 1u);
    {
        PlatformTextBreakCursor second(marks);  // the thread's iterators are taken: opens its own
        EXPECT_EQ(first.clusterEnd(1), 9u);
        EXPECT_EQ(clusterEnds(second, marks.size()), (std::vector<size_t>{2, 4, 5, 6}));
        EXPECT_EQ(second.lineBreakAtOrAfter(1), 5u);
        EXPECT_EQ(first.lineBreakAtOrAfter(1), 1u);
    }
    // The second cursor is gone by now; the first must still answer for its own text.
    EXPECT_EQ(first.clusterEnd(9), 10u);
    EXPECT_EQ(first.lineBreakAtOrAfter(2), 9u);
    EXPECT_EQ(first.lineBreakAtOrAfter(10), 10u);
}

// The opportunities ICU's line rules give, walking forward.
std::vector<size_t> forwardLineBreaks(const std::u16string& text) {
    // Starting with 0 gives every position an opportunity at or before it, which the lookups by
    // upper_bound minus one depend on. It also lets out.back() be read on the first pass.
    std::vector<size_t> out{0};
    PlatformTextBreakCursor cursor(text);
    for (size_t pos = 1; pos <= text.size(); ++pos) {
        const size_t next = cursor.lineBreakAtOrAfter(pos);
        // Neighbouring positions share the same next opportunity, so repeats are dropped. For
        // "good dog" positions 1 to 5 all give 5, and the result is 0, 5, 8.
        if (next != out.back()) out.push_back(next);
    }
    return out;
}

void expectBackwardLookUpsMatch(const std::u16string& text) {
    const std::vector<size_t> forward = forwardLineBreaks(text);
    // A fresh cursor, so that no forward lookup has gone before the backward ones.
    PlatformTextBreakCursor cursor(text);
    // Testing before decrementing visits size - 1 down to 0 without wrapping the unsigned counter;
    // an empty text makes no pass.
    for (size_t pos = text.size(); pos-- > 0;) {
        // The last opportunity not after pos. With 0, 5, 8 and pos 6, upper_bound finds 8 and the
        // step back gives 5; pos 5 gives 5 itself.
        const size_t expected = *(std::upper_bound(forward.begin(), forward.end(), pos) - 1);
        ASSERT_EQ(cursor.lineBreakAtOrBefore(pos), expected) << "at " << pos << " of \"" << utf8FromUTF16(text) << "\"";
    }
}

TEST(PlatformTextBreakCursorTest, LineBreaksLookedUpBackwardsAreTheForwardOnes) {
    const std::u16string texts[] = {
        u"good dog runs far away, well-known",
        u"这一局打得真不错，下次再一起开黑吧！Good game.",
        u"ภาษาไทยไม่มีช่องว่างระหว่างคำ",
        u"\U0001F468\u200D\U0001F469\u200D\U0001F467 e\u0301 \U0001F44D\U0001F3FD x\u00A0y",
    };
    for (const auto& text : texts) {
        const std::vector<size_t> forward = forwardLineBreaks(text);
        // Backwards, in any order, and with the forward walk going on between.
        PlatformTextBreakCursor cursor(text);
        // Advances by three while pos falls by one, so forward and backward lookups alternate at
        // unrelated places until the forward walk passes the end.
        size_t walked = 1;
        for (size_t pos = text.size(); pos-- > 0;) {
            const size_t expected = *(std::upper_bound(forward.begin(), forward.end(), pos) - 1);
            EXPECT_EQ(cursor.lineBreakAtOrBefore(pos), expected) << pos;
            if (walked <= text.size()) {
                EXPECT_EQ(cursor.lineBreakAtOrAfter(walked), *std::lower_bound(forward.begin(), forward.end(), walked))
                    << walked;
                walked += 3;
            }
        }
    }
}

// Text of letters, digits, spaces, ASCII and CJK punctuation, straight
// quotes, ideographs and
// U+FFFC is broken without ICU: every string of up to three of them, of up to
// four of a smaller set, and longer random ones give ICU's opportunities.
TEST(PlatformTextBreakCursorTest, SimpleTextBreaksAsTheLineRulesSay) {
    const std::u16string all =
        u"aZ09 ,.:;!?#'\"\u3400\u4DBF\u4E00\u9FFF\u4E2D\u3001\u3002\u300D\u300F\u3011\uFF09"
        u"\uFF0C\uFF0E\uFF01\uFF1F\uFFFC";
    const std::u16string few = u"a1 ,.!'\u4E2D\u3002\uFF01\uFFFC";
    const auto every = [](const std::u16string& alphabet, size_t length) {
        // One alphabet index per place, counted up like an odometer whose first place turns
        // fastest.
        std::vector<size_t> digits(length, 0);
        while (true) {
            std::u16string text;
            for (const size_t d : digits) text += alphabet[d];
            expectBackwardLookUpsMatch(text);
            // A failed ASSERT leaves only the helper it stands in, so the caller has to stop by
            // itself.
            if (testing::Test::HasFatalFailure()) return;
            // Places at their last index return to 0 and carry: with 11 units, 10,3,0,0 becomes
            // 0,4,0,0. A carry out of the last place means all strings were made.
            size_t k = 0;
            while (k < length && ++digits[k] == alphabet.size()) digits[k++] = 0;
            if (k == length) return;
        }
    };
    // The 30 units give 900 strings of two and 27,000 of three; the smaller set's 11 give 14,641
    // of four.
    for (size_t length = 2; length <= 3; ++length) every(all, length);
    every(few, 4);
    uint32_t seed = 12345;
    const auto random = [&seed](size_t bound) {
        // The fixed seed repeats the same texts on each run. Unsigned overflow wraps by
        // definition, and the shift drops the low bits, which vary least in such a generator.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<size_t>((seed >> 8) % bound);
    };
    for (int i = 0; i < 3000 && !HasFatalFailure(); ++i) {
        std::u16string text;
        for (size_t n = 5 + random(20); n > 0; --n) text += all[random(all.size())];
        expectBackwardLookUpsMatch(text);
    }
}

TEST(PlatformTextUnicodeTest, UnitTablesAnswerAsTheirRules) {
    // The counter is wider than a unit: a char16_t would wrap to 0 after 0xFFFF and never end the
    // loop.
    for (char32_t c = 0; c < 0x10000; ++c) {
        const auto unit = static_cast<char16_t>(c);
        ASSERT_EQ(PlatformIsStandaloneUnit(unit), PlatformIsStandaloneUnitByRanges(unit)) << static_cast<uint32_t>(c);
        ASSERT_EQ(PlatformIsSimpleLineBreakUnit(unit),
                  PlatformSimpleLineBreakClassOf(unit) != PlatformSimpleLineBreakClass::Other)
            << static_cast<uint32_t>(c);
    }
}

TEST(PlatformTextUnicodeTest, EightUnitsAtOnceAreCommonSimpleOnesOnlyWhenEachIs) {
    // Every unit in each of the eight places among common neighbours: only
    // ideographs, the ASCII units of the simple classes and U+FFFC pass (all
    // of them simple line-break units that stand alone, none a hard break).
    for (char32_t c = 0; c < 0x10000; ++c) {
        const auto unit = static_cast<char16_t>(c);
        const bool expected =
            (unit >= 0x4E00 && unit <= 0x9FFF) ||
            std::u16string_view(u"、。！，？\uFFFC").find(unit) != std::u16string_view::npos ||
            (unit < 0x80 && PlatformSimpleLineBreakClassOf(unit) != PlatformSimpleLineBreakClass::Other);
        for (size_t place = 0; place < 8; ++place) {
            // Eight units and the terminator, rebuilt for each place so that only one unit differs
            // from the common neighbours.
            char16_t units[9] = u"ab 12\u4E2D,.";
            units[place] = unit;
            ASSERT_EQ(PlatformAreCommonSimpleLineBreakUnits8(units), expected)
                << static_cast<uint32_t>(c) << " in place " << place;
            if (expected) {
                ASSERT_TRUE(PlatformIsSimpleLineBreakUnit(unit) && PlatformIsStandaloneUnit(unit))
                    << static_cast<uint32_t>(c);
            }
        }
    }
}

TEST(PlatformTextUnicodeTest, CommonUnitsAreCountedAsEachIsBothWays) {
    // Every unit at places inside and at the edges of the 32-unit blocks and
    // the eight-unit ones, among common neighbours, in texts that end
    // before, at and after it: exact with the widest vectors, in whole eights
    // without them.
    const bool wide = PlatformTextHasWideVectors();
    std::u16string common;
    for (int k = 0; k < 80; ++k) common += u"ab 12\u4E2D,.\uFFFC、。！，？Zz;:?!09'#\""[k % 24];
    for (char32_t c = 0; c < 0x10000; ++c) {
        const auto unit = static_cast<char16_t>(c);
        const bool isCommon = PlatformAreCommonSimpleLineBreakUnits8(std::u16string(8, unit).data());
        // The largest place plus 9 is 79, still inside the 80-unit text.
        for (const size_t place : {0, 1, 7, 8, 31, 32, 33, 40, 63, 64, 70}) {
            std::u16string text = common;
            text[place] = unit;
            // When the unit is common nothing stops the count but the text's end.
            const size_t firstOther = isCommon ? text.size() : place;
            for (const size_t count : {place, place + 1, place + 9, text.size()}) {
                const size_t exact = std::min(firstOther, count);
                for (const bool useWide : {false, true}) {
                    PlatformSetTextUsesWideVectors(useWide);
                    // With another unit at place 33 and a count of 42, the exact answer is 33 and
                    // the one in eights 32; at place 7 they are 7 and 0.
                    const size_t expected = useWide && wide ? exact : exact / 8 * 8;
                    ASSERT_EQ(PlatformCommonSimpleLineBreakUnitsAt(text.data(), count), expected)
                        << static_cast<uint32_t>(c) << " in place " << place << " of " << count << ", wide " << useWide;
                }
            }
        }
    }
    PlatformSetTextUsesWideVectors(true);
}

TEST(PlatformTextUnicodeTest, StandaloneCharactersTakeTheirClusterClass) {
    for (char32_t c = 0; c < 0x10000; ++c) {
        const auto unit = static_cast<char16_t>(c);
        // U+FFFC stands alone as well, as the eight-unit test asserts, so it has to be left out by
        // name.
        if (!PlatformIsStandaloneUnit(unit) || unit == 0xFFFC) continue;
        const std::u16string_view cluster(&unit, 1);
        ASSERT_EQ(PlatformGlyphClassOfStandaloneUnit(unit), PlatformGlyphClassOfComplexCluster(cluster))
            << static_cast<uint32_t>(c);
        ASSERT_EQ(PlatformIsHangingSpace(c), unit == u' ') << static_cast<uint32_t>(c);
    }
}

TEST(PlatformTextBreakCursorTest, CarriageReturnLineFeedIsOneCluster) {
    // The pair spans 1 to 3; taking each unit as its own cluster would add an end at 2.
    const std::u16string text = u"a\r\nb";
    PlatformTextBreakCursor cursor(text);
    EXPECT_EQ(clusterEnds(cursor, text.size()), (std::vector<size_t>{1, 3, 4}));
}

}  // namespace
