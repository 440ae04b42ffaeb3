// UIKit Dynamics and pictures of screens.
// - BM_DynamicsFrame100Items: one frame (1/60 s, four substeps) of an
//   animator moving 100 items, each on an undamped spring to its own anchor
//   (so nothing comes to rest) under gravity, plus an item behaviour over all
//   of them: what the chat list's springs cost per frame. Goal: ≤ 1 ms.
// - BM_RenderTableScreen: renderInContext of a 375 × 667 screen (a table of
//   20 subtitle cells, titles mixing Latin and CJK) into a new 2× image
//   context, text drawn through the platform's layout and PlatformTextDrawing;
//   BM_CairoTextOnly draws the same 40 strings at the same places with cairo
//   directly (cairo_show_text, the same face, a white page): the floor for
//   text pictures. Goal: the screen within 1.5× of the floor.
#include <benchmark/benchmark.h>

#include <cairo-ft.h>
#include <cairo.h>

#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGFont.h"
#include "Platform/CoreText/PlatformTextDrawing.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIAttachmentBehavior.h"
#include "Platform/UIKit/UIDynamicAnimator.h"
#include "Platform/UIKit/UIDynamicItemBehavior.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIGravityBehavior.h"
#include "Platform/UIKit/UITableView.h"

namespace {

void BM_DynamicsFrame100Items(benchmark::State& state) {
    PlatformClock::useManualClock();
    auto reference = std::make_shared<UIView>(CGRectMake(0, 0, 375, 6000));
    auto animator = UIDynamicAnimator::initWithReferenceView(reference);
    auto resistance = UIDynamicItemBehavior::initWithItems({});
    auto gravity = UIGravityBehavior::initWithItems({});
    gravity->setMagnitude(0.1);
    for (int i = 0; i < 100; ++i) {
        auto item = std::make_shared<UIView>(CGRectMake(0, i * 60.0, 375, 50));
        reference->addSubview(item);
        auto spring = UIAttachmentBehavior::initWithItem(item, CGPointMake(187.5, i * 60.0 - 15));
        spring->setLength(0);
        spring->setFrequency(1.5 + i % 7 * 0.1);
        animator->addBehavior(spring);
        resistance->addItem(item);
        gravity->addItem(item);
    }
    animator->addBehavior(resistance);
    animator->addBehavior(gravity);
    PlatformClock::advance(UIDynamicAnimator::kFrameDuration);
    for (auto _ : state) PlatformClock::advance(UIDynamicAnimator::kFrameDuration);
    if (!animator->isRunning()) state.SkipWithError("the animator came to rest");
    state.SetLabel("one frame");
}
BENCHMARK(BM_DynamicsFrame100Items)->Unit(benchmark::kMicrosecond);

std::string rowTitle(NSInteger row) {
    static const char* const kWords[] = {"公告", "Patch notes", "活动预告", "Guild war 战报", "攻略", "Q&A"};
    return std::string(kWords[row % 6]) + " #" + std::to_string(row + 1) + " 版本更新说明";
}
std::string rowDetail(NSInteger row) {
    return "3 小时前 · " + std::to_string(120 + row * 7) + " replies";
}

struct Rows : UITableViewDataSource {
    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override { return 20; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath ip) override {
        auto cell = table.dequeueReusableCellWithIdentifier("row", ip);
        cell->textLabel()->setText(rowTitle(ip.row));
        cell->detailTextLabel()->setText(rowDetail(ip.row));
        return cell;
    }
};

struct Screen {
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<UIView> root = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
    std::shared_ptr<UITableView> table = std::make_shared<UITableView>(CGRectMake(0, 0, 375, 667));
    Screen() {
        PlatformClock::useManualClock();
        root->setBackgroundColor(UIColor::whiteColor());
        table->registerClass(
            [](const std::string& id) { return std::make_shared<UITableViewCell>(UITableViewCellStyleSubtitle, id); },
            "row");
        table->setRowHeight(33);
        table->setDataSource(rows);
        root->addSubview(table);
        root->layoutIfNeeded();
    }
};

void BM_RenderTableScreen(benchmark::State& state) {
    Screen screen;
    (void)PlatformTextDrawing::face();
    size_t labels = 0;
    for (const auto& cell : screen.table->visibleCells()) labels += cell->textLabel() ? 2 : 0;
    for (auto _ : state) {
        UIGraphicsBeginImageContextWithOptions(CGSizeMake(375, 667), true, 2);
        screen.root->layer()->renderInContext(UIGraphicsGetCurrentContext());
        benchmark::DoNotOptimize(UIGraphicsGetCurrentContext());
        UIGraphicsEndImageContext();
    }
    state.SetLabel(std::to_string(labels) + " labels");
}
BENCHMARK(BM_RenderTableScreen)->Unit(benchmark::kMicrosecond);

void BM_CairoTextOnly(benchmark::State& state) {
    Screen screen;  // the same strings at the same places
    struct Placed {
        std::string text;
        double x, y, size;
    };
    std::vector<Placed> placed;
    for (const auto& cell : screen.table->visibleCells()) {
        for (auto* label : {cell->textLabel().get(), cell->detailTextLabel().get()}) {
            const CGRect r = label->convertRect(label->bounds(), screen.root);
            placed.push_back(
                {*label->text(), r.origin.x, r.origin.y + label->font()->ascender(), label->font()->pointSize()});
        }
    }
    auto font = PlatformTextDrawing::face().font;
    if (!font) {
        state.SkipWithError("no font");
        return;
    }
    cairo_font_face_t* face = font->platformCairoFace();
    for (auto _ : state) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 750, 1334);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, 2, 2);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_font_face(cr, face);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (const auto& p : placed) {
            cairo_set_font_size(cr, p.size);
            cairo_move_to(cr, p.x, p.y);
            cairo_show_text(cr, p.text.c_str());
        }
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    state.SetLabel(std::to_string(placed.size()) + " strings");
}
BENCHMARK(BM_CairoTextOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
