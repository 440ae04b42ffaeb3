// Hostile pages in a web view, from a remote host served in-process
// (InProcessWebHost): loaded,
// laid out and drawn at scale 3 until nothing they ask for is on its way.
// One case a process (--benchmark_filter) under /usr/bin/time -v gives its
// peak memory; the benchmark gives the time of a whole load and drawing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "BenchSandbox.h"
#include "BenchSmoke.h"
#include "InProcessWebHost.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIView+Snapshotting.h"
#include "Platform/WebKit/UIWebView.h"
#include "SolidPNG.h"

namespace {

class HostileBenchDelegate : public UIWebViewDelegate {
public:
    void webViewDidFinishLoad(UIWebView&) override { ended = true; }
    void didFailLoadWithError(UIWebView&, const NSErrorPtr&) override { ended = true; }
    bool ended = false;
};

std::string hostileBenchNested(const std::string& open, const std::string& inner, const std::string& close,
                               int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += inner;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

void hostileBenchServe() {
    static const bool served = [] {
        benchSandbox();
        NSURLProtocol::registerClass<InProcessWebHost::Protocol>();
        // 238 bytes, as found: a sheet importing itself.
        std::string self = "@import url(self.css);\nbody { background: #e61414; color: #ffffff; }\n";
        while (self.size() < 238) self += ' ';
        InProcessWebHost::serve("/self.css", self);
        InProcessWebHost::serve("/big.png", solidPalettePNG(8000, 8000, 230, 20, 20));
        InProcessWebHost::serve(
            "/self.html", "<html><head><link rel='stylesheet' href='self.css'></head><body><p>x</p></body></html>");
        InProcessWebHost::serve("/media.html", "<html><head><style>" +
                                                   hostileBenchNested("@media screen{", "p{color:red}", "}", 50000) +
                                                   "</style></head><body><p>x</p></body></html>");
        InProcessWebHost::serve("/not.html", "<html><head><style>" + hostileBenchNested("p:not(", "x", ")", 50000) +
                                                 "{color:red}</style></head><body><p>x</p></body></html>");
        std::string images;
        for (int i = 0; i < 40; ++i) images += "<img src='big.png?" + std::to_string(i) + "' width='8' height='8'>";
        InProcessWebHost::serve("/images.html", "<html><body>" + images + "</body></html>");
        InProcessWebHost::serve(
            "/emoji.html", "<html><body style='margin:0'><p style='margin:0;font-size:4096px'>😀😀😀😀</p></body></html>");
        return true;
    }();
    (void)served;
}

// Whether a picture has a pixel of the colour (each channel within 60).
bool hostileBenchShows(const UIImage& picture, int red, int green, int blue) {
    const auto& pixels = picture.pixelData();
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        if (std::abs(pixels[i] - red) <= 60 && std::abs(pixels[i + 1] - green) <= 60 &&
            std::abs(pixels[i + 2] - blue) <= 60)
            return true;
    }
    return false;
}

// Loads the page in a new 375 × 667 view and pictures it at scale 3 until
// what the pictures ask for has arrived; the last picture must show the
// colour when one is given.
void hostileBenchShow(benchmark::State& state, const std::string& path, const int* mustShow = nullptr,
                      CGPoint offset = CGPointZero) {
    hostileBenchServe();
    const auto loop = NSRunLoop::mainRunLoop();
    for (auto _ : state) {
        auto view = std::make_shared<UIWebView>(CGRectMake(0, 0, 375, 667));
        auto delegate = std::make_shared<HostileBenchDelegate>();
        view->setDelegate(delegate);
        view->loadRequest(NSURLRequest(*NSURL::URLWithString("http://page.example.com" + path)));
        while (!delegate->ended) loop->runMode(NSDefaultRunLoopMode, 0.01);
        view->scrollView()->setContentOffset(offset);
        for (int round = 0; round < 20; ++round) {
            while (view->resourcesLoading() > 0) loop->runMode(NSDefaultRunLoopMode, 0.01);
            UIGraphicsBeginImageContextWithOptions(CGSizeMake(375, 667), true, 3);
            UIColor::whiteColor()->setFill();
            UIRectFill(CGRectMake(0, 0, 375, 667));
            drawViewHierarchyInRect(view, CGRectMake(0, 0, 375, 667), true);
            auto picture = UIGraphicsGetImageFromCurrentImageContext();
            UIGraphicsEndImageContext();
            if (view->resourcesLoading() > 0) continue;
            if (mustShow && !hostileBenchShows(*picture, mustShow[0], mustShow[1], mustShow[2]))
                state.SkipWithError("the page does not show what it should");
            break;
        }
    }
}

void BM_SheetImportingItself(benchmark::State& state) {
    static const int red[] = {230, 20, 20};
    hostileBenchShow(state, "/self.html", red);
}
BENCHMARK(BM_SheetImportingItself)->Unit(benchmark::kMillisecond)->Iterations(benchIterations(3))->UseRealTime();

void BM_NestedMedia50000(benchmark::State& state) {
    hostileBenchShow(state, "/media.html");
}
BENCHMARK(BM_NestedMedia50000)->Unit(benchmark::kMillisecond)->Iterations(benchIterations(3))->UseRealTime();

void BM_NestedNot50000(benchmark::State& state) {
    hostileBenchShow(state, "/not.html");
}
BENCHMARK(BM_NestedNot50000)->Unit(benchmark::kMillisecond)->Iterations(benchIterations(3))->UseRealTime();

void BM_FortyImages8000Square(benchmark::State& state) {
    hostileBenchShow(state, "/images.html");
}
BENCHMARK(BM_FortyImages8000Square)->Unit(benchmark::kMillisecond)->Iterations(benchIterations(3))->UseRealTime();

void BM_FourEmojiAt4096(benchmark::State& state) {
    static const int yellow[] = {252, 210, 40};
    // The middle of the first emoji in view.
    hostileBenchShow(state, "/emoji.html", yellow, CGPointMake(1900, 1900));
}
BENCHMARK(BM_FourEmojiAt4096)->Unit(benchmark::kMillisecond)->Iterations(benchIterations(3))->UseRealTime();

}  // namespace
