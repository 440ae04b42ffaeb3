// Pictures of web views: what the scripts changed, style sheets, backgrounds
// and borders, scrolling, opacity, late and missing images, and the renderer
// loaded by the first picture. A page's row among the other kinds the
// platform draws is in tests/Platform/Drawing/PlatformDrawnKindsTests.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "DrawnPicture.h"
#include "LoadedWebView.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSPathUtilities.h"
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

    WebDrawnPicture(const std::shared_ptr<UIView>& view, CGSize size) {
        UIGraphicsBeginImageContextWithOptions(size, true, 2);
        UIColor::whiteColor()->setFill();
        UIRectFill(CGRectMake(0, 0, size.width, size.height));
        drawViewHierarchyInRect(view, CGRectMake(0, 0, size.width, size.height), true);
        image = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
    }
    // Pixels of the region (points) within tolerance of the colour on each channel.
    std::size_t matching(CGRect region, DrawnInk ink, int tolerance) const {
        return drawnPixelsOfInk(*image, region, ink, tolerance);
    }
    // The share of the region's pixels that match.
    double share(CGRect region, DrawnInk ink, int tolerance) const {
        const double all = double(std::ceil(region.size.width * 2) * std::ceil(region.size.height * 2));
        return all > 0 ? double(matching(region, ink, tolerance)) / all : 0;
    }
};

// A web view in a window-less picture, its page loaded from HTML.
class WebViewDrawingTest : public PlatformTest {
protected:
    static constexpr CGSize kSize{320, 240};
    std::shared_ptr<UIWebView> show(const std::string& html) {
        view = loadedWebView(kSize, html);
        return view;
    }
    WebDrawnPicture picture() const { return WebDrawnPicture(view, kSize); }
    // A file the page names by its file URL, in the page's folder.
    std::string file(const std::string& name, const std::string& bytes) {
        const std::filesystem::path folder = NSTemporaryDirectory();
        std::filesystem::create_directories(folder);
        const auto path = folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return "file://" + path.string();
    }
    static constexpr DrawnInk kRed{230, 20, 20};
    static constexpr DrawnInk kBlack{0, 0, 0};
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
    const std::string tile = drawnPNGFileURL("tile.png", drawnSolidImage(4, 4, kRed));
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
    const std::string image = drawnPNGFileURL("late.png", drawnSolidImage(20, 20, kRed));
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
