#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIView+Snapshotting.h"
#include "Platform/WebKit/UIWebView.h"
#include "PlatformTest.h"

namespace {

// A picture of a view at scale 2 over white, read by regions of points.
struct WebDrawnPicture {
    std::shared_ptr<UIImage> image;
    std::size_t width = 0, height = 0;

    WebDrawnPicture(const std::shared_ptr<UIView>& view, CGSize size) {
        UIGraphicsBeginImageContextWithOptions(size, true, 2);
        UIColor::whiteColor()->setFill();
        UIRectFill(CGRectMake(0, 0, size.width, size.height));
        drawViewHierarchyInRect(view, CGRectMake(0, 0, size.width, size.height), true);
        image = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        width = std::size_t(image->pixelSize().width);
        height = std::size_t(image->pixelSize().height);
    }
    // Pixels of the region (points) within tolerance of the colour on each channel.
    std::size_t matching(CGRect region, const std::array<int, 3>& rgb, int tolerance) const {
        const auto& data = image->pixelData();
        const std::size_t x0 = std::size_t(std::max(0.0, std::floor(region.origin.x * 2)));
        const std::size_t y0 = std::size_t(std::max(0.0, std::floor(region.origin.y * 2)));
        const std::size_t x1 = std::min(width, std::size_t(std::ceil(CGRectGetMaxX(region) * 2)));
        const std::size_t y1 = std::min(height, std::size_t(std::ceil(CGRectGetMaxY(region) * 2)));
        std::size_t count = 0;
        for (std::size_t y = y0; y < y1; ++y) {
            for (std::size_t x = x0; x < x1; ++x) {
                const std::uint8_t* p = data.data() + (y * width + x) * 4;
                bool near = true;
                for (int c = 0; c < 3; ++c) near = near && std::abs(int(p[c]) - rgb[std::size_t(c)]) <= tolerance;
                count += near;
            }
        }
        return count;
    }
    // The share of the region's pixels that match.
    double share(CGRect region, const std::array<int, 3>& rgb, int tolerance) const {
        const double all = double(std::ceil(region.size.width * 2) * std::ceil(region.size.height * 2));
        return all > 0 ? double(matching(region, rgb, tolerance)) / all : 0;
    }
};

// One row of a picture test: a view made ready to be pictured at a size, and
// the ink that must appear in it: per region, a colour (within a tolerance
// per channel) that some of its pixels have.
struct DrawnInk {
    CGRect region;
    std::array<int, 3> rgb;
    int tolerance;
};
struct DrawnKindRow {
    const char* name;
    std::function<std::pair<std::shared_ptr<UIView>, CGSize>()> build;
    std::vector<DrawnInk> inks;
};

// Files the rows' pages name by file URL, removed when the process ends.
struct WebDrawnFiles {
    std::vector<std::filesystem::path> paths;
    ~WebDrawnFiles() {
        std::error_code ec;
        for (const auto& path : paths) std::filesystem::remove(path, ec);
    }
};
WebDrawnFiles& webDrawnFiles() {
    static WebDrawnFiles files;
    return files;
}

// A PNG of one colour, written to such a file.
std::string webDrawnPNG(const std::string& name, int width, int height, std::array<std::uint8_t, 3> rgb) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {rgb[0], rgb[1], rgb[2], 255});
    const auto image = UIImage::imageWithRGBAData(std::size_t(width), std::size_t(height), std::move(pixels));
    const auto png = UIImagePNGRepresentation(image);
    const auto path = std::filesystem::temp_directory_path() / ("zun-web-drawn-" + std::to_string(::getpid()) + name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    webDrawnFiles().paths.push_back(path);
    return "file://" + path.string();
}

// A web view showing the HTML, loaded, with its images arrived.
std::shared_ptr<UIWebView> webDrawnView(CGSize size, const std::string& html) {
    auto view = std::make_shared<UIWebView>(CGRectMake(0, 0, size.width, size.height));
    view->loadHTMLString(html, NSURL::URLWithString("file:///zun-web-drawn/"));
    runUntil([&] { return !view->isLoading() && view->documentURL(); });
    // The images of the page are loaded with the document.
    runUntil([&] { return view->resourcesLoading() == 0; });
    return view;
}

const std::vector<DrawnKindRow>& webDrawnRows() {
    static const std::vector<DrawnKindRow> rows{
        {"a web page with a heading, a paragraph and an image",
         [] {
             const std::string image = webDrawnPNG("red.png", 60, 40, {230, 20, 20});
             const CGSize size{320, 300};
             return std::make_pair(std::shared_ptr<UIView>(webDrawnView(
                                       size,
                                       "<html><body style='margin:10px'>"
                                       "<h1 style='margin:0;font-size:32px;line-height:40px'>Heading</h1>"
                                       "<img src='" +
                                           image +
                                           "' width='60' height='40' style='display:block;margin:10px 0'>"
                                           "<p style='margin:0;font-size:16px'>A paragraph of text below.</p>"
                                           "</body></html>")),
                                   size);
         },
         {
             // The heading's black ink on its line, near the top.
             {CGRectMake(10, 10, 200, 40), {0, 0, 0}, 60},
             // The image's red in its box (10 + 40 + 10 down).
             {CGRectMake(14, 64, 52, 32), {230, 20, 20}, 30},
             // The paragraph's ink below the image.
             {CGRectMake(10, 110, 300, 30), {0, 0, 0}, 90},
         }},
    };
    return rows;
}

class WebPageDrawingTest : public PlatformTest {};

TEST_F(WebPageDrawingTest, EveryRowDrawsItsInkWhereItMustBe) {
    for (const auto& row : webDrawnRows()) {
        SCOPED_TRACE(row.name);
        const auto [view, size] = row.build();
        const WebDrawnPicture picture(view, size);
        for (const auto& ink : row.inks) {
            EXPECT_GT(picture.matching(ink.region, ink.rgb, ink.tolerance), 0U)
                << "no (" << ink.rgb[0] << "," << ink.rgb[1] << "," << ink.rgb[2] << ") in (" << ink.region.origin.x
                << "," << ink.region.origin.y << " " << ink.region.size.width << "x" << ink.region.size.height << ")";
        }
    }
}

// A web view in a window-less picture, its page loaded from HTML.
class WebViewDrawingTest : public PlatformTest {
protected:
    static constexpr CGSize kSize{320, 240};
    std::shared_ptr<UIWebView> show(const std::string& html) {
        view = webDrawnView(kSize, html);
        return view;
    }
    WebDrawnPicture picture() const { return WebDrawnPicture(view, kSize); }
    // A file the page names by its file URL.
    std::string file(const std::string& name, const std::string& bytes) {
        const auto path = sandboxRoot() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return "file://" + path.string();
    }
    static constexpr std::array<int, 3> kRed{230, 20, 20};
    static constexpr std::array<int, 3> kBlack{0, 0, 0};
    std::shared_ptr<UIWebView> view;
};

TEST_F(WebViewDrawingTest, WhatTheScriptsChangedIsDrawn) {
    // The markup's blue paragraph is removed and its text replaced; a red
    // heading the script makes takes its place at the top.
    show(
        "<html><body style='margin:0'><p id='old' style='color:#0000ff;font-size:30px;margin:0'>Old text</p>"
        "<section id='s'></section><p id='t' style='margin:0'>before</p>"
        "<script>var s=document.getElementById('s'); var h=document.createElement('h1');"
        "h.textContent='Made'; h.style.color='rgb(230, 20, 20)'; h.style.margin='0'; h.style.fontSize='30px';"
        "s.appendChild(h); document.body.removeChild(document.getElementById('old'));</script></body></html>");
    auto shown = picture();
    EXPECT_GT(shown.matching(CGRectMake(0, 0, 160, 40), kRed, 40), 0U);
    EXPECT_EQ(shown.matching(CGRectMake(0, 0, 320, 240), {0, 0, 255}, 60), 0U);
    // A change after a picture shows in the next one.
    view->stringByEvaluatingJavaScriptFromString(
        "document.getElementById('t').textContent='';"
        "document.getElementById('s').style.display='none'");
    auto changed = picture();
    EXPECT_EQ(changed.matching(CGRectMake(0, 0, 320, 240), kRed, 40), 0U);
    EXPECT_EQ(changed.matching(CGRectMake(0, 0, 320, 240), kBlack, 90), 0U);
}

TEST_F(WebViewDrawingTest, StyleSheetsBackgroundsAndBordersDraw) {
    const std::string sheet = file("page.css", ".linked { background-color: rgb(20, 200, 20); height: 20px; }");
    const std::string tile = webDrawnPNG("tile.png", 4, 4, {230, 20, 20});
    show("<html><head><link rel='stylesheet' href='" + sheet +
         "'><style>body{margin:0;background:#ffff00} .b{border:4px solid rgb(0,0,200);height:20px;margin-top:10px}"
         "</style></head><body><div class='linked'></div><div class='b'></div>"
         "<div style=\"height:30px;margin-top:10px;background:url('" +
         tile + "') repeat-x\"></div><a href='x.html' style='font-size:30px'>link</a></body></html>");
    // The style sheets' images are asked for by the first picture.
    EXPECT_EQ(picture().share(CGRectMake(0, 70, 320, 4), kRed, 30), 0);
    ASSERT_TRUE(runUntil([&] { return view->resourcesLoading() == 0; }));
    auto shown = picture();
    // The linked sheet's green band, the yellow page around it.
    EXPECT_EQ(shown.share(CGRectMake(0, 0, 320, 20), {20, 200, 20}, 30), 1);
    EXPECT_EQ(shown.share(CGRectMake(0, 20, 320, 10), {255, 255, 0}, 10), 1);
    // The blue border's top and left sides, the yellow inside it.
    EXPECT_GT(shown.share(CGRectMake(0, 30, 320, 4), {0, 0, 200}, 30), 0.99);
    EXPECT_EQ(shown.share(CGRectMake(0, 34, 4, 20), {0, 0, 200}, 30), 1);
    EXPECT_EQ(shown.share(CGRectMake(4, 34, 312, 20), {255, 255, 0}, 10), 1);
    // The tile repeated across, one tile high (4 points), yellow below it.
    EXPECT_EQ(shown.share(CGRectMake(0, 68, 320, 4), kRed, 30), 1);
    EXPECT_EQ(shown.share(CGRectMake(0, 72, 320, 26), {255, 255, 0}, 10), 1);
    // The link in the link colour.
    EXPECT_GT(shown.share(CGRectMake(0, 98, 320, 40), {0, 0, 238}, 60), 0);
}

TEST_F(WebViewDrawingTest, TheScrollOffsetMovesThePage) {
    show(
        "<html><body style='margin:0;height:1000px'><div style='height:600px'></div>"
        "<div style='height:40px;background:rgb(230,20,20)'></div></body></html>");
    EXPECT_EQ(picture().matching(CGRectMake(0, 0, 320, 240), kRed, 30), 0U);
    view->scrollView()->setContentOffset(CGPointMake(0, 580));
    auto scrolled = picture();
    EXPECT_EQ(scrolled.share(CGRectMake(0, 20, 320, 40), kRed, 30), 1);
    EXPECT_EQ(scrolled.matching(CGRectMake(0, 0, 320, 18), kRed, 30), 0U);
    EXPECT_EQ(scrolled.matching(CGRectMake(0, 62, 320, 170), kRed, 30), 0U);
}

TEST_F(WebViewDrawingTest, AnOpaqueViewDrawsThePageOverWhite) {
    show("<html><body><p>t</p></body></html>");
    view->setBackgroundColor(UIColor::colorWithRed(0, 0.8, 0, 1));
    EXPECT_EQ(picture().matching(CGRectMake(0, 100, 320, 100), {0, 204, 0}, 10), 0U);
    // Not opaque: the page's empty room shows the view's background.
    view->setOpaque(false);
    EXPECT_EQ(picture().share(CGRectMake(0, 100, 320, 100), {0, 204, 0}, 10), 1);
}

TEST_F(WebViewDrawingTest, AnImageAScriptAddsShowsOnceItArrived) {
    const std::string image = webDrawnPNG("late.png", 20, 20, {230, 20, 20});
    show("<html><body style='margin:0'><script>var i=document.createElement('img'); i.src='" + image +
         "'; document.body.appendChild(i);</script></body></html>");
    EXPECT_EQ(view->resourcesLoading(), 0U);
    // The first picture asks for it.
    EXPECT_EQ(picture().matching(CGRectMake(0, 0, 20, 20), kRed, 30), 0U);
    EXPECT_EQ(view->resourcesLoading(), 1U);
    ASSERT_TRUE(runUntil([&] { return view->resourcesLoading() == 0; }));
    EXPECT_EQ(picture().share(CGRectMake(0, 0, 20, 20), kRed, 30), 1);
}

TEST_F(WebViewDrawingTest, AMissingImageDrawsNothingAndTheRestDraws) {
    show(
        "<html><body style='margin:0'><img src='file:///no/such.png' width='40' height='40'>"
        "<p style='margin:0;font-size:30px'>Text</p></body></html>");
    auto shown = picture();
    EXPECT_EQ(shown.matching(CGRectMake(0, 0, 320, 40), kBlack, 90), 0U);
    EXPECT_GT(shown.matching(CGRectMake(0, 40, 320, 40), kBlack, 90), 0U);
}

TEST_F(WebViewDrawingTest, TextPastTheLargestSizeIsDrawnAtIt) {
    // cairo lost a scaled font for each text drawn past 2^16 device pixels
    // (the leak checker of the checked builds saw it at exit).
    show(
        "<html><body style='margin:0'><p style='margin:0;font-size:100000px;color:rgb(230,20,20)'>&#x2588;</p>"
        "</body></html>");
    EXPECT_EQ(picture().share(CGRectMake(0, 0, 320, 240), kRed, 30), 1);
}

// Whether the renderer plugin is mapped into this process.
bool webDrawnRendererLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("PlatformHTMLRendererPlugin") != std::string::npos) return true;
    }
    return false;
}

TEST_F(WebViewDrawingTest, TheRendererIsLoadedWithTheFirstPicture) {
    show("<html><body><p>t</p><script>document.title='x'</script></body></html>");
    EXPECT_FALSE(webDrawnRendererLoaded());
    picture();
    EXPECT_TRUE(webDrawnRendererLoaded());
}

}  // namespace
