/*
 * Checks two URL protocols that answer web requests from local files: one serves page templates
 * from the installed static-files package, the other serves bundled images listed in a JSON table.
 * Most checks register a protocol class, load a URL through the platform's connection and inspect
 * the response, data or error that arrives on the main queue. For templates they also follow the
 * side effects of a failed load: a repair request to the scripted server, a notification and an
 * analytics event. Registration is shared by the whole process, so the fixtures undo it on
 * teardown. Path normalising and the claim decision are also tested directly, without a load.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "../../StaticFiles/StaticFilesTestSupport.h"
#include "General/Web/URLProtocols/ZUNBundleImageURLProtocol.h"
#include "General/Web/URLProtocols/ZUNHtmlURLProtocol.h"
#include "Platform/CFNetwork/NSURLConnection.h"
#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/Foundation/NSOperationQueue.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "Platform/ThirdParty/Flurry/Flurry.h"

namespace static_files_test {
namespace {

// Holds one finished load. A code of 0 stands for "no error", so a test that expects a failure
// must compare with a code or with non-zero.
struct WebLoad {
    bool done = false;
    std::shared_ptr<NSURLResponse> response;
    std::optional<NSData> data;
    NSErrorPtr error;
    std::string text() const { return data ? std::string(data->begin(), data->end()) : std::string(); }
    long code() const { return error ? error->code() : 0; }
};

// Loads through the platform's URL loading, as a web view or an image
// download does, and waits for the answer on the main queue.
WebLoad webLoad(const std::string& text) {
    // The outcome is shared with the completion block by value, so an answer that comes after the
    // wait has timed out still writes to live memory.
    auto outcome = std::make_shared<WebLoad>();
    auto url = NSURL::URLWithString(text);
    EXPECT_TRUE(url) << text;
    if (!url) return {};
    NSURLConnection::sendAsynchronousRequest(
        NSURLRequest(*url), NSOperationQueue::mainQueue(),
        [outcome](std::shared_ptr<NSURLResponse> response, std::optional<NSData> data, NSErrorPtr error) {
            outcome->response = std::move(response);
            outcome->data = std::move(data);
            outcome->error = std::move(error);
            outcome->done = true;
        });
    // A timeout is reported but does not stop the test: the caller then gets a blank load with
    // code 0 and no response.
    EXPECT_TRUE(runUntil([&] { return outcome->done; }, 10.0)) << text;
    return *outcome;
}

std::size_t staticFileMissingEvents() {
    std::size_t count = 0;
    // Counts over everything recorded so far, so expected values are running totals within a test,
    // not counts per load.
    for (const auto& event : Flurry::recordedEvents())
        if (event.name == "ERROR_STATIC_FILE_MISSING") ++count;
    return count;
}

}  // namespace

// Installs a small package as version 1 and puts one file beside it and another at the sandbox
// root, so that a wrongly resolved path would find real content to return.
class ZUNHtmlURLProtocolTest : public StaticFilesTest {
protected:
    void SetUp() override {
        StaticFilesTest::SetUp();
        install(1, {{"html/ps/html/article_detail.html", "<html><title>article</title></html>"},
                    {"html/ps/html/style.css", "body{}"},
                    {"config/switches/white-list.json", "{}"}});
        // A secret beside the package, which no page URL may reach.
        writeText(fs::path(manager->realDirectoryPath()) / "secret.txt", "secret");
        writeText(sandboxRoot() / "outside.txt", "outside");
        NSURLProtocol::registerClass<ZUNHtmlURLProtocol>();
    }
    void TearDown() override {
        // Unregisters before the base class tears down, so the protocol is no longer offered
        // requests while its files and manager go away.
        NSURLProtocol::unregisterClass<ZUNHtmlURLProtocol>();
        StaticFilesTest::TearDown();
    }
};

TEST_F(ZUNHtmlURLProtocolTest, ServesTemplatesFromThePackageIgnoringQueryAndFragment) {
    for (const std::string url :
         {"html://html/ps/html/article_detail.html", "html://html/ps/html/article_detail.html?id=7#top",
          "html://html/ps/./html//article_detail.html", "html://html/ps/html/sub/../article_detail.html",
          "html://html/ps/html/article%5Fdetail.html"}) {
        SCOPED_TRACE(url);
        const auto load = webLoad(url);
        ASSERT_EQ(load.error, nullptr);
        EXPECT_EQ(load.text(), "<html><title>article</title></html>");
        ASSERT_TRUE(load.response);
        // The response carries the URL exactly as requested, not the normalised form.
        EXPECT_EQ(load.response->URL()->absoluteString(), url);
        EXPECT_EQ(load.response->MIMEType(), "text/html");
        // The template text is 35 bytes long, and the length is known to the response itself.
        EXPECT_EQ(load.response->expectedContentLength(), 35);
    }
    EXPECT_EQ(webLoad("html://html/ps/html/style.css").response->MIMEType(), "text/css");
    EXPECT_EQ(staticFileMissingEvents(), 0u);
}

TEST_F(ZUNHtmlURLProtocolTest, ClaimsOnlyTheLowerCaseScheme) {
    EXPECT_TRUE(ZUNHtmlURLProtocol::canInitWithRequest(NSURLRequest(*NSURL::URLWithString("html://html/a.html"))));
    EXPECT_FALSE(ZUNHtmlURLProtocol::canInitWithRequest(NSURLRequest(*NSURL::URLWithString("HTML://html/a.html"))));
    EXPECT_FALSE(ZUNHtmlURLProtocol::canInitWithRequest(NSURLRequest(*NSURL::URLWithString("https://html/a.html"))));
    // With no claim from this protocol the load must fail; the exact code is left open because it
    // comes from elsewhere in URL loading.
    EXPECT_NE(webLoad("HTML://html/ps/html/article_detail.html").code(), 0);
}

// Paths that leave the package folder: refused, with no repair asked and no
// event recorded (a hostile path never reaches the server or analytics).
TEST_F(ZUNHtmlURLProtocolTest, RefusesPathsThatLeaveThePackage) {
    // The first URL reads as html, "..", "..": the first ".." cancels html and the second has
    // nothing left to cancel, so it is refused. Percent-encoded dots, slashes and backslashes are
    // judged after decoding. The last two leave no file name at all.
    for (const std::string url : {
             "html://html/../../secret.txt",
             "html://html/ps/../../../secret.txt",
             "html://../secret.txt",
             "html://html/%2e%2e/%2e%2e/secret.txt",
             "html://html/%2E%2E/%2E%2E/secret.txt",
             "html://html/..%2f..%2fsecret.txt",
             "html://html/ps/html/..%2F..%2F..%2F..%2Fsecret.txt",
             "html://%2e%2e/secret.txt",
             "html://html/ps/html/article_detail.html%00.png",
             "html://html/..%5c..%5csecret.txt",
             "html:///../../../../../../../../etc/passwd",
             "html://html/../../../../../../../../../../",
             "html://",
             "html://html/..",
         }) {
        SCOPED_TRACE(url);
        const auto load = webLoad(url);
        EXPECT_EQ(load.code(), NSURLErrorNoPermissionsToReadFile);
        EXPECT_NE(load.text(), "secret");
    }
    // Lets pending work finish first; otherwise a late request or event could arrive after the
    // checks for none.
    runUntilIdle();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(server.packageRequests().empty());
    EXPECT_EQ(staticFileMissingEvents(), 0u);
}

TEST_F(ZUNHtmlURLProtocolTest, RefusesALinkInsideThePackageThatPointsOutside) {
    // These paths contain no ".." and are normal as text, so the refusal has to come from where
    // the link leads on disk. One link is to a file, the other to a folder in the middle of the
    // path.
    fs::create_symlink(sandboxRoot() / "outside.txt", fs::path(manager->path()) / "html/ps/html/link.html");
    fs::create_directory_symlink(sandboxRoot(), fs::path(manager->path()) / "html/ps/html/escape");
    EXPECT_EQ(webLoad("html://html/ps/html/link.html").code(), NSURLErrorNoPermissionsToReadFile);
    EXPECT_EQ(webLoad("html://html/ps/html/escape/outside.txt").code(), NSURLErrorNoPermissionsToReadFile);
}

TEST_F(ZUNHtmlURLProtocolTest, AMissingTemplateFailsAsksForItAgainAndLoadsOnceRepaired) {
    // The server reports nothing newer, yet still hands out a package, so the fetch seen below
    // comes from the repair and not from an ordinary update.
    server.info = ScriptedStaticFilesServer::Info::NotModified;
    server.package = ScriptedStaticFilesServer::Package::Zip;
    server.zip = {{"html/ps/html/hero_data.html", "heroes"}};

    const auto missing = webLoad("html://html/ps/html/hero_data.html?x=1");
    // The load fails at once and does not wait for the repair that it starts.
    EXPECT_EQ(missing.code(), NSURLErrorFileDoesNotExist);
    EXPECT_FALSE(missing.data);
    ASSERT_TRUE(runUntil([&] { return noteNames().size() == 1; }));
    EXPECT_EQ(noteNames()[0], ZUNStaticFilesManagerReUpdateFilesSucceedNotification);
    ASSERT_EQ(server.packageRequests().size(), 1u);
    // The repair asks for the package path without the query; "?x=1" must not become part of a
    // file name.
    EXPECT_EQ(server.packageRequests()[0].files, std::vector<std::string>{"html/ps/html/hero_data.html"});
    // The event is waited for because it need not be recorded by the time the load fails.
    ASSERT_TRUE(runUntil([] { return staticFileMissingEvents() == 1; }));
    for (const auto& event : Flurry::recordedEvents()) {
        if (event.name == "ERROR_STATIC_FILE_MISSING") {
            ASSERT_TRUE(event.parameters);
            // The event names the URL's path alone, with a leading slash and without the host
            // folder, unlike the path sent to the server.
            EXPECT_EQ(event.parameters->value("filePath", std::string()), "/ps/html/hero_data.html");
        }
    }

    const auto repaired = webLoad("html://html/ps/html/hero_data.html");
    ASSERT_EQ(repaired.error, nullptr);
    EXPECT_EQ(repaired.text(), "heroes");
}

// A page the server's package does not have either: one repair, then every
// load fails at once with a text that says so, and nothing more is fetched.
TEST_F(ZUNHtmlURLProtocolTest, APageMissingFromThePackageIsRepairedOnceThenFailsClearly) {
    server.info = ScriptedStaticFilesServer::Info::NotModified;
    server.package = ScriptedStaticFilesServer::Package::Zip;
    // The repair package arrives intact but holds a different page, so the download works and the
    // repair still fails.
    server.zip = {{"html/ps/html/other.html", "other"}};
    const auto debugText = [](const WebLoad& load) {
        return load.error ? load.error->userInfo().value(NSDebugDescriptionErrorKey, std::string()) : std::string();
    };

    const auto first = webLoad("html://html/ps/html/gone.html");
    EXPECT_EQ(first.code(), NSURLErrorFileDoesNotExist);
    EXPECT_NE(debugText(first).find("being downloaded again"), std::string::npos) << debugText(first);
    ASSERT_TRUE(runUntil([&] { return !notes().empty(); }));
    // Settling before the names are compared would bring out a second notification, if there were
    // one.
    ASSERT_TRUE(settle());
    EXPECT_EQ(noteNames(), std::vector<std::string>{ZUNStaticFilesManagerUpdateFilesFailNotification});

    // Each retry has a different query, which shows that the failed repair is remembered by path
    // and not by full URL.
    for (int load = 0; load < 3; ++load) {
        const auto again = webLoad("html://html/ps/html/gone.html?retry=" + std::to_string(load));
        EXPECT_EQ(again.code(), NSURLErrorFileDoesNotExist);
        EXPECT_EQ(debugText(again),
                  "html/ps/html/gone.html is not in the static-files package (version 1): a repair did not bring it");
    }
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.packageRequests().size(), 1u);
    EXPECT_EQ(noteNames().size(), 1u);
    // One event from the first load and one from each of the three retries make four, although the
    // package was requested once.
    ASSERT_TRUE(runUntil([] { return staticFileMissingEvents() == 4; }));
}

TEST(ZUNHtmlURLProtocolPaths, NormalisesOrRefuses) {
    struct Row {
        std::string path;
        std::optional<std::string> expected;
    };
    // "a/b/c/../../d" drops c and then b, giving "a/d". "a/../../b" is refused although it ends in
    // a name, because the second ".." has nothing left to drop. A path that ends up empty is
    // refused too. The NUL row passes its length, since a plain literal would stop at "a".
    const Row rows[] = {
        {"html/ps/html/a.html", "html/ps/html/a.html"},
        {"/html//ps/./a.html/", "html/ps/a.html"},
        {"html/x/../a.html", "html/a.html"},
        {"a/b/c/../../d", "a/d"},
        {"..", std::nullopt},
        {"a/../..", std::nullopt},
        {"a/../../b", std::nullopt},
        {"", std::nullopt},
        {"/", std::nullopt},
        {"a/..", std::nullopt},
        {std::string("a\0b", 3), std::nullopt},
        {"a\\..\\b", std::nullopt},
        {"...", "..."},
        {"%2e%2e/a", "%2e%2e/a"},  // already decoded once: a literal name
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ZUNHtmlURLProtocol::normalizedRelativePath(row.path), row.expected) << row.path;
    }
}

// Points the platform at a temporary bundle. Registration is left to the test that loads; the
// others call the class directly.
class ZUNBundleImageURLProtocolTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        bundle = sandboxRoot() / "Bundle";
        fs::create_directories(bundle / "BundleImage");
        writeText(bundle / "Info.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>");
        PlatformSandbox::setBundlePath(bundle);
    }
    void TearDown() override {
        NSURLProtocol::unregisterClass<ZUNBundleImageURLProtocol>();
        PlatformTest::TearDown();
    }
    // Takes raw text rather than a JSON value so that a test can write a table that does not
    // parse.
    void writeTable(const std::string& json) { writeText(bundle / "BundleImage" / "image.json", json); }
    static bool claims(const std::string& url) {
        return ZUNBundleImageURLProtocol::canInitWithRequest(NSURLRequest(*NSURL::URLWithString(url)));
    }
    fs::path bundle;
};

TEST_F(ZUNBundleImageURLProtocolTest, ServesListedImagesFromTheBundleOnly) {
    // Of the four entries two are kept. "../../secret" would climb from BundleImage to the sandbox
    // root, where a file of that name is created below, so its absence cannot explain the refusal.
    // The entry with 7 is no file name. "gone.png" stays listed, as the table is not checked
    // against the files.
    writeTable(R"({"https://img.example.com/a.png": "a.png",
                   "https://img.example.com/gone.png": "gone.png",
                   "https://img.example.com/evil.png": "../../secret",
                   "https://img.example.com/odd.png": 7})");
    writeText(bundle / "BundleImage" / "a.png", "PNGDATA");
    writeText(sandboxRoot() / "secret", "secret");
    NSURLProtocol::registerClass<ZUNBundleImageURLProtocol>();

    EXPECT_EQ(ZUNBundleImageURLProtocol::path(), (bundle / "BundleImage").string());
    EXPECT_EQ(ZUNBundleImageURLProtocol::allCanInitURLSet().size(), 2u) << "bad entries are left out";

    const auto load = webLoad("https://img.example.com/a.png");
    ASSERT_EQ(load.error, nullptr);
    EXPECT_EQ(load.text(), "PNGDATA");
    EXPECT_EQ(load.response->expectedContentLength(), 7);
    EXPECT_EQ(load.response->MIMEType(), "");

    // A listed image whose file is missing is a failure, not an empty image.
    const auto gone = webLoad("https://img.example.com/gone.png");
    EXPECT_EQ(gone.code(), NSURLErrorFileDoesNotExist);
    EXPECT_FALSE(gone.data);

    EXPECT_TRUE(claims("https://img.example.com/a.png"));
    // A URL is claimed on an exact text match: a trailing slash, a query, a fragment or a
    // different case in the host is enough to leave it to the normal loading.
    for (const std::string other :
         {"https://img.example.com/a.png/", "https://img.example.com/a.png?x=1", "https://img.example.com/a.png#f",
          "https://IMG.example.com/a.png", "https://img.example.com/evil.png", "https://img.example.com/odd.png"}) {
        EXPECT_FALSE(claims(other)) << other;
    }
}

TEST_F(ZUNBundleImageURLProtocolTest, ABrokenTableClaimsNothing) {
    writeTable("not json");
    // A table that cannot be parsed counts as an empty one and raises no error, so requests go on
    // as if no image were bundled.
    EXPECT_TRUE(ZUNBundleImageURLProtocol::allCanInitURLSet().empty());
    EXPECT_FALSE(claims("https://img.example.com/a.png"));
    ZUNBundleImageURLProtocol::initialize();  // nothing to prefetch
}

TEST_F(ZUNBundleImageURLProtocolTest, AnEmptyTableClaimsNothing) {
    // The counterpart of the broken table: valid JSON with no entries.
    writeTable("{}");
    EXPECT_TRUE(ZUNBundleImageURLProtocol::urlToFileDictionary().empty());
    EXPECT_FALSE(claims("https://img.example.com/a.png"));
}

}  // namespace static_files_test
