#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "FoundationPrinters.h"
#include "Platform/Foundation/NSRegularExpression.h"

namespace {

std::shared_ptr<NSRegularExpression> compiled(const char* pattern, NSRegularExpressionOptions options = 0) {
    NSErrorPtr error;
    auto regex = NSRegularExpression::regularExpressionWithPattern(pattern, options, &error);
    EXPECT_TRUE(regex) << pattern << ": " << (error ? error->localizedDescription() : "");
    return regex;
}

const char* const kEmailPattern = "^[A-Z0-9a-z._%+-]+@([A-Za-z0-9-]+\\.)+[A-Za-z]{2,4}$";

}  // namespace

TEST(NSRegularExpressionTest, ReplacesWhiteSpaceRuns) {
    struct Case {
        const char* pattern;
        const char* text;
        const char* replacement;
        const char* expected;
    };
    const Case cases[] = {
        {"(?<=\\S)\\s+(?=\\S)", "  a   b  ", " ", "  a b  "},
        {"(?<=\\S)\\s+(?=\\S)", "x\n\t \u3000y", " ", "x y"},
        {"(?<=\\S)\\s+(?=\\S)", "   ", " ", "   "},
        {"\\s+", "  a \n\t b  ", " ", " a b "},
        {"\\s+", "\xE4\xB8\xAD\xE2\x80\x83\xE6\x96\x87", "_", "中_文"},  // em space between CJK
        {"(\\n){2,}", "a\n\n\nb\n\nc\nd", "\n", "a\nb\nc\nd"},
        {"^(\\n){1,}", "\n\nab\n", "", "ab\n"},
        {"x", "no match", "y", "no match"},
    };
    for (const auto& c : cases) {
        const auto regex = compiled(c.pattern);
        ASSERT_TRUE(regex);
        EXPECT_EQ(regex->stringByReplacingMatchesInString(c.text, c.replacement), c.expected)
            << c.pattern << " on " << c.text;
    }
}

TEST(NSRegularExpressionTest, MatchesTheEmailPattern) {
    const auto regex = compiled(kEmailPattern);
    ASSERT_TRUE(regex);
    const std::pair<const char*, bool> cases[] = {
        {"john.doe@example.cn", true}, {"a_b%c+d-e@mail.sub.example.com", true},
        {"UPPER@EXAMPLE.INFO", true},  {"a@b.c", false},  // last label of one letter
        {"a@b.abcde", false},                             // more than four letters
        {"a@@b.com", false},           {"a b@c.com", false},
        {"ab@c.com ", false},          {"@c.com", false},
        {"中@c.com", false},
    };
    for (const auto& [text, matches] : cases) EXPECT_EQ(regex->numberOfMatchesInString(text) == 1, matches) << text;
}

TEST(NSRegularExpressionTest, RejectsPatternsThatDoNotCompile) {
    for (const char* pattern : {"(", "[a-", "a{2,1}", "(?<=a+)b", "\\"}) {
        NSErrorPtr error;
        EXPECT_FALSE(NSRegularExpression::regularExpressionWithPattern(pattern, 0, &error)) << pattern;
        ASSERT_NE(error, nullptr);
        EXPECT_NE(error->localizedDescription().find(pattern), std::string::npos);
    }
    EXPECT_FALSE(NSRegularExpression::regularExpressionWithPattern("("));  // no error slot
}

TEST(NSRegularExpressionTest, ReportsRangesInUTF16Units) {
    const auto regex = compiled("(b+)(x)?");
    const std::string text =
        "\xF0\x9F\x98\x80"
        "bb中b";
    const auto matches = regex->matchesInString(text);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].range(), NSMakeRange(2, 2));
    EXPECT_EQ(matches[0].numberOfRanges(), 3u);
    EXPECT_EQ(matches[0].rangeAtIndex(1), NSMakeRange(2, 2));
    EXPECT_EQ(matches[0].rangeAtIndex(2), (NSRange{NSNotFound, 0}));
    EXPECT_EQ(matches[0].rangeAtIndex(7), (NSRange{NSNotFound, 0}));
    EXPECT_EQ(matches[1].range(), NSMakeRange(5, 1));
    EXPECT_EQ(NSRegularExpression::substringForRange(text, matches[0].range()), "bb");
    EXPECT_EQ(NSRegularExpression::substringForRange(text, matches[0].rangeAtIndex(2)), "");
    EXPECT_EQ(regex->rangeOfFirstMatchInString(text), NSMakeRange(2, 2));
    EXPECT_EQ(regex->rangeOfFirstMatchInString("none"), (NSRange{NSNotFound, 0}));
    EXPECT_EQ(regex->numberOfCaptureGroups(), 2u);
    // A dot takes a whole surrogate pair.
    EXPECT_EQ(compiled("^.$")->numberOfMatchesInString("\xF0\x9F\x98\x80"), 1u);
}

TEST(NSRegularExpressionTest, HonoursOptions) {
    struct Case {
        const char* pattern;
        NSRegularExpressionOptions options;
        const char* text;
        NSUInteger matches;
    };
    const Case cases[] = {
        {"abc", 0, "ABC abc", 1},
        {"abc", NSRegularExpressionCaseInsensitive, "ABC abc", 2},
        {"^x$", 0, "a\nx\nb", 0},
        {"^x$", NSRegularExpressionAnchorsMatchLines, "a\nx\nb", 1},
        {"a.b", 0, "a\nb", 0},
        {"a.b", NSRegularExpressionDotMatchesLineSeparators, "a\nb", 1},
        {"a.b", NSRegularExpressionIgnoreMetacharacters, "axb a.b", 1},
        {"a b # comment", NSRegularExpressionAllowCommentsAndWhitespace, "ab", 1},
        {"", 0, "ab", 3},  // an empty pattern matches at each position
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compiled(c.pattern, c.options)->numberOfMatchesInString(c.text), c.matches)
            << c.pattern << " on " << c.text;
    }
    EXPECT_EQ(compiled("x", NSRegularExpressionCaseInsensitive)->options(), NSRegularExpressionCaseInsensitive);
    EXPECT_EQ(compiled("x+")->pattern(), "x+");
}

TEST(NSRegularExpressionTest, ExpandsTemplates) {
    struct Case {
        const char* templ;
        const char* expected;
    };
    const auto regex = compiled("(\\w+)@(\\w+)");
    const Case cases[] = {
        {"$2 at $1", "[b at a] [d at c]"},
        {"\\$1", "[$1] [$1]"},
        {"$0!", "[a@b!] [c@d!]"},
        {"$9", "[] []"},       // a group beyond the last reads as empty
        {"$12", "[a2] [c2]"},  // as many digits as name a group
        {"$x\\\\", "[$x\\] [$x\\]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(regex->stringByReplacingMatchesInString("[a@b] [c@d]", c.templ), c.expected) << c.templ;
    EXPECT_EQ(compiled("(a)|(b)")->stringByReplacingMatchesInString("ab", "<$1|$2>"), "<a|><|b>");
}

TEST(NSRegularExpressionTest, SearchesOnlyInsideTheGivenRange) {
    const auto regex = compiled("a");
    EXPECT_EQ(regex->numberOfMatchesInString("aaaa", NSMakeRange(1, 2)), 2u);
    EXPECT_EQ(regex->stringByReplacingMatchesInString("aaaa", "b", NSMakeRange(1, 2)), "abba");
    EXPECT_EQ(regex->firstMatchInString("aaaa", NSMakeRange(3, 1))->range(), NSMakeRange(3, 1));
    EXPECT_EQ(regex->numberOfMatchesInString("aaaa", NSMakeRange(3, 5)), 0u);  // past the end
    // Anchors meet the ends of the range.
    EXPECT_EQ(compiled("^b")->numberOfMatchesInString("ab", NSMakeRange(1, 1)), 1u);
    EXPECT_EQ(compiled("a$")->numberOfMatchesInString("ab", NSMakeRange(0, 1)), 1u);
}

TEST(NSRegularExpressionTest, StopsEnumeratingWhenAsked) {
    int seen = 0;
    compiled("\\d")->enumerateMatchesInString("1 2 3", std::nullopt,
                                              [&](const NSTextCheckingResult& result, bool& stop) {
                                                  ++seen;
                                                  if (result.range().location == 2) stop = true;
                                              });
    EXPECT_EQ(seen, 2);
    EXPECT_FALSE(compiled("\\d")->firstMatchInString("none"));
}

TEST(NSRegularExpressionTest, OneCompiledExpressionServesManyThreads) {
    const auto regex = compiled("(?<=\\S)\\s+(?=\\S)");
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                if (regex->stringByReplacingMatchesInString(" a  b   c ", " ") != " a b c ") ++wrong;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}
