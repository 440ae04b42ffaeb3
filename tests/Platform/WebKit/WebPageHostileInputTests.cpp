// What a page names is hostile input: the addresses its sub-resources may come
// from (never a file for a remote page), and style sheets, images and text
// sizes that would take the process's stack, memory or time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

#include "DrawnPicture.h"
#include "HeapUsage.h"
#include "InProcessWebHost.h"
#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/CFNetwork/NSURLProtocol.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIView+Snapshotting.h"
#include "Platform/WebKit/PlatformHTMLStyleSheets.h"
#include "Platform/WebKit/PlatformWebOrigin.h"
#include "Platform/WebKit/PlatformWebResources.h"
#include "Platform/WebKit/UIWebView.h"
#include "PlatformTest.h"
#include "SolidPNG.h"

namespace {

// The file addresses asked for, in order.
struct FileLoads {
    std::mutex mutex;
    std::vector<std::string> files;
};
FileLoads& fileLoadsSeen() {
    static FileLoads loads;
    return loads;
}

// Asked before the built-in file loader: records every file load and reads
// the file as it would.
class FileLoadRecorder : public NSURLProtocol {
public:
    using NSURLProtocol::NSURLProtocol;
    static bool canInitWithRequest(const NSURLRequest& request) { return request.URL() && request.URL()->isFileURL(); }
    void startLoading() override {
        auto self = this->self<NSURLProtocol>();
        const NSURL url = *request().URL();
        {
            std::lock_guard<std::mutex> lock(fileLoadsSeen().mutex);
            fileLoadsSeen().files.push_back(url.absoluteString());
        }
        std::ifstream in(url.path(), std::ios::binary);
        const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && body.empty()) {
            client()->didFailWithError(self, PlatformURLErrors::error(NSURLErrorFileDoesNotExist, url));
            return;
        }
        client()->didReceiveResponse(self, std::make_shared<NSURLResponse>(url, "", body.size(), std::nullopt),
                                     NSURLCacheStorageNotAllowed);
        client()->didLoadData(self, NSData(body.begin(), body.end()));
        client()->didFinishLoading(self);
    }
    void stopLoading() override {}
};

class LoadDelegate : public UIWebViewDelegate {
public:
    bool shouldStartLoadWithRequest(UIWebView&, const NSURLRequest& request, UIWebViewNavigationType) override {
        asked.push_back(request.URL() ? request.URL()->absoluteString() : std::string());
        return true;
    }
    void webViewDidFinishLoad(UIWebView&) override { ++ended; }
    void didFailLoadWithError(UIWebView&, const NSErrorPtr&) override { ++ended; }
    int ended = 0;
    std::vector<std::string> asked;
};

// The process's largest resident size so far, in MB.
double hostilePeakResidentMB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    }
    return 0;
}

class WebPageHostileInputTest : public PlatformTest {
protected:
    static constexpr CGSize kSize{320, 240};

    void SetUp() override {
        PlatformTest::SetUp();
        NSURLProtocol::registerClass<InProcessWebHost::Protocol>();
        NSURLProtocol::registerClass<FileLoadRecorder>();
        folder = NSTemporaryDirectory();
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        views.clear();
        NSURLProtocol::unregisterClass<FileLoadRecorder>();
        NSURLProtocol::unregisterClass<InProcessWebHost::Protocol>();
        InProcessWebHost::clear();
        std::lock_guard<std::mutex> lock(fileLoadsSeen().mutex);
        fileLoadsSeen().files.clear();
        PlatformTest::TearDown();
    }

    static void serve(const std::string& path, const std::string& body) { InProcessWebHost::serve(path, body); }
    static std::vector<std::string> fileLoads() {
        std::lock_guard<std::mutex> lock(fileLoadsSeen().mutex);
        return fileLoadsSeen().files;
    }
    static std::vector<std::string> webLoads() { return InProcessWebHost::asked(); }
    static void forgetLoads() {
        InProcessWebHost::forgetAsked();
        std::lock_guard<std::mutex> lock(fileLoadsSeen().mutex);
        fileLoadsSeen().files.clear();
    }
    void writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(std::filesystem::path(folder) / name, std::ios::binary) << bytes;
    }

    // A new view showing the page, loaded: the remote host's page at path, or
    // (path empty) the HTML as a local file's page in the temporary folder.
    std::shared_ptr<UIWebView> show(const std::string& html, const std::string& path = "/page.html") {
        auto view = std::make_shared<UIWebView>(CGRectMake(0, 0, kSize.width, kSize.height));
        auto delegate = std::make_shared<LoadDelegate>();
        delegates.push_back(delegate);
        view->setDelegate(delegate);
        if (path.empty()) {
            view->loadHTMLString(html, NSURL::fileURLWithPath(folder + "page.html"));
        } else {
            serve(path, html);
            view->loadRequest(NSURLRequest(*NSURL::URLWithString("http://page.example.com" + path)));
        }
        EXPECT_TRUE(runUntil([&] { return delegate->ended > 0; }));
        EXPECT_TRUE(runUntil([&] { return view->resourcesLoading() == 0; }));
        views.push_back(view);
        return view;
    }
    // A picture of the view over white at the scale, taken again while what
    // the pictures ask for (style sheets' images, imports) arrives.
    static std::shared_ptr<UIImage> picture(const std::shared_ptr<UIWebView>& view, CGFloat scale = 2) {
        std::shared_ptr<UIImage> image;
        for (int round = 0; round < 20; ++round) {
            UIGraphicsBeginImageContextWithOptions(kSize, true, scale);
            UIColor::whiteColor()->setFill();
            UIRectFill(CGRectMake(0, 0, kSize.width, kSize.height));
            drawViewHierarchyInRect(view, CGRectMake(0, 0, kSize.width, kSize.height), true);
            image = UIGraphicsGetImageFromCurrentImageContext();
            UIGraphicsEndImageContext();
            if (view->resourcesLoading() == 0) break;
            EXPECT_TRUE(runUntil([&] { return view->resourcesLoading() == 0; }));
        }
        return image;
    }

    std::string folder;  // the temporary folder, with its trailing "/"
    std::vector<std::shared_ptr<UIWebView>> views;
    std::vector<std::shared_ptr<LoadDelegate>> delegates;
};

// --- Where sub-resources may come from ---------------------------------------

TEST(WebPageOriginTest, WhereADocumentMayLoadFrom) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("zun-origin-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "site" / "sub");
    std::filesystem::create_directories(root / "other");
    std::error_code ec;
    std::filesystem::create_symlink(root / "other", root / "site" / "out", ec);
    const std::string site = "file://" + (root / "site").string();
    const std::string other = "file://" + (root / "other").string();
    struct Row {
        std::string document, resource;
        bool allowed;
    } rows[] = {
        // A remote page: the web only.
        {"http://a.example.com/p.html", "http://b.example.com/s.css", true},
        {"http://a.example.com/p.html", "https://b.example.com/i.png", true},
        {"https://a.example.com/p.html", "file:///etc/passwd", false},
        {"http://a.example.com/p.html", "FILE:///etc/passwd", false},
        {"http://a.example.com/p.html", site + "/i.png", false},
        {"http://a.example.com/p.html", "html://html/ps/html/article_detail.html", false},
        {"http://a.example.com/p.html", "data:text/css,p{}", false},
        {"http://a.example.com/p.html", "about:blank", false},
        // A page shown from HTML text without an address: the web only.
        {"about:blank", "https://b.example.com/i.png", true},
        {"about:blank", "file:///etc/passwd", false},
        {"about:blank", "about:blank", false},
        // A local template of the static-files package: its own scheme and the web.
        {"html://html/ps/html/article_detail.html", "html://html/ps/html/style.css", true},
        {"html://html/ps/html/article_detail.html", "https://b.example.com/i.png", true},
        {"html://html/ps/html/article_detail.html", "file:///etc/passwd", false},
        // A local file: files of its own folder and the web.
        {site + "/p.html", site + "/i.png", true},
        {site + "/p.html", site + "/sub/i.png", true},
        {site + "/p.html", "http://b.example.com/i.png", true},
        {site + "/p.html", other + "/i.png", false},
        {site + "/p.html", site + "/../other/i.png", false},
        {site + "/p.html", site + "/sub/..%2F..%2Fother/i.png", false},
        {site + "/p.html", site + "/out/i.png", false},  // a link inside pointing outside
        {site + "/p.html", "file://elsewhere.example.com" + (root / "site" / "i.png").string(), false},
        {site + "/p.html", "html://html/ps/html/style.css", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PlatformWebOrigin::maySubresourceLoad(*NSURL::URLWithString(row.document),
                                                        *NSURL::URLWithString(row.resource)),
                  row.allowed)
            << row.document << " → " << row.resource;
    }
    std::filesystem::remove_all(root, ec);
}

// A remote page naming a local file for each kind of sub-resource reads
// nothing; the same markup as a local file's page loads them (the recorder
// sees file loads at all).
TEST_F(WebPageHostileInputTest, ARemotePageReadsNoLocalFile) {
    writeFile("local.css", "body { background: rgb(230, 20, 20); }");
    writeFile("local.js", "document.title = 'ran';");
    writeFile("local.png", solidPalettePNG(10, 10, 230, 20, 20));
    writeFile("local.ttf", "not a font");
    const std::string f = "file://" + folder;
    serve("/importer.css", "@import url('" + f + "local.css');");
    struct Row {
        const char* kind;
        std::string markup;
        bool aLocalPageLoadsIt;
    } rows[] = {
        {"style sheet", "<link rel='stylesheet' href='" + f + "local.css'><p>x</p>", true},
        {"@import in <style>", "<style>@import url('" + f + "local.css');</style><p>x</p>", true},
        {"@import in a linked sheet", "<link rel='stylesheet' href='http://page.example.com/importer.css'><p>x</p>",
         true},
        {"image", "<img src='" + f + "local.png' width='10' height='10'>", true},
        {"background image", "<div style=\"height:10px;background:url('" + f + "local.png')\"></div>", true},
        {"list image", "<ul style=\"list-style-image:url('" + f + "local.png')\"><li>x</li></ul>", true},
        // No font is loaded for any page: the renderer draws with the platform's fonts.
        {"font",
         "<style>@font-face{font-family:Local;src:url('" + f + "local.ttf')} p{font-family:Local}</style><p>x</p>",
         false},
        {"script", "<script src='" + f + "local.js'></script>", true},
    };
    for (const Row& row : rows) {
        forgetLoads();
        auto remote = show("<html><head></head><body>" + row.markup + "</body></html>");
        picture(remote);
        EXPECT_EQ(fileLoads(), std::vector<std::string>{}) << row.kind << " of a remote page";
        EXPECT_NE(remote->documentTitle(), "ran") << row.kind;

        forgetLoads();
        auto local = show("<html><head></head><body>" + row.markup + "</body></html>", "");
        picture(local);
        EXPECT_EQ(fileLoads().empty(), !row.aLocalPageLoadsIt) << row.kind << " of a local page";
    }
}

// A remote page sending its frame or a frame of its own to a local file (a
// link, a script's location change, a frame's source) goes nowhere: the
// delegate is not asked and the file is not read. A local file's page may.
TEST_F(WebPageHostileInputTest, ARemotePageSendsNoFrameToALocalFile) {
    writeFile("secret.html", "<html><body><p>secret</p></body></html>");
    const std::string f = "file://" + folder + "secret.html";
    struct Row {
        const char* kind;
        std::string markup;
    } rows[] = {
        {"a link followed", "<a id='l' href='" + f + "'>x</a><script>document.getElementById('l').click();</script>"},
        {"a location change", "<script>location.href = '" + f + "';</script>"},
        {"a frame", "<iframe src='" + f + "'></iframe>"},
    };
    for (const Row& row : rows) {
        forgetLoads();
        auto remote = show("<html><head></head><body>" + row.markup + "</body></html>");
        runUntilIdle();
        const auto& asked = delegates.back()->asked;
        EXPECT_EQ(std::count(asked.begin(), asked.end(), f), 0) << row.kind << " of a remote page";
        EXPECT_EQ(fileLoads(), std::vector<std::string>{}) << row.kind << " of a remote page";
        EXPECT_EQ(remote->request()->URL()->absoluteString(), "http://page.example.com/page.html") << row.kind;
    }
    for (const Row& row : rows) {
        show("<html><head></head><body>" + row.markup + "</body></html>", "");
        runUntilIdle();
        EXPECT_TRUE(runUntil([&] {
            const auto& localAsked = delegates.back()->asked;
            return std::count(localAsked.begin(), localAsked.end(), f) > 0;
        })) << row.kind
            << " of a local page";
    }
}

// --- Style sheets, images and text that would end the app ---------------------

std::string hostileNested(const std::string& open, const std::string& inner, const std::string& close, int levels) {
    std::string text;
    text.reserve((open.size() + close.size()) * levels + inner.size());
    for (int i = 0; i < levels; ++i) text += open;
    text += inner;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

// Each page is drawn, quickly and in little memory, whatever its sheets,
// images and text sizes ask for; what they may have is drawn.
TEST_F(WebPageHostileInputTest, HostileSheetsImagesAndTextSizesAreDrawnWithinBounds) {
    constexpr int kLevels = 50000;
    serve("/self.css", "@import url(self.css); @import 'self.css#again'; body { background: rgb(230, 20, 20); }");
    serve("/a.css", "@import 'b.css'; body { background: rgb(230, 20, 20); }");
    serve("/b.css", "@import 'a.css'; p { color: rgb(0, 0, 200); }");
    for (int i = 0; i < 20; ++i)
        serve("/chain" + std::to_string(i) + ".css", "@import 'chain" + std::to_string(i + 1) + ".css'; p{}");
    std::string many;
    for (int i = 0; i < 100; ++i) many += "@import 'many" + std::to_string(i) + ".css';";
    serve("/many.css", many);
    serve("/nested.css", hostileNested("@media screen{", "p{color:rgb(230,20,20)}", "}", kLevels));
    const std::string big = solidPalettePNG(8000, 8000, 230, 20, 20);
    serve("/big.png", big);
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += "<img src='big.png?" + std::to_string(i) + "' width='8' height='8'>";

    struct Row {
        const char* what;
        std::string body;
        // What the page still draws: red, blue or yellow (an emoji) somewhere.
        DrawnInk ink;
        bool drawsInk;
        CGFloat scale = 2;
        CGPoint offset = CGPointZero;  // of the scroll view
    } rows[] = {
        {"a sheet that imports itself", "<link rel='stylesheet' href='self.css'><p>x</p>", {230, 20, 20}, true},
        {"two sheets that import each other",
         "<link rel='stylesheet' href='a.css'><p style='font-size:40px'>x</p>",
         {0, 0, 200},
         true},
        {"a chain of 20 imports", "<link rel='stylesheet' href='chain0.css'><p>x</p>", {0, 0, 0}, true},
        {"a sheet of 100 imports", "<link rel='stylesheet' href='many.css'><p>x</p>", {0, 0, 0}, true},
        {"50,000 nested @media",
         "<style>" + hostileNested("@media screen{", "p{color:rgb(230,20,20)}", "}", kLevels) +
             "</style><p style='font-size:40px'>x</p>",
         {230, 20, 20},
         false},
        {"50,000 nested @media in a linked sheet",
         "<link rel='stylesheet' href='nested.css'><p style='font-size:40px'>x</p>",
         {230, 20, 20},
         false},
        {"50,000 nested :not(",
         "<style>" + hostileNested("p:not(", "x", ")", kLevels) +
             "{color:rgb(0,200,0)} p{border-top:8px solid rgb(0,0,200)}</style><p>x</p>",
         {0, 0, 200},
         true},
        {"an unclosed comment",
         "<style>x/*</style><p style='color:rgb(0,0,200);font-size:40px'>x</p>",
         {0, 0, 200},
         true},
        {"forty distinct 8000×8000 images", forty, {230, 20, 20}, false},
        // The middle of the first emoji in view.
        {"four colour emoji at 4,096 px",
         "<p style='margin:0;font-size:4096px'>😀😀😀😀</p>",
         {252, 194, 27},
         true,
         3,
         {1900, 1900}},
    };
    for (const Row& row : rows) {
        forgetLoads();
        const std::size_t heapBefore = heapBytesInUse();
        const auto start = std::chrono::steady_clock::now();
        auto view = show("<html><head></head><body style='margin:0'>" + row.body + "</body></html>");
        view->scrollView()->setContentOffset(row.offset);
        auto shown = picture(view, row.scale);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double heldMB = (double(heapBytesInUse()) - double(heapBefore)) / (1024 * 1024);
        std::cout << row.what << ": drawn in " << seconds << " s, " << heldMB << " MB held after, " << webLoads().size()
                  << " loads; peak resident so far " << hostilePeakResidentMB() << " MB" << std::endl;
        ASSERT_TRUE(shown) << row.what;
        const std::size_t inked = drawnPixelsOfInk(*shown, CGRectMake(0, 0, kSize.width, kSize.height), row.ink, 60);
        EXPECT_EQ(inked > 0, row.drawsInk) << row.what << ": " << inked << " pixels of the ink";
        // What the page keeps is its few sheets and small pictures, nothing decoded large.
        EXPECT_LT(heldMB, 64) << row.what;
        views.clear();
    }
}

// The imports that were followed, as the remote host saw them.
TEST_F(WebPageHostileInputTest, ImportsAreFollowedOnceAndWithinTheirLimits) {
    serve("/self.css", "@import url(self.css); @import 'self.css#again'; body { background: rgb(230, 20, 20); }");
    for (int i = 0; i < 20; ++i)
        serve("/chain" + std::to_string(i) + ".css", "@import 'chain" + std::to_string(i + 1) + ".css'; p{}");
    std::string many;
    for (int i = 0; i < 100; ++i) many += "@import 'many" + std::to_string(i) + ".css';";
    serve("/many.css", many);
    struct Row {
        const char* sheet;
        std::size_t sheetLoads;  // the linked sheet and every import asked for
    } rows[] = {
        {"self.css", 1},
        {"chain0.css", 1 + PlatformHTMLStyleSheets::kMaximumImportDepth},
        {"many.css", 1 + PlatformHTMLStyleSheets::kMaximumImports},
    };
    for (const Row& row : rows) {
        forgetLoads();
        picture(show(std::string("<html><head><link rel='stylesheet' href='") + row.sheet + "'></head></html>"));
        std::size_t sheets = 0;
        for (const auto& load : webLoads()) sheets += load.find(".css") != std::string::npos;
        EXPECT_EQ(sheets, row.sheetLoads) << row.sheet;
    }
}

TEST(WebPageStyleSheetTextTest, CommentsGoAndNestingIsCut) {
    const int n = PlatformHTMLStyleSheets::kMaximumNesting;
    struct Row {
        std::string text, guarded;
    } rows[] = {
        {"p{color:red}", "p{color:red}"},
        {"a/**/b{}", "a b{}"},
        {"p{}/* unclosed", "p{} "},
        {"x/*", "x "},
        // A comment cannot be made of what is left around another.
        {"//**/*)*/", "/ *)*/"},
        {hostileNested("{", "p{}", "}", n - 1), hostileNested("{", "p{}", "}", n - 1)},
        {hostileNested("{", "p{}", "}", n) + "q{}", hostileNested("{", "p ", "}", n) + "q{}"},
        {hostileNested("(", "", ")", n + 5), hostileNested("(", " ", ")", n)},
        // Each kind of bracket counts on its own: closers of another kind close nothing.
        {hostileNested("{)", "", "", n + 1), hostileNested("{)", "", "", n) + " "},
        {hostileNested("[", "", "", 40), hostileNested("[", " ", "", n)},
    };
    for (const Row& row : rows) EXPECT_EQ(PlatformHTMLStyleSheets::guarded(row.text), row.guarded) << row.text;
}

TEST(WebPageStyleSheetTextTest, TheImportsThatStartASheet) {
    using Import = PlatformHTMLStyleSheets::Import;
    struct Row {
        std::string text;
        std::vector<std::pair<std::string, std::string>> imports;  // address, media
    } rows[] = {
        {"@import url(a.css); @import \"b.css\" print; @IMPORT url( 'c;d.css' ) screen and (min-width: 1px);",
         {{"a.css", ""}, {"b.css", "print"}, {"c;d.css", "screen and (min-width: 1px)"}}},
        {"@charset \"utf-8\"; @import 'a.css'", {{"a.css", ""}}},
        // After a rule, an "@import" is no import.
        {"p{} @import 'a.css';", {}},
        {"@importx 'a.css'; @import 'b.css';", {}},
        {"@import a.css; @import '' ; @import 'b.css';", {{"b.css", ""}}},
    };
    for (const Row& row : rows) {
        std::vector<std::pair<std::string, std::string>> found;
        for (const Import& import : PlatformHTMLStyleSheets::leadingImports(row.text))
            found.emplace_back(import.url, import.media);
        EXPECT_EQ(found, row.imports) << row.text;
    }
}

// A page's decoded pictures stay within its budget, and all pages' within the
// process's: the pictures past either are drawn as nothing.
TEST_F(WebPageHostileInputTest, DecodedImagesStayWithinThePagesAndTheProcesssBudgets) {
    // 2000 × 2000: four fill a page's budget, eight the process's.
    serve("/red.png", solidPalettePNG(2000, 2000, 230, 20, 20));
    auto page = [](int images, int first) {
        std::string body;
        for (int i = 0; i < images; ++i)
            body +=
                "<img src='red.png?" + std::to_string(first + i) + "' width='20' height='20' style='display:block'>";
        return "<html><body style='margin:0'>" + body + "</body></html>";
    };
    auto drawn = [&](const std::shared_ptr<UIWebView>& view, int images) {
        auto shown = picture(view);
        std::vector<bool> each;
        for (int i = 0; i < images; ++i)
            each.push_back(drawnPixelsOfInk(*shown, CGRectMake(0, 20.0 * i, 20, 20), {230, 20, 20}, 30) > 1500);
        return each;
    };
    auto one = show(page(5, 0));
    EXPECT_EQ(drawn(one, 5), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(PlatformWebImageBudget::processPixels(), 16e6);
    auto two = show(page(5, 10));
    EXPECT_EQ(drawn(two, 5), (std::vector<bool>{true, true, true, true, false}));
    auto three = show(page(2, 20));
    EXPECT_EQ(drawn(three, 2), (std::vector<bool>{false, false}));
    EXPECT_EQ(PlatformWebImageBudget::processPixels(), 32e6);
    // A page that goes gives its pixels back.
    views.erase(views.begin());
    one.reset();
    EXPECT_EQ(PlatformWebImageBudget::processPixels(), 16e6);
    auto four = show(page(2, 30));
    EXPECT_EQ(drawn(four, 2), (std::vector<bool>{true, true}));
}

}  // namespace
