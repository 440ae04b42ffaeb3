/*
 * Pins down how attributed strings store text in UTF-16 units beside a list of attribute runs, and
 * how edits, copies, enumeration and bad input affect both. Small strings are edited and then read
 * back through picture, which turns the runs into one letter per unit, so a wrong border shows up
 * as a shifted letter. Run counts are checked apart from that, because a picture looks the same
 * whether or not equal neighbours have merged. The later tests compare random edits with a plain
 * model and check the calls that share attribute dictionaries between strings.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/NSTextAttachment.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"

namespace {

// "k" attribute values per UTF-16 unit, "-" where absent: a compact picture of the runs.
std::string picture(const NSAttributedString& s, std::string_view name = "k") {
    // Values are appended whole, so the picture lines up with the text only while the values are
    // one letter long. It asks for the attribute unit by unit, so it shows what readers get and
    // not how the runs are cut.
    std::string out;
    for (NSUInteger i = 0; i < s.length(); ++i) {
        const auto v = s.attribute(name, i);
        out += v.isNull() ? "-" : v.stringValue();
    }
    return out;
}

// "abc" with k = "x" on a, "y" on b, nothing on c.
std::shared_ptr<NSMutableAttributedString> xyz() {
    auto s = std::make_shared<NSMutableAttributedString>("abc");
    s->addAttribute("k", "x", {0, 1});
    s->addAttribute("k", "y", {1, 1});
    return s;
}

TEST(NSAttributedStringTest, LengthCountsUTF16Units) {
    // The family emoji is three pairs and two joiners, 3 * 2 + 2 = 8 units. The lone byte 0xFF
    // counts as 1 because it is stored as one replacement character.
    const std::pair<const char*, NSUInteger> cases[] = {
        {"", 0}, {"abc", 3}, {"中文", 2}, {"😀", 2}, {"a😀b", 4}, {"👨‍👩‍👧", 8}, {"e\u0301", 2}, {"\xff", 1},
    };
    for (const auto& [text, length] : cases) EXPECT_EQ(NSAttributedString(text).length(), length) << text;
}

TEST(NSAttributedStringTest, StringGivesUTF8BackAndRepairsBadInput) {
    EXPECT_EQ(NSAttributedString("a😀中").string(), "a😀中");
    // The literal is split because b is a hex digit: written in one piece, the escape would run on
    // and swallow it.
    EXPECT_EQ(NSAttributedString("a\xff"
                                 "b")
                  .string(),
              "a\uFFFDb");
    EXPECT_EQ(NSAttributedString("\xe4\xb8").string(), "\uFFFD");  // a cut sequence is one replacement
    // Unlike the cut sequence above, these three bytes give three units, one for each byte
    // refused.
    EXPECT_EQ(NSAttributedString("\xed\xa0\x80").length(), 3u);    // encoded surrogate refused
}

TEST(NSAttributedStringTest, EffectiveRangesCoverWholeRuns) {
    // The two calls leave three runs: 0 to 1 with the font, 2 to 6 with font and colour, 7 to 10
    // with the font again. The order of the calls does not line up with the order of the runs.
    auto s = std::make_shared<NSMutableAttributedString>("hello world");
    s->addAttribute(NSForegroundColorAttributeName, UIColor::redColor(), {2, 5});
    s->addAttribute(NSFontAttributeName, UIFont::systemFontOfSize(12), {0, 11});
    NSRange range;
    auto attributes = s->attributesAtIndex(3, &range);
    EXPECT_EQ(range, NSMakeRange(2, 5));
    EXPECT_EQ(attributes.size(), 2u);
    s->attributesAtIndex(9, &range);
    EXPECT_EQ(range, NSMakeRange(7, 4));
    // One attribute's range spans runs that differ in others.
    const auto font = s->attribute(NSFontAttributeName, 3, &range);
    EXPECT_EQ(range, NSMakeRange(0, 11));
    EXPECT_EQ(font.object<UIFont>()->pointSize(), 12);
    // An absent attribute has an effective range too: the stretch over which it stays absent, here
    // the two units before the colour begins.
    EXPECT_TRUE(s->attribute(NSForegroundColorAttributeName, 0, &range).isNull());
    EXPECT_EQ(range, NSMakeRange(0, 2));
}

TEST(NSAttributedStringTest, EqualValuesMergeRuns) {
    auto s = std::make_shared<NSMutableAttributedString>("abcdef");
    // Separate but equal font objects: one run, as the values compare equal.
    s->addAttribute(NSFontAttributeName, UIFont::systemFontOfSize(12), {0, 3});
    // The new range touches the first one at 3 without overlapping it, so the merge has to look at
    // the neighbour outside the edited range.
    s->addAttribute(NSFontAttributeName, UIFont::systemFontOfSize(12), {3, 3});
    EXPECT_EQ(s->attributeRuns().size(), 1u);
    // Size 13 on units 2 and 3 cuts the single run into 0 to 1, 2 to 3 and 4 to 5. Putting size 12
    // back must heal both borders, not just one.
    s->addAttribute(NSFontAttributeName, UIFont::systemFontOfSize(13), {2, 2});
    EXPECT_EQ(s->attributeRuns().size(), 3u);
    s->addAttribute(NSFontAttributeName, UIFont::systemFontOfSize(12), {2, 2});
    EXPECT_EQ(s->attributeRuns().size(), 1u);
    // Attachments compare by identity.
    s->addAttribute(NSAttachmentAttributeName, std::make_shared<NSTextAttachment>(), {0, 1});
    s->addAttribute(NSAttachmentAttributeName, std::make_shared<NSTextAttachment>(), {1, 1});
    // Two attachments made alike still stay apart, which gives the runs 0, 1 and 2 to 5.
    EXPECT_EQ(s->attributeRuns().size(), 3u);
}

// One replacement in the string from xyz: insert goes in place of range, and text and picture are
// what must be there afterwards. The picture has one letter per UTF-16 unit of text, so an emoji
// takes two.
struct ReplaceCase {
    const char* label;
    NSRange range;
    const char* insert;
    const char* text;
    const char* picture;
};

TEST(NSAttributedStringTest, ReplacedCharactersInheritAttributes) {
    // The source picture is "xy-". Replacing {1, 2} starts on b, so both new letters get y
    // although c had nothing; inserting at 1 takes x from a. At the end the character before is c,
    // so the new one has no value either.
    const ReplaceCase cases[] = {
        {"from the first replaced character", {1, 2}, "QR", "aQR", "xyy"},
        {"insertion: from the character before", {1, 0}, "Q", "aQbc", "xxy-"},
        {"insertion at the start: from the one after", {0, 0}, "Q", "Qabc", "xxy-"},
        {"insertion at the end", {3, 0}, "Q", "abcQ", "xy--"},
        {"deletion by an empty string", {0, 2}, "", "c", "-"},
        {"longer text", {2, 1}, "中文😀", "ab中文😀", "xy----"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto s = xyz();
        s->replaceCharactersInRange(c.range, c.insert);
        EXPECT_EQ(s->string(), c.text);
        EXPECT_EQ(picture(*s), c.picture);
    }
    // With no character on either side there is nothing to inherit, so the new text starts out
    // with an empty dictionary.
    auto empty = std::make_shared<NSMutableAttributedString>();
    empty->replaceCharactersInRange({0, 0}, "ab");
    EXPECT_EQ(empty->attributesAtIndex(0).size(), 0u);
}

TEST(NSAttributedStringTest, AttributedReplacementKeepsItsOwnAttributes) {
    auto s = xyz();
    // The whole inserted text carries p, which must win over the y of the character it replaces.
    NSAttributedString insert("PQ", {{"k", "p"}});
    s->replaceCharactersInRange({1, 1}, insert);
    EXPECT_EQ(s->string(), "aPQc");
    EXPECT_EQ(picture(*s), "xpp-");
    // Z brings no attributes and must stay bare: the inheritance used for plain text would have
    // given it x from the character after.
    s->insertAttributedString(NSAttributedString("Z"), 0);
    EXPECT_EQ(picture(*s), "-xpp-");
    // Source and target are the same object here, so the append must not read text or runs that it
    // has already changed. Five units become ten, with the picture repeated.
    s->appendAttributedString(*s);  // itself
    EXPECT_EQ(s->string(), "ZaPQcZaPQc");
    EXPECT_EQ(picture(*s), "-xpp--xpp-");
    s->setAttributedString(NSAttributedString("new"));
    EXPECT_EQ(s->string(), "new");
    // Text without attributes still has one run, holding an empty dictionary. Only an empty text
    // has none.
    EXPECT_EQ(s->attributeRuns().size(), 1u);
}

TEST(NSAttributedStringTest, RangesCountSurrogatePairsAsTwo) {
    auto s = std::make_shared<NSMutableAttributedString>("a😀b");
    // The pair takes units 1 and 2, so b sits at 3 and not at 2.
    s->addAttribute("k", "e", {1, 2});
    EXPECT_EQ(picture(*s), "-ee-");
    EXPECT_EQ(s->attributedSubstringFromRange({1, 2})->string(), "😀");
    // Half a pair can be addressed, as on the platform; it reads back as U+FFFD.
    EXPECT_EQ(s->attributedSubstringFromRange({1, 1})->string(), "\uFFFD");
    s->replaceCharactersInRange({1, 2}, "x");
    EXPECT_EQ(s->string(), "axb");
    EXPECT_EQ(picture(*s), "-e-");
    // One unit goes out and two pairs come in: 3 - 1 + 4 = 6 units, and the four new ones inherit
    // e from the x they replace.
    s->replaceCharactersInRange({1, 1}, u"\U0001F600\U0001F600");
    EXPECT_EQ(s->length(), 6u);
    EXPECT_EQ(picture(*s), "-eeee-");
}

TEST(NSAttributedStringTest, SubstringKeepsRunsRelativeToItsStart) {
    auto s = std::make_shared<NSMutableAttributedString>("0123456789");
    s->addAttribute("k", "a", {2, 3});
    s->addAttribute("k", "b", {5, 3});
    // Units 3 to 6 take the last two of a (2 to 4) and the first two of b (5 to 7), so the
    // substring cuts a run at both ends.
    const auto sub = s->attributedSubstringFromRange({3, 4});
    EXPECT_EQ(sub->string(), "3456");
    EXPECT_EQ(picture(*sub), "aabb");
    NSRange range;
    sub->attributesAtIndex(2, &range);
    // The run of b starts at 5 - 3 = 2 and stops with the substring, although it goes on to unit 7
    // in the source.
    EXPECT_EQ(range, NSMakeRange(2, 2));
    // A start equal to the length is allowed as long as the range is empty.
    EXPECT_EQ(s->attributedSubstringFromRange({10, 0})->length(), 0u);
}

TEST(NSAttributedStringTest, SetAddAndRemoveAttributes) {
    auto s = std::make_shared<NSMutableAttributedString>("abcd", NSAttributeDictionary{{"k", "x"}, {"n", 1}});
    // Removal concerns the named key alone: n must survive in the same range.
    s->removeAttribute("k", {1, 2});
    EXPECT_EQ(picture(*s), "x--x");
    EXPECT_EQ(s->attribute("n", 2).doubleValue(), 1);
    // Setting replaces the whole dictionary, so n is gone from units 0 and 1. Adding, a few lines
    // down, overwrites the keys it names and leaves others in place.
    s->setAttributes({{"k", "s"}}, {0, 2});
    EXPECT_EQ(picture(*s), "ss-x");
    EXPECT_TRUE(s->attribute("n", 0).isNull());
    s->addAttributes({{"k", "t"}, {"n", 2}}, {1, 3});
    EXPECT_EQ(picture(*s), "sttt");
    EXPECT_EQ(s->attribute("n", 3).integerValue(), 2);
    // Removing a key that no run has is not an error and changes nothing.
    s->removeAttribute("absent", {0, 4});
    EXPECT_EQ(picture(*s), "sttt");
}

TEST(NSAttributedStringTest, EnumerateAttributeGivesEveryStretch) {
    auto s = std::make_shared<NSMutableAttributedString>("aabbccdd");
    s->addAttribute("k", "x", {2, 2});
    s->addAttribute("other", 1, {5, 3});  // splits runs, not stretches of k
    s->addAttribute("k", "y", {6, 2});
    std::vector<std::pair<std::string, NSRange>> seen;
    const auto record = [&](const NSAttributeValue& v, NSRange r, bool&) {
        seen.push_back({v.isNull() ? "-" : v.stringValue(), r});
    };
    // The search starts inside the first stretch without k, so that stretch is reported as {1, 1},
    // clipped to the range asked for. The run border at 5 must not split {4, 2}, because k is
    // absent on both sides of it.
    s->enumerateAttribute("k", {1, 7}, NSAttributedStringEnumerationNone, record);
    const std::vector<std::pair<std::string, NSRange>> forward = {
        {"-", {1, 1}}, {"x", {2, 2}}, {"-", {4, 2}}, {"y", {6, 2}}};
    EXPECT_EQ(seen, forward);
    seen.clear();
    s->enumerateAttribute("k", {0, 8}, NSAttributedStringEnumerationReverse, [&](auto& v, NSRange r, bool& stop) {
        record(v, r, stop);
        // Stop is set from within the second call, and that stretch is still recorded. The x at
        // {2, 2} must not be visited after it.
        stop = seen.size() == 2;
    });
    const std::vector<std::pair<std::string, NSRange>> reverse = {{"y", {6, 2}}, {"-", {4, 2}}};
    EXPECT_EQ(seen, reverse);
}

TEST(NSAttributedStringTest, EnumeratedRangesMayBeChangedByTheBlock) {
    auto s = std::make_shared<NSMutableAttributedString>("aabbcc");
    s->addAttribute("k", "x", {2, 2});
    std::vector<NSRange> ranges;
    s->enumerateAttributesInRange({0, 6}, NSAttributedStringEnumerationNone,
                                  [&](const NSAttributeDictionary& attributes, NSRange range, bool&) {
                                      ranges.push_back(range);
                                      // The block edits the string being walked. Units 0 to 1 and
                                      // 4 to 5 have no attributes and get z, while the x between
                                      // them is left as it is. The walk must carry on at 2 and 4
                                      // whatever the edit does to the list of runs.
                                      if (attributes.empty()) s->addAttribute("k", "z", range);
                                  });
    EXPECT_EQ(ranges, (std::vector<NSRange>{{0, 2}, {2, 2}, {4, 2}}));
    EXPECT_EQ(picture(*s), "zzxxzz");
}

TEST(NSAttributedStringTest, RangesBeyondTheTextThrowAndChangeNothing) {
    // The string has three units, so 3 is a valid place to insert but not a valid index to read.
    // The entries cover a start beyond the end, an end beyond it, and both with and without a
    // length.
    const std::pair<const char*, std::function<void(NSMutableAttributedString&)>> cases[] = {
        {"attributesAtIndex at the end", [](auto& s) { s.attributesAtIndex(3); }},
        {"attribute past the end", [](auto& s) { s.attribute("k", 7); }},
        {"replace past the end",
         [](auto& s) {
             s.replaceCharactersInRange({2, 2}, "q");
         }},
        {"replace from past the end",
         [](auto& s) {
             // Even an empty range is refused when it starts past the end.
             s.replaceCharactersInRange({4, 0}, "q");
         }},
        {"length overflowing",
         [](auto& s) {
             // In unsigned long arithmetic 1 + ~0UL wraps round to 0, so a check that simply adds
             // start and length would let this range through.
             s.deleteCharactersInRange({1, ~0UL});
         }},
        {"add attribute",
         [](auto& s) {
             s.addAttribute("k", "q", {0, 4});
         }},
        {"set attributes",
         [](auto& s) {
             s.setAttributes({}, {3, 1});
         }},
        {"remove attribute",
         [](auto& s) {
             s.removeAttribute("k", {2, 5});
         }},
        {"insert", [](auto& s) { s.insertAttributedString(NSAttributedString("q"), 4); }},
        {"substring",
         [](auto& s) {
             s.attributedSubstringFromRange({1, 3});
         }},
        {"enumerate",
         [](auto& s) {
             s.enumerateAttribute("k", {0, 4}, {}, [](auto&, NSRange, bool&) {});
         }},
    };
    for (const auto& [label, operation] : cases) {
        SCOPED_TRACE(label);
        // Each case gets a new string, so an edit left behind by one cannot hide or cause a
        // failure in the next.
        auto s = xyz();
        EXPECT_THROW(operation(*s), std::out_of_range);
        // The text and the runs are both checked, because a call that throws halfway could have
        // changed one and not the other.
        EXPECT_EQ(s->string(), "abc");
        EXPECT_EQ(picture(*s), "xy-");
    }
}

TEST(NSAttributedStringTest, NullValuesAreRefused) {
    auto s = xyz();
    EXPECT_THROW(s->addAttribute("k", nullptr, {0, 1}), std::invalid_argument);
    // A typed empty pointer is refused just like nullptr, although it reaches the value by way of
    // a different type.
    EXPECT_THROW(s->addAttribute(NSFontAttributeName, std::shared_ptr<UIFont>(), {0, 1}), std::invalid_argument);
    // The valid q stands beside a null. The call must refuse the dictionary as a whole: applying k
    // first would leave "qy-" in the check below.
    EXPECT_THROW(s->addAttributes({{"k", "q"}, {"n", nullptr}}, {0, 1}), std::invalid_argument);
    EXPECT_EQ(picture(*s), "xy-");
}

TEST(NSAttributedStringTest, CopiesAreIndependentAndCompareByContent) {
    auto s = xyz();
    auto copy = s->copy();
    auto mutableCopy = s->mutableCopy();
    // The copy and the source are both edited after copying, in different places, so storage
    // shared by mistake would show in one of the comparisons below.
    mutableCopy->addAttribute("k", "q", {2, 1});
    s->replaceCharactersInRange({0, 1}, "A");
    EXPECT_EQ(copy->string(), "abc");
    EXPECT_EQ(picture(*mutableCopy), "xyq");
    // Content decides: the right side is a new object built by the same calls.
    EXPECT_TRUE(*copy == *xyz());
    EXPECT_FALSE(*copy == *mutableCopy);
    EXPECT_FALSE(*copy == *s);
    NSParagraphStyle plain;
    auto style = NSParagraphStyle::defaultParagraphStyle()->mutableCopy();
    // Two style objects with default settings count as equal, so paragraph styles compare by value
    // inside attributes, as fonts do and attachments do not. Once the line spacing of one is
    // changed, the same comparison must fail.
    EXPECT_TRUE(NSAttributedString("a", {{NSParagraphStyleAttributeName, style}}) ==
                NSAttributedString("a", {{NSParagraphStyleAttributeName, plain.copy()}}));
    style->setLineSpacing(4);
    EXPECT_FALSE(NSAttributedString("a", {{NSParagraphStyleAttributeName, style}}) ==
                 NSAttributedString("a", {{NSParagraphStyleAttributeName, plain.copy()}}));
}

}  // namespace

// Random edits against a model that keeps one "k" value per UTF-16 unit: the
// runs must always describe the model exactly, with no empty run and no two
// neighbours alike (edits only recompute the runs around the edited range).
TEST(NSAttributedStringTest, RandomEditsMatchAPerCharacterModel) {
    // The seeds are fixed, so a failure comes back on the next run, and the trace together with
    // the step number tells where.
    for (const unsigned seed : {1u, 7u, 42u, 2026u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto pick = [&](std::size_t bound) {
            return bound == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, bound - 1)(random);
        };
        const char* const values[] = {"x", "y", "z"};
        NSMutableAttributedString s("abcdefgh");
        // Only ASCII letters are used, so one byte of this string is one UTF-16 unit, and the same
        // location and length fit the text, the model and the attributed string.
        std::string text = "abcdefgh";
        std::string model(8, '-');
        for (int step = 0; step < 400; ++step) {
            // The start may equal the length and the length may be 0, but the range does not pass
            // the end. With 8 units and a start of 6, the length is picked from 0 to 2.
            const std::size_t location = pick(text.size() + 1);
            const std::size_t length = pick(text.size() - location + 1);
            const NSRange range{location, length};
            // Adding an attribute has two of the five outcomes, the other three edits one each.
            switch (pick(5)) {
                case 0: {  // plain text inherits from the first replaced character or the one before
                    // Zero to three letters: with none, this step is a plain deletion and there is
                    // no value to inherit.
                    const std::string insert(pick(4), 'p');
                    char inherited = '-';
                    if (!insert.empty()) {
                        if (length > 0)
                            inherited = model[location];
                        else if (location > 0)
                            inherited = model[location - 1];
                        else if (!model.empty())
                            inherited = model[0];
                    }
                    s.replaceCharactersInRange(range, insert);
                    text.replace(location, length, insert);
                    // The inherited letter had to be read before this line, since the replaced
                    // part of the model is gone afterwards.
                    model.replace(location, length, std::string(insert.size(), inherited));
                    break;
                }
                case 1: {  // attributed text keeps its own value
                    // At least one letter, so this branch really brings in a value of its own.
                    const std::string insert(1 + pick(3), 'q');
                    const char* value = values[pick(3)];
                    s.replaceCharactersInRange(range, NSAttributedString(insert, {{"k", value}}));
                    text.replace(location, length, insert);
                    model.replace(location, length, std::string(insert.size(), value[0]));
                    break;
                }
                case 2:
                case 3: {
                    const char* value = values[pick(3)];
                    s.addAttribute("k", value, range);
                    // An empty range leaves the model alone, and the string must then keep its
                    // runs unchanged as well.
                    for (std::size_t i = location; i < location + length; ++i) model[i] = value[0];
                    break;
                }
                default:
                    s.removeAttribute("k", range);
                    for (std::size_t i = location; i < location + length; ++i) model[i] = '-';
            }
            ASSERT_EQ(s.string(), text) << "step " << step;
            ASSERT_EQ(picture(s), model) << "step " << step;
            const auto& runs = s.attributeRuns();
            // An empty text must have no runs at all, and front and back may not be called on an
            // empty vector. The following steps go on from the empty string, so growing again from
            // nothing is covered too.
            if (text.empty()) {
                ASSERT_TRUE(runs.empty()) << "step " << step;
                continue;
            }
            ASSERT_EQ(runs.front().location, 0u) << "step " << step;
            // The bound is written as r + 1 < size because size - 1 would wrap round for an empty
            // list.
            for (std::size_t r = 0; r + 1 < runs.size(); ++r) {
                // A run ends where the next one begins, so strictly rising starts mean that no run
                // is empty.
                ASSERT_LT(runs[r].location, runs[r + 1].location) << "step " << step;
                // The dictionaries are compared by content, not by pointer: equal ones in separate
                // objects should have been merged.
                ASSERT_NE(*runs[r].attributes, *runs[r + 1].attributes) << "step " << step;
            }
            // The last run has no successor to bound it, so it is held against the end of the
            // text.
            ASSERT_LT(runs.back().location, text.size()) << "step " << step;
        }
    }
}

TEST(NSAttributedStringTest, SharedDictionariesAreTakenWithoutACopy) {
    const auto bold = std::make_shared<const NSAttributeDictionary>(NSAttributeDictionary{{"k", "bold"}});
    const auto dim = std::make_shared<const NSAttributeDictionary>(NSAttributeDictionary{{"k", "dim"}});
    auto a = NSMutableAttributedString::stringWithSharedAttributes("甲乙丙", bold);
    auto b = NSMutableAttributedString::stringWithSharedAttributes("丁", bold);
    ASSERT_EQ(a->attributeRuns().size(), 1u);
    // This compares pointers. An equal dictionary in another object would fail, which is what
    // proves that both strings hold the one passed in.
    EXPECT_EQ(a->attributeRuns()[0].attributes, bold);
    EXPECT_EQ(b->attributeRuns()[0].attributes, bold);

    // The range starts inside the only run, so that run is shortened to unit 0 and dim takes over
    // from 1.
    a->setSharedAttributes(dim, {1, 2});
    ASSERT_EQ(a->attributeRuns().size(), 2u);
    EXPECT_EQ(a->attributeRuns()[1].attributes, dim);
    EXPECT_EQ(a->attribute("k", 2), NSAttributeValue("dim"));
    EXPECT_EQ(a->attribute("k", 0), NSAttributeValue("bold"));
    // Setting the dictionary the text already has merges the runs again.
    a->setSharedAttributes(bold, {1, 2});
    EXPECT_EQ(a->attributeRuns().size(), 1u);

    // None reads as no attributes; an empty text has no runs; a range past
    // the end throws and changes nothing.
    auto plain = NSMutableAttributedString::stringWithSharedAttributes("x", nullptr);
    EXPECT_TRUE(plain->attributesAtIndex(0).empty());
    EXPECT_TRUE(NSMutableAttributedString::stringWithSharedAttributes("", bold)->attributeRuns().empty());
    EXPECT_THROW(a->setSharedAttributes(dim, {2, 5}), std::out_of_range);
    // Unit 2 lies inside the refused range {2, 5}, so it would show dim if the part that fits had
    // been applied.
    EXPECT_EQ(a->attribute("k", 2), NSAttributeValue("bold"));

    // One text filled again and again is each time the text made afresh,
    // whatever the fill before left (longer, several stretches, empty).
    NSMutableAttributedString refilled(u"前一个很长的文本 with stretches");
    // Start with several runs, so that the first fill has old borders to get rid of.
    refilled.setSharedAttributes(dim, {2, 4});
    const std::pair<std::string, std::shared_ptr<const NSAttributeDictionary>> fills[] = {
        {"甲乙丙", bold}, {"x", nullptr}, {"", bold}, {"混合 mixed 😀 text", dim}, {"丁", bold}};
    for (const auto& [string, attributes] : fills) {
        SCOPED_TRACE(string);
        refilled.setStringWithSharedAttributes(string, attributes);
        const auto fresh = NSMutableAttributedString::stringWithSharedAttributes(string, attributes);
        EXPECT_EQ(refilled.utf16String(), fresh->utf16String());
        EXPECT_TRUE(refilled.isEqualToAttributedString(*fresh));
        ASSERT_EQ(refilled.attributeRuns().size(), string.empty() ? 0u : 1u);
        // The pointer is checked only where one was given and there is a run to hold it.
        if (attributes && !string.empty()) EXPECT_EQ(refilled.attributeRuns()[0].attributes, attributes);
    }
}

// Texts made with all their stretches at once, and texts filled so again and
// again, hold what setting the stretches one after another gives.
TEST(NSAttributedStringTest, StretchesSetAtOnceAreThoseSetOneByOne) {
    const auto bold = std::make_shared<const NSAttributeDictionary>(NSAttributeDictionary{{"k", "b"}});
    // Same content as bold but another object, which tells merging by value from merging by
    // pointer.
    const auto boldAgain = std::make_shared<const NSAttributeDictionary>(NSAttributeDictionary{{"k", "b"}});
    const auto dim = std::make_shared<const NSAttributeDictionary>(NSAttributeDictionary{{"k", "d"}});
    using Runs = std::vector<NSAttributedString::Run>;
    // A run gives only its start, and lasts to the start of the next one or to the end of the
    // text. The runs field is the input, and runCount is what should be left after merging and
    // dropping.
    struct Case {
        const char* why;
        std::u16string text;
        Runs runs;
        std::string picture;
        size_t runCount;
    };
    // In the case with empty stretches, the first dim and the second bold start where their
    // successors do and so cover nothing. That leaves bold on 0 to 1 and dim on 2, hence "bbd"
    // with two runs.
    const Case cases[] = {
        {"one stretch", u"甲乙丙", {{0, bold}}, "bbb", 1},
        {"two", u"甲乙丙", {{0, bold}, {1, dim}}, "bdd", 2},
        {"equal values merge", u"甲乙丙", {{0, bold}, {2, boldAgain}}, "bbb", 1},
        {"empty stretches drop out", u"甲乙丙", {{0, dim}, {0, bold}, {2, bold}, {2, dim}}, "bbd", 2},
        {"none reads as no attributes", u"ab", {{0, nullptr}, {1, dim}}, "-d", 2},
        {"no runs: no attributes", u"ab", {}, "--", 1},
        {"an empty text has no runs", u"", {{0, bold}}, "", 0},
    };
    // These two live across all the cases, so each fill meets what the one before left behind.
    auto refilled = std::make_shared<NSMutableAttributedString>();
    auto takenFrom = std::make_shared<NSMutableAttributedString>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto oneByOne = std::make_shared<NSMutableAttributedString>(c.text);
        for (size_t i = 0; i < c.runs.size(); ++i) {
            // This works out the end that the other calls derive for themselves. For starts 0 and
            // 1 in three units, the ranges become {0, 1} and {1, 2}.
            const NSUInteger end = i + 1 < c.runs.size() ? c.runs[i + 1].location : c.text.size();
            oneByOne->setSharedAttributes(c.runs[i].attributes, {c.runs[i].location, end - c.runs[i].location});
        }
        const auto atOnce = NSMutableAttributedString::stringWithSharedAttributeRuns(c.text, c.runs);
        refilled->setCharactersWithSharedAttributeRuns(c.text, c.runs);
        // This call gets its own list of runs, as the table is const and c.runs is still needed by
        // the loop.
        Runs taken = c.runs;
        takenFrom->setCharactersTakingSharedAttributeRuns(c.text, taken);
        for (const auto* made : {atOnce.get(), refilled.get(), takenFrom.get()}) {
            EXPECT_EQ(made->utf16String(), c.text);
            EXPECT_EQ(picture(*made), c.picture);
            EXPECT_EQ(made->attributeRuns().size(), c.runCount);
            EXPECT_TRUE(made->isEqualToAttributedString(*oneByOne));
        }
    }
    // Runs that do not fit the text are refused, and the text stays as it was.
    const std::pair<Runs, bool> wrong[] = {
        {{{0, bold}, {4, dim}}, true}, {{{1, bold}}, false}, {{{0, bold}, {2, dim}, {1, bold}}, false}};
    for (const auto& [runs, beyond] : wrong) {
        if (beyond) {
            EXPECT_THROW(NSMutableAttributedString::stringWithSharedAttributeRuns(u"abc", runs), std::out_of_range);
            EXPECT_THROW(refilled->setCharactersWithSharedAttributeRuns(u"abc", runs), std::out_of_range);
        } else {
            EXPECT_THROW(NSMutableAttributedString::stringWithSharedAttributeRuns(u"abc", runs), std::invalid_argument);
            EXPECT_THROW(refilled->setCharactersWithSharedAttributeRuns(u"abc", runs), std::invalid_argument);
        }
        // The last case of the table filled this string with the empty text, so empty is what it
        // must still be. Adding a non-empty case at the end of the table would break this check.
        EXPECT_TRUE(refilled->utf16String().empty());
    }
}
