#pragma once
// Drawn scroll steps of a list, as the feed's benchmark measures them: the
// list moved a screen's height a step from its top to its end, laid out and
// drawn into a screen-size picture at scale 2 at every step, and each step's
// main-thread CPU time kept. A case reports the median and the largest step
// (counters step_median_ms, step_max_ms) over every step of its iterations.
//
// Every case checks that its list did the work: every step had rows on
// screen, and a checking pass (untimed, the same steps drawn over a magenta
// fill) finds ink in every row wholly on screen, and in some row at every
// step: pixels of the row's rectangle unlike the rectangle's commonest
// colour. (A row cut by the screen's edge may show only its margin.) A case that did not stops with an error
// (scripts/bench then fails), so a list that draws nothing prints no figure.
//
// The first drawn step of a list in a process (fonts, glyph caches, decoded
// pictures and surfaces made the first time) is measured in a new process:
// this program run with --first-drawn-step NAME builds the list named in its
// table, lets what the building set off on other threads end (pictures
// prepared for display, rows' data read), times its first step alone and
// prints "first_step_ms=…" (exit status 0 when the rows were drawn); with
// ZUN_BENCH_PICTURES naming a folder, that step's picture is written there as
// NAME.png, to be looked at. benchDrawnStepsMain reads that option.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "BenchSmoke.h"
#include "BenchThisProgram.h"
#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIView.h"

inline double benchThreadCPUSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

class BenchDrawnSteps {
public:
    // The rows on screen now (cells, headers), each a view inside the list.
    using Rows = std::function<std::vector<std::shared_ptr<UIView>>()>;

    // Draws the list at its place on the screen: a picture of the screen's
    // size at scale 2. owner (the screen or fixture that holds the list) is
    // kept as long as the steps.
    BenchDrawnSteps(std::shared_ptr<UIScrollView> list, Rows rows, std::shared_ptr<void> owner = nullptr)
        : owner_(std::move(owner)), list_(std::move(list)), rows_(std::move(rows)) {
        size_ = UIScreen::mainScreen()->bounds().size;
    }
    ~BenchDrawnSteps() { endPicture(); }
    BenchDrawnSteps(const BenchDrawnSteps&) = delete;
    BenchDrawnSteps& operator=(const BenchDrawnSteps&) = delete;

    const std::shared_ptr<UIScrollView>& list() const { return list_; }

    // One untimed scroll (every row's cell made and drawn once, as on a list
    // scrolled before), its figures forgotten.
    void warmUp() {
        scroll();
        stepMs_.clear();
        steps_ = stepsWithRows_ = 0;
    }

    // One scroll from the top to the end, every step timed; answers the
    // steps taken.
    int scroll() {
        beginPicture();
        int steps = 0;
        forEachOffset([&](CGPoint offset) {
            const double start = benchThreadCPUSeconds();
            step(offset);
            stepMs_.push_back((benchThreadCPUSeconds() - start) * 1000);
            if (!rows_().empty()) ++stepsWithRows_;
            ++steps;
        });
        steps_ += steps;
        return steps;
    }

    // The first step alone (the list as it is, at its top), timed; its rows
    // checked afterwards. Answers its CPU milliseconds, negative when the
    // rows were not drawn.
    double firstStep() {
        beginPicture();
        const CGPoint top = list_->minimumContentOffset();
        const double ms = timedFirstStep(top);
        return checkStep(top) ? ms : -1;
    }

    // The checking pass: every step drawn over magenta; answers whether every
    // step had rows and every row on screen drew ink (why_ says which did
    // not).
    bool check() {
        bool drawn = true;
        forEachOffset([&](CGPoint offset) {
            if (drawn) drawn = checkStep(offset);
        });
        return drawn;
    }

    // The figures of the timed steps and the checks as counters; an error
    // when a step showed no rows or a row drew nothing.
    void report(benchmark::State& state) {
        if (stepMs_.empty() || stepsWithRows_ != steps_) {
            state.SkipWithError("a scroll step showed no rows");
            return;
        }
        if (!check()) {
            state.SkipWithError(why_.c_str());
            return;
        }
        std::vector<double> sorted = stepMs_;
        std::sort(sorted.begin(), sorted.end());
        state.counters["step_median_ms"] = sorted[sorted.size() / 2];
        state.counters["step_max_ms"] = sorted.back();
        state.counters["steps"] =
            static_cast<double>(steps_) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
        state.counters["rows_checked"] = static_cast<double>(rowsChecked_);
    }

    const std::vector<double>& stepMilliseconds() const { return stepMs_; }
    // The picture the last check drew.
    const std::shared_ptr<UIImage>& lastPicture() const { return lastPicture_; }
    const std::string& why() const { return why_; }

private:
    void beginPicture() {
        if (context_) return;
        UIGraphicsBeginImageContextWithOptions(size_, true, 2);
        context_ = UIGraphicsGetCurrentContext();
    }
    void endPicture() {
        if (!context_) return;
        UIGraphicsEndImageContext();
        context_ = nullptr;
    }

    // The list's offsets a screen's height apart, from its top to its end.
    template <class Visit>
    void forEachOffset(Visit&& visit) {
        const CGPoint top = list_->minimumContentOffset();
        const CGFloat end = std::max(top.y, list_->maximumContentOffset().y);
        const CGFloat height = list_->bounds().size.height;
        for (CGFloat y = top.y;; y += height) {
            visit(CGPointMake(top.x, std::min(y, end)));
            if (y >= end) break;
        }
        list_->setContentOffset(top);
        list_->layoutIfNeeded();
    }

    // Apart, so that a profiler can be pointed at the first step alone
    // (valgrind --toggle-collect='BenchDrawnSteps::timedFirstStep*').
    __attribute__((noinline)) double timedFirstStep(CGPoint offset) {
        const double start = benchThreadCPUSeconds();
        step(offset);
        return (benchThreadCPUSeconds() - start) * 1000;
    }

    // The list moved, laid out and drawn at its place in the screen's
    // picture (a layer draws in its own space, where a scrolled view's
    // bounds start at its offset: moved back by it, the picture shows the
    // rows on screen).
    void step(CGPoint offset) {
        list_->setContentOffset(offset);
        list_->layoutIfNeeded();
        const CGPoint origin = list_->convertPoint(list_->bounds().origin, nullptr);
        CGContextSaveGState(context_);
        CGContextTranslateCTM(context_, origin.x - offset.x, origin.y - offset.y);
        list_->layer()->renderInContext(context_);
        CGContextRestoreGState(context_);
    }

    // The step drawn over magenta, then every row on screen looked at.
    bool checkStep(CGPoint offset) {
        beginPicture();
        CGContextSetRGBFillColor(context_, 1, 0, 1, 1);
        CGContextFillRect(context_, CGRectMake(0, 0, size_.width, size_.height));
        step(offset);
        const auto picture = UIGraphicsGetImageFromCurrentImageContext();
        lastPicture_ = picture;
        const auto rows = rows_();
        if (!picture || rows.empty()) {
            why_ = "a step showed no rows";
            return false;
        }
        const auto& rgba = picture->pixelData();
        const auto width = static_cast<std::size_t>(picture->pixelSize().width);
        const auto height = static_cast<std::size_t>(picture->pixelSize().height);
        const CGRect screen = CGRectMake(0, 0, size_.width, size_.height);
        std::size_t inked = 0;
        for (const auto& row : rows) {
            if (row->isHidden() || row->bounds().size.height < 1) continue;
            // The row in the screen's picture.
            const CGRect frame = row->convertRect(row->bounds(), nullptr);
            const CGRect shown = CGRectIntersection(frame, screen);
            if (CGRectIsNull(shown) || shown.size.height < 8 || shown.size.width < 8) continue;
            const bool whole = CGRectEqualToRect(shown, frame);
            const auto x0 = static_cast<std::size_t>(shown.origin.x * 2),
                       y0 = static_cast<std::size_t>(shown.origin.y * 2);
            const auto x1 = std::min(width, static_cast<std::size_t>(CGRectGetMaxX(shown) * 2));
            const auto y1 = std::min(height, static_cast<std::size_t>(CGRectGetMaxY(shown) * 2));
            std::unordered_map<std::uint32_t, std::size_t> colours;
            for (std::size_t y = y0; y < y1; ++y)
                for (std::size_t x = x0; x < x1; ++x) ++colours[pixel(rgba, width, x, y)];
            std::uint32_t common = 0;
            std::size_t most = 0;
            for (const auto& [colour, count] : colours)
                if (count > most) most = count, common = colour;
            std::size_t ink = 0;
            for (std::size_t y = y0; y < y1; ++y)
                for (std::size_t x = x0; x < x1; ++x)
                    if (unlike(pixel(rgba, width, x, y), common)) ++ink;
            const std::size_t area = (x1 - x0) * (y1 - y0);
            if (ink >= std::max<std::size_t>(20, area / 500)) {
                ++inked;
                ++rowsChecked_;
            } else if (whole) {
                why_ = "a row on screen drew nothing (" + std::to_string(ink) + " pixels of ink in " +
                       std::to_string(area) + ")";
                return false;
            }
        }
        if (inked == 0) why_ = "no row on screen drew anything";
        return inked > 0;
    }

    static std::uint32_t pixel(const std::vector<std::uint8_t>& rgba, std::size_t width, std::size_t x, std::size_t y) {
        std::uint32_t value;
        std::memcpy(&value, &rgba[(y * width + x) * 4], 4);
        return value;
    }
    static bool unlike(std::uint32_t a, std::uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            if (d > 24 || d < -24) return true;
        }
        return false;
    }

    std::shared_ptr<void> owner_;
    std::shared_ptr<UIScrollView> list_;
    Rows rows_;
    CGSize size_;
    CGContextRef context_;
    std::vector<double> stepMs_;
    int steps_ = 0, stepsWithRows_ = 0, rowsChecked_ = 0;
    std::string why_;
    std::shared_ptr<UIImage> lastPicture_;
};

// The lists this program can measure in a new process, by name: each makes
// its list on screen and answers its steps.
using BenchDrawnLists = std::map<std::string, std::function<std::unique_ptr<BenchDrawnSteps>()>>;

// The rows of a collection or table view: its visible cells.
template <class List>
BenchDrawnSteps::Rows benchVisibleCells(const std::shared_ptr<List>& list) {
    return [weak = std::weak_ptr<List>(list)] {
        std::vector<std::shared_ptr<UIView>> rows;
        if (const auto shown = weak.lock())
            for (const auto& cell : shown->visibleCells()) rows.push_back(cell);
        return rows;
    };
}

// A case that scrolls the list made by make, after one untimed scroll.
inline void benchDrawnStep(benchmark::State& state, const std::function<std::unique_ptr<BenchDrawnSteps>()>& make) {
    auto steps = make();
    if (!steps) {
        state.SkipWithError("the list was not made");
        return;
    }
    // The warm-up only steadies the figures: the smoke form goes without.
    if (!benchSmoke()) steps->warmUp();
    for (auto _ : state) steps->scroll();
    steps->report(state);
}

// Runs this program with --first-drawn-step NAME; answers the step's CPU
// milliseconds, negative when the child failed.
inline double benchFirstDrawnStepInNewProcess(const std::string& name) {
    std::string text;
    double ms = -1;
    if (!benchRunThisProgram({"--first-drawn-step", name}, text)) return -1;
    const auto at = text.find("first_step_ms=");
    if (at == std::string::npos || std::sscanf(text.c_str() + at, "first_step_ms=%lf", &ms) != 1) return -1;
    return ms;
}

// A case that measures the first drawn step of the list in new processes:
// Time is the median step (manual time), first_step_max_ms the largest.
inline void benchFirstDrawnStep(benchmark::State& state, const std::string& name) {
    std::vector<double> steps;
    for (auto _ : state) {
        const double ms = benchFirstDrawnStepInNewProcess(name);
        if (ms < 0) {
            state.SkipWithError("the first drawn step's process failed or drew no rows");
            return;
        }
        state.SetIterationTime(ms / 1000);
        steps.push_back(ms);
    }
    std::sort(steps.begin(), steps.end());
    state.counters["first_step_median_ms"] = steps[steps.size() / 2];
    state.counters["first_step_max_ms"] = steps.back();
}

// main: the first drawn step of one list when asked (--first-drawn-step NAME),
// else the benchmarks.
inline int benchDrawnStepsMain(int argc, char** argv, const BenchDrawnLists& lists) {
    if (argc == 3 && std::string(argv[1]) == "--first-drawn-step") {
        const auto found = lists.find(argv[2]);
        if (found == lists.end()) return 2;
        auto steps = found->second();
        // Until the background queues have nothing under way and the main
        // queue nothing left.
        for (;;) {
            NSRunLoop::mainRunLoop()->runUntilIdle(NSDefaultRunLoopMode);
            if (PlatformDispatchBusyCount() == 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        NSRunLoop::mainRunLoop()->runUntilIdle(NSDefaultRunLoopMode);
        const double ms = steps ? steps->firstStep() : -1;
        if (ms < 0) {
            std::fprintf(stderr, "%s: %s\n", argv[2], steps ? steps->why().c_str() : "no list");
            return 1;
        }
        if (const char* folder = std::getenv("ZUN_BENCH_PICTURES"); folder && *folder) {
            const auto png = UIImagePNGRepresentation(steps->lastPicture());
            const auto path = std::filesystem::path(folder) / (std::string(argv[2]) + ".png");
            if (std::FILE* file = png ? std::fopen(path.c_str(), "wb") : nullptr) {
                std::fwrite(png->data(), 1, png->size(), file);
                std::fclose(file);
            }
        }
        std::printf("first_step_ms=%.3f\n", ms);
        std::fflush(stdout);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
