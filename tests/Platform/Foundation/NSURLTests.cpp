#include <gtest/gtest.h>

#include <filesystem>

#include "Platform/Foundation/NSCharacterSet.h"
#include "Platform/Foundation/NSStringPercentEncoding.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformURLPolicy.h"

namespace {

struct Resolution {
    const char* reference;
    const char* expected;
};

// RFC 3986 section 5.4: normal (5.4.1) and abnormal (5.4.2) examples.
const Resolution kRFC3986Examples[] = {
    {"g:h", "g:h"},
    {"g", "http://a/b/c/g"},
    {"./g", "http://a/b/c/g"},
    {"g/", "http://a/b/c/g/"},
    {"/g", "http://a/g"},
    {"//g", "http://g"},
    {"?y", "http://a/b/c/d;p?y"},
    {"g?y", "http://a/b/c/g?y"},
    {"#s", "http://a/b/c/d;p?q#s"},
    {"g#s", "http://a/b/c/g#s"},
    {"g?y#s", "http://a/b/c/g?y#s"},
    {";x", "http://a/b/c/;x"},
    {"g;x", "http://a/b/c/g;x"},
    {"g;x?y#s", "http://a/b/c/g;x?y#s"},
    {"", "http://a/b/c/d;p?q"},
    {".", "http://a/b/c/"},
    {"./", "http://a/b/c/"},
    {"..", "http://a/b/"},
    {"../", "http://a/b/"},
    {"../g", "http://a/b/g"},
    {"../..", "http://a/"},
    {"../../", "http://a/"},
    {"../../g", "http://a/g"},
    // abnormal
    {"../../../g", "http://a/g"},
    {"../../../../g", "http://a/g"},
    {"/./g", "http://a/g"},
    {"/../g", "http://a/g"},
    {"g.", "http://a/b/c/g."},
    {".g", "http://a/b/c/.g"},
    {"g..", "http://a/b/c/g.."},
    {"..g", "http://a/b/c/..g"},
    {"./../g", "http://a/b/g"},
    {"./g/.", "http://a/b/c/g/"},
    {"g/./h", "http://a/b/c/g/h"},
    {"g/../h", "http://a/b/c/h"},
    {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
    {"g;x=1/../y", "http://a/b/c/y"},
    {"g?y/./x", "http://a/b/c/g?y/./x"},
    {"g?y/../x", "http://a/b/c/g?y/../x"},
    {"g#s/./x", "http://a/b/c/g#s/./x"},
    {"g#s/../x", "http://a/b/c/g#s/../x"},
    {"http:g", "http:g"},
};

}  // namespace

TEST(NSURLTest, ResolvesTheReferenceExamplesOfRFC3986) {
    const auto base = NSURL::URLWithString("http://a/b/c/d;p?q");
    ASSERT_TRUE(base);
    for (const auto& example : kRFC3986Examples) {
        const auto url = NSURL::URLWithString(example.reference, base);
        ASSERT_TRUE(url) << example.reference;
        EXPECT_EQ(url->absoluteString(), example.expected) << example.reference;
    }
}

TEST(NSURLTest, ResolvesEndpointPathsAgainstAServerBase) {
    const Resolution cases[] = {
        {"/static-resources/", "https://api.example.com/static-resources/"},
        {"users/1?x=%20y", "https://api.example.com/v1/users/1?x=%20y"},
    };
    const auto hostOnly = NSURL::URLWithString("https://api.example.com");
    const auto versioned = NSURL::URLWithString("https://api.example.com/v1/");
    EXPECT_EQ(NSURL::URLWithString(cases[0].reference, hostOnly)->absoluteString(), cases[0].expected);
    EXPECT_EQ(NSURL::URLWithString(cases[1].reference, versioned)->absoluteString(), cases[1].expected);
    // A host with an empty path merges with "/".
    EXPECT_EQ(NSURL::URLWithString("users", hostOnly)->absoluteString(), "https://api.example.com/users");
    // Without a base the reference stays relative, exactly as written.
    EXPECT_EQ(NSURL::URLWithString("/zones/?a=1", std::nullopt)->absoluteString(), "/zones/?a=1");
}

TEST(NSURLTest, TheTextOfAResolvedURLReadsBackAsTheSameURL) {
    struct Case {
        const char* base;
        const char* reference;
        const char* text;
    };
    const Case cases[] = {
        // A path starting with "//" without an authority keeps "/." in front.
        {"a:", "x/..//y", "a:/.//y"},
        {"a:/b", "/c/..//d", "a:/.//d"},
        // A first segment with ":" without a scheme keeps "./" in front.
        {"?q", "./b:c", "./b:c"},
        {"y", "./b:c/d", "./b:c/d"},
        // Nothing is added where the text already means the path.
        {"http://h/a/", "..//y", "http://h//y"},
        {"a:b", "c:d", "c:d"},
        {"x/y", "z", "x/z"},
    };
    for (const auto& c : cases) {
        const auto base = NSURL::URLWithString(c.base);
        ASSERT_TRUE(base) << c.base;
        const auto url = NSURL::URLWithString(c.reference, base);
        ASSERT_TRUE(url) << c.base << " + " << c.reference;
        EXPECT_EQ(url->absoluteString(), c.text) << c.base << " + " << c.reference;
        const auto again = NSURL::URLWithString(url->absoluteString());
        ASSERT_TRUE(again) << c.text;
        EXPECT_EQ(again->scheme(), url->scheme()) << c.text;
        EXPECT_EQ(again->host(), url->host()) << c.text;
        EXPECT_EQ(again->percentEncodedPath(), url->percentEncodedPath()) << c.text;
    }
    // An appended component that would read as a scheme.
    const auto relative = NSURL::URLWithString("?q");
    ASSERT_TRUE(relative);
    EXPECT_EQ(relative->URLByAppendingPathComponent("b:c").absoluteString(), "./b:c?q");
}

TEST(NSURLTest, RejectsTextThatIsNotAURL) {
    const char* invalid[] = {
        "",
        "http://example.com/a b",
        "http://example.com/\xE4\xB8\xAD",  // unescaped non-ASCII
        "http://example.com/%zz",
        "http://example.com/%4",
        "http://example.com/%",
        "http://example.com/#a#b",
        "http://example.com/?ids[]=1",
        "http://example.com/{}",
        "http://example.com/\"x\"",
        "http://example.com/a|b",
        "http://example.com/a\\b",
        "http://example.com:port/",
        "http://example.com:70000/",
        "http://u@v@example.com/",
        "http://[::1/",
        "http://ex[am]ple.com/",
        "zunapp://common_entry?{\"type\":\"article\"}",
        "http://example.com/\tx",
    };
    for (const char* text : invalid) EXPECT_FALSE(NSURL::URLWithString(text)) << text;
    // Invalid text stays invalid against a base.
    EXPECT_FALSE(NSURL::URLWithString("a b", NSURL::URLWithString("http://a/")));
}

TEST(NSURLTest, KeepsTheTextOfAValidURLExactly) {
    const char* valid[] = {
        "https://user:pa%20ss@www.example.com:8443/a%20b/c.json?x=1&y=%E4%B8%AD#frag",
        "http://[::1]:8080/x",
        "http://example.com",
        "http://example.com/?",
        "http://example.com/#",
        "mailto:someone@example.com",
        "/relative/path?q=1",
        "12:30",  // not a scheme: a relative path
        "http://example.com/a;b=c/!$&'()*+,=:@~-._",
        "file:///tmp/x",
    };
    for (const char* text : valid) {
        const auto url = NSURL::URLWithString(text);
        ASSERT_TRUE(url) << text;
        EXPECT_EQ(url->absoluteString(), text);
    }
}

TEST(NSURLTest, ReadsTheParts) {
    const auto url = NSURL::URLWithString(
        "https://user:pa%20ss@www.example.com:8443/a%20b/%E4%B8%AD%2Fx.json?x=1&y=%E4%B8%AD+z#frag%20x");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), "https");
    EXPECT_EQ(url->user(), "user");
    EXPECT_EQ(url->password(), "pa ss");
    EXPECT_EQ(url->host(), "www.example.com");
    EXPECT_EQ(url->port(), 8443);
    EXPECT_EQ(url->path(), "/a b/中/x.json");
    EXPECT_EQ(url->percentEncodedPath(), "/a%20b/%E4%B8%AD%2Fx.json");
    EXPECT_EQ(url->query(), "x=1&y=%E4%B8%AD+z");
    EXPECT_EQ(url->fragment(), "frag%20x");
    EXPECT_EQ(url->lastPathComponent(), "x.json");
    EXPECT_EQ(url->pathExtension(), "json");
    EXPECT_FALSE(url->isFileURL());
}

TEST(NSURLTest, AnswersAbsentPartsAsNone) {
    const auto bare = NSURL::URLWithString("http://example.com");
    EXPECT_EQ(bare->path(), "");
    EXPECT_EQ(bare->percentEncodedPath(), "");
    EXPECT_FALSE(bare->query());
    EXPECT_FALSE(bare->fragment());
    EXPECT_FALSE(bare->port());
    EXPECT_FALSE(bare->user());
    EXPECT_EQ(bare->lastPathComponent(), "");

    const auto emptyQuery = NSURL::URLWithString("http://example.com/?");
    EXPECT_EQ(emptyQuery->query(), "");
    EXPECT_EQ(emptyQuery->path(), "/");
    EXPECT_EQ(emptyQuery->lastPathComponent(), "/");

    const auto mail = NSURL::URLWithString("mailto:someone@example.com");
    EXPECT_FALSE(mail->host());
    EXPECT_EQ(mail->path(), "someone@example.com");

    const auto relative = NSURL::URLWithString("/a/b");
    EXPECT_FALSE(relative->scheme());
    EXPECT_FALSE(relative->host());

    const auto ipv6 = NSURL::URLWithString("http://[::1]:8080/x");
    EXPECT_EQ(ipv6->host(), "::1");
    EXPECT_EQ(ipv6->port(), 8080);
}

TEST(NSURLTest, PathDropsATrailingSlashButThePercentEncodedPathKeepsIt) {
    const auto url = NSURL::URLWithString("https://api.example.com/static-resources/");
    EXPECT_EQ(url->path(), "/static-resources");
    EXPECT_EQ(url->percentEncodedPath(), "/static-resources/");
    EXPECT_EQ(url->lastPathComponent(), "static-resources");
    // Escapes that are not UTF-8 leave the path as written.
    EXPECT_EQ(NSURL::URLWithString("http://a/%FF")->path(), "/%FF");
}

TEST(NSURLTest, PathExtensions) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://a/file.tar.gz", "gz"}, {"http://a/.hidden", ""}, {"http://a/noext", ""},
        {"http://a/dir.d/", "d"},       {"http://a/", ""},        {"http://a/x.", ""},
    };
    for (const auto& [text, extension] : cases)
        EXPECT_EQ(NSURL::URLWithString(text)->pathExtension(), extension) << text;
}

TEST(NSURLTest, CarriesAPercentEncodedJSONEntryInItsQuery) {
    const auto url = NSURL::URLWithString(
        "zunapp://common_entry?%7B%22type%22%3A%22article%22%2C%22title%22%3A%22%E6%96%87+1%22%7D");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), "zunapp");
    EXPECT_EQ(url->host(), "common_entry");
    EXPECT_EQ(stringByRemovingPercentEncoding(*url->query()), "{\"type\":\"article\",\"title\":\"文+1\"}");
}

TEST(NSURLTest, AppendsEscapedPathComponents) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"http://a/b", "c d", "http://a/b/c%20d"},
        {"http://a/b/", "c", "http://a/b/c"},
        {"http://a/b/", "/c", "http://a/b/c"},
        {"http://a", "c", "http://a/c"},
        {"http://a/b?q=1#f", "中", "http://a/b/%E4%B8%AD?q=1#f"},
        {"http://a/b", "x/y?#", "http://a/b/x/y%3F%23"},
    };
    for (const auto& [base, component, expected] : cases) {
        EXPECT_EQ(NSURL::URLWithString(base)->URLByAppendingPathComponent(component).absoluteString(), expected)
            << base << " + " << component;
    }
}

TEST(NSURLTest, StandardizingRemovesDotSegmentsPlainAndEncoded) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://h/app/../other/p.html", "https://h/other/p.html"},
        {"https://h/app/./p.html?q=../x#../y", "https://h/app/p.html?q=../x#../y"},
        {"https://h/app/%2e%2e/other/", "https://h/other/"},
        {"https://h/app/%2E%2E/other/", "https://h/other/"},
        {"https://h/app/.%2E/other/", "https://h/other/"},
        {"https://h/app/%2e./other/", "https://h/other/"},
        {"https://h/app/%2e/p", "https://h/app/p"},
        {"https://h/app/..", "https://h/"},
        {"https://h/app/sub/%2e%2E", "https://h/app/"},
        {"https://h/app/.", "https://h/app/"},
        {"https://h/../../x", "https://h/x"},
        {"https://h/app/.../p", "https://h/app/.../p"},  // three dots name a file
        {"https://h/app/%2e%2e%2e/p", "https://h/app/%2e%2e%2e/p"},
        {"https://h/app/..%2fx/p", "https://h/app/..%2fx/p"},  // an encoded slash is not a separator
        {"https://h/app/%2e%2ex/p", "https://h/app/%2e%2ex/p"},
        {"https://h/a%2Fb/%41/p", "https://h/a%2Fb/%41/p"},  // other escapes are kept
        {"https://h", "https://h"},
        {"mailto:a/../b", "mailto:a/../b"},  // not a path from the root
        {"file:///a/..//b", "file:////b"},
        {"x:/a/..//b", "x:/.//b"},  // no authority: "//b" would read as one
    };
    for (const auto& [text, expected] : cases) {
        const auto url = NSURL::URLWithString(text);
        ASSERT_TRUE(url) << text;
        const NSURL standardized = url->standardizedURL();
        EXPECT_EQ(standardized.absoluteString(), expected) << text;
        EXPECT_EQ(standardized.standardizedURL().absoluteString(), expected) << text;
    }
}
TEST(NSURLTest, FileURLsEscapeThePathAndMarkDirectories) {
    EXPECT_EQ(NSURL::fileURLWithPath("/tmp/a b#1.txt", false).absoluteString(), "file:///tmp/a%20b%231.txt");
    EXPECT_EQ(NSURL::fileURLWithPath("/tmp/dir", true).absoluteString(), "file:///tmp/dir/");
    const auto file = NSURL::fileURLWithPath("/tmp/文件.png", false);
    EXPECT_TRUE(file.isFileURL());
    EXPECT_EQ(file.path(), "/tmp/文件.png");
    EXPECT_EQ(file.pathExtension(), "png");
    EXPECT_FALSE(file.host());
    // An existing directory gets its trailing slash.
    const auto temp = std::filesystem::temp_directory_path().string();
    EXPECT_TRUE(NSURL::fileURLWithPath(temp).absoluteString().ends_with("/"));
    // A relative path starts from the current directory.
    EXPECT_EQ(NSURL::fileURLWithPath("x.txt", false).path(), (std::filesystem::current_path() / "x.txt").string());
}

TEST(NSURLTest, SplitsTheQueryIntoItems) {
    const auto url = NSURL::URLWithString("http://a/?style=1&%20Name%20=%E4%B8%AD&flag&empty=&a=b=c&bad=%FF+x");
    const auto items = url->queryItems();
    ASSERT_TRUE(items);
    const std::vector<NSURLQueryItem> expected = {
        {"style", "1"}, {" Name ", "中"}, {"flag", std::nullopt}, {"empty", ""}, {"a", "b=c"}, {"bad", "%FF+x"},
    };
    EXPECT_EQ(*items, expected);
    EXPECT_FALSE(NSURL::URLWithString("http://a/")->queryItems());
    EXPECT_TRUE(NSURL::URLWithString("http://a/?")->queryItems()->empty());
}

namespace {

struct Escaping {
    const char* text;
    NSCharacterSet (*set)();
    const char* expected;
};

}  // namespace

TEST(PercentEncodingTest, EscapesWhatEachURLPartCannotHold) {
    const Escaping cases[] = {
        {"a b&c=d/?中", NSCharacterSet::URLQueryAllowedCharacterSet, "a%20b&c=d/?%E4%B8%AD"},
        {"#%[]\"", NSCharacterSet::URLQueryAllowedCharacterSet, "%23%25%5B%5D%22"},
        {"a/b c?;#", NSCharacterSet::URLPathAllowedCharacterSet, "a/b%20c%3F%3B%23"},
        {"a/b c", NSCharacterSet::URLPathSegmentAllowedCharacterSet, "a%2Fb%20c"},
        {"[::1] x", NSCharacterSet::URLHostAllowedCharacterSet, "[::1]%20x"},
        {"x y#z?/", NSCharacterSet::URLFragmentAllowedCharacterSet, "x%20y%23z?/"},
        {"us:er@x", NSCharacterSet::URLUserAllowedCharacterSet, "us%3Aer%40x"},
        {"pa:ss/", NSCharacterSet::URLPasswordAllowedCharacterSet, "pa%3Ass%2F"},
        {"\xF0\x9F\x98\x80", NSCharacterSet::URLQueryAllowedCharacterSet, "%F0%9F%98%80"},
        {"-._~!$&'()*+,;=:@", NSCharacterSet::URLQueryAllowedCharacterSet, "-._~!$&'()*+,;=:@"},
        {"a\xFF"
         "b",
         NSCharacterSet::URLQueryAllowedCharacterSet, "a%FFb"},  // ill-formed byte kept, escaped
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stringByAddingPercentEncodingWithAllowedCharacters(c.text, c.set()), c.expected) << c.text;
    }
}

TEST(PercentEncodingTest, EscapedValuesMakeValidURLsAndDecodeBack) {
    const char* values[] = {"中文 & = ? # % + /", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "{\"type\":\"article\"}",
                            "[]|\\^`"};
    for (const char* value : values) {
        const std::string escaped = stringByAddingPercentEncodingWithAllowedCharacters(
            value, NSCharacterSet::URLPathSegmentAllowedCharacterSet());
        const auto url = NSURL::URLWithString("http://a/" + escaped + "?q=" + escaped);
        ASSERT_TRUE(url) << escaped;
        EXPECT_EQ(url->percentEncodedPath(), "/" + escaped);
        EXPECT_EQ(url->query(), "q=" + escaped);
        EXPECT_EQ(stringByRemovingPercentEncoding(escaped), value);
    }
}

TEST(PercentEncodingTest, DecodesUTF8EscapesAndRejectsBrokenOnes) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"a%20b", "a b"},       {"a+b", "a+b"},
        {"%2B%2b", "++"},       {"%E4%B8%AD%E6%96%87", "中文"},
        {"plain", "plain"},     {"", ""},
        {"%zz", std::nullopt},  {"%4", std::nullopt},
        {"abc%", std::nullopt}, {"%E4%B8", std::nullopt},  // a cut UTF-8 sequence
        {"%FF", std::nullopt},  {"%C0%AF", std::nullopt},  // overlong
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(stringByRemovingPercentEncoding(text), expected) << text;
}

TEST(PercentEncodingTest, LegacyEscapingKeepsReservedCharacters) {
    const std::pair<const char*, const char*> cases[] = {
        {"a b&c=d/?#:;@$,+!*'()~_-.", "a%20b&c=d/?#:;@$,+!*'()~_-."},
        {"100%", "100%25"},
        {"[x]{y}|\\^`\"<>", "%5Bx%5D%7By%7D%7C%5C%5E%60%22%3C%3E"},
        {"中", "%E4%B8%AD"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(stringByAddingPercentEscapes(text), expected) << text;
    EXPECT_EQ(CFURLCreateStringByAddingPercentEscapes("a&b=c d[]", "", "!*'();:@&=+$,/?%#[]"), "a%26b%3Dc%20d%5B%5D");
    EXPECT_EQ(CFURLCreateStringByAddingPercentEscapes("a b[]", " []", ""), "a b[]");
}

TEST(URLPolicyTest, AllowsHTTPSAnywhereAndHTTPOnlyOnLoopback) {
    const std::pair<const char*, bool> cases[] = {
        {"https://sdk.example/path", true},
        {"https://127.0.0.1:9", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://localhost", true},
        {"http://[::1]:80/", true},
        {"http://sdk.example", false},
        {"http://127.0.0.1.example/", false},
        {"http://localhost.example", false},
        {"ftp://127.0.0.1/receiver", false},
        {"https:///nohost", false},
        {"file:///etc/passwd", false},
        {"", false},
        {"not a url", false},
        {"javascript:alert(1)", false},
    };
    for (const auto& [url, allowed] : cases) EXPECT_EQ(PlatformIsHTTPSOrLoopbackURL(url), allowed) << url;
}
