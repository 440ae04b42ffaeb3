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
// - BM_Render100Views_*: a screen-sized tree of 100 views (coloured cards with
//   borders, half with rounded corners, every tenth an image view) rendered
//   at scale 2 into a new opaque image context: drawing only (DrawOnly), with
//   the picture taken (TakeImage, what snapshots do), and with the taken
//   picture's straight RGBA bytes read as well (TakeImageReadPixels, what an
//   encoder does); BM_Cairo100Views draws the same shapes and images with
//   cairo directly into a new surface. Goal: TakeImage within 1.5× of cairo,
//   read from BM_Render100ViewsTakeImageVersusCairo, which times both in each
//   iteration.
#include <benchmark/benchmark.h>

#include <cairo-ft.h>
#include <cairo.h>

#include <algorithm>
#include <ctime>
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
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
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

// The 100-view tree, with what each view is, for the cairo baseline.
struct CardTree {
    std::shared_ptr<UIView> root = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
    std::shared_ptr<UIImage> picture;
    struct Card {
        CGRect frame;
        bool image;
        double red, green, blue, radius;
    };
    std::vector<Card> cards;
    CardTree() {
        root->setBackgroundColor(UIColor::whiteColor());
        std::vector<std::uint8_t> rgba(64 * 64 * 4, 180);
        picture = UIImage::imageWithRGBAData(64, 64, rgba, 2);
        for (int i = 0; i < 100; ++i) {
            CGRect frame = CGRectMake(CGFloat((i % 5) * 75), CGFloat((i / 5) * 33), 70, 30);
            std::shared_ptr<UIView> view;
            Card card{frame, i % 10 == 0, CGFloat(i % 7) / 7, 0.5, CGFloat(i % 3) / 3, i % 2 ? 6.0 : 0.0};
            if (card.image) {
                auto imageView = std::make_shared<UIImageView>(frame);
                imageView->setImage(picture);
                view = imageView;
            } else {
                view = std::make_shared<UIView>(frame);
                view->setBackgroundColor(UIColor::colorWithRed(card.red, card.green, card.blue, 1));
                view->layer()->setBorderWidth(1);
                view->layer()->setCornerRadius(card.radius);
            }
            cards.push_back(card);
            root->addSubview(view);
        }
    }
};

enum class RenderTaking { nothing, image, pixels };

// One picture of the tree through the platform; answers a pixel, so the
// work cannot be dropped.
std::size_t renderCardTreeOnce(const CardTree& tree, RenderTaking taking) {
    std::size_t pixel = 0;
    UIGraphicsBeginImageContextWithOptions(tree.root->bounds().size, true, 2);
    tree.root->layer()->renderInContext(UIGraphicsGetCurrentContext());
    if (taking != RenderTaking::nothing) {
        auto image = UIGraphicsGetImageFromCurrentImageContext();
        if (taking == RenderTaking::pixels) pixel = image->pixelData()[4000];
        benchmark::DoNotOptimize(image);
    }
    benchmark::DoNotOptimize(UIGraphicsGetCurrentContext());
    UIGraphicsEndImageContext();
    return pixel;
}

void renderCardTree(benchmark::State& state, RenderTaking taking) {
    CardTree tree;
    std::size_t sum = 0;
    for (auto _ : state) sum += renderCardTreeOnce(tree, taking);
    benchmark::DoNotOptimize(sum);
}

void BM_Render100Views_DrawOnly(benchmark::State& state) {
    renderCardTree(state, RenderTaking::nothing);
}
BENCHMARK(BM_Render100Views_DrawOnly)->Unit(benchmark::kMicrosecond);

void BM_Render100Views_TakeImage(benchmark::State& state) {
    renderCardTree(state, RenderTaking::image);
}
BENCHMARK(BM_Render100Views_TakeImage)->Unit(benchmark::kMicrosecond);

void BM_Render100Views_TakeImageReadPixels(benchmark::State& state) {
    renderCardTree(state, RenderTaking::pixels);
}
BENCHMARK(BM_Render100Views_TakeImageReadPixels)->Unit(benchmark::kMicrosecond);

void cairoRoundedRect(cairo_t* cr, CGRect r, double radius) {
    if (radius <= 0) {
        cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
        return;
    }
    const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The tree's shapes and images drawn by cairo directly into a new surface.
class CairoCardTree {
public:
    explicit CairoCardTree(const CardTree& tree) : tree_(tree) {
        picture_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(argb_.data()),
                                                       CAIRO_FORMAT_ARGB32, 64, 64, 64 * 4);
    }
    ~CairoCardTree() { cairo_surface_destroy(picture_); }
    CairoCardTree(const CairoCardTree&) = delete;
    CairoCardTree& operator=(const CairoCardTree&) = delete;

    void draw() const {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 750, 1334);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, 2, 2);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (const auto& card : tree_.cards) {
            if (card.image) {
                cairo_save(cr);
                cairo_rectangle(cr, card.frame.origin.x, card.frame.origin.y, card.frame.size.width,
                                card.frame.size.height);
                cairo_clip(cr);
                cairo_translate(cr, card.frame.origin.x, card.frame.origin.y);
                cairo_scale(cr, card.frame.size.width / 64, card.frame.size.height / 64);
                cairo_set_source_surface(cr, picture_, 0, 0);
                cairo_paint(cr);
                cairo_restore(cr);
                continue;
            }
            cairo_set_source_rgb(cr, card.red, card.green, card.blue);
            cairoRoundedRect(cr, card.frame, card.radius);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_line_width(cr, 1);
            cairoRoundedRect(cr, CGRectInset(card.frame, 0.5, 0.5), std::max(0.0, card.radius - 0.5));
            cairo_stroke(cr);
        }
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }

private:
    const CardTree& tree_;
    // The picture's premultiplied pixels, made once as the platform makes them.
    std::vector<std::uint32_t> argb_ = std::vector<std::uint32_t>(64 * 64, 0xFFB4B4B4u);
    cairo_surface_t* picture_ = nullptr;
};

void BM_Cairo100Views(benchmark::State& state) {
    CardTree tree;
    const CairoCardTree cairoTree(tree);
    for (auto _ : state) cairoTree.draw();
}
BENCHMARK(BM_Cairo100Views)->Unit(benchmark::kMicrosecond);

// The calling thread's CPU time: the pairs below compare work done on one
// thread, and on a loaded machine the thread's own clock does not count the
// time others held its core.
double threadCPUSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The goal's pair in one run: each iteration takes the platform's picture
// (renderInContext and the image) and cairo's, in alternating order, so both
// meet the same load; "ratio" is the platform's CPU time over cairo's (both
// on this thread).
void BM_Render100ViewsTakeImageVersusCairo(benchmark::State& state) {
    CardTree tree;
    const CairoCardTree cairoTree(tree);
    double platformSeconds = 0, cairoSeconds = 0;
    std::size_t sum = 0;
    bool platformFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool platform = (turn == 0) == platformFirst;
            const double start = threadCPUSeconds();
            if (platform) {
                sum += renderCardTreeOnce(tree, RenderTaking::image);
            } else {
                cairoTree.draw();
            }
            const double seconds = threadCPUSeconds() - start;
            (platform ? platformSeconds : cairoSeconds) += seconds;
        }
        platformFirst = !platformFirst;
    }
    benchmark::DoNotOptimize(sum);
    state.counters["platform_us"] = platformSeconds * 1e6 / double(state.iterations());
    state.counters["cairo_us"] = cairoSeconds * 1e6 / double(state.iterations());
    state.counters["ratio"] = platformSeconds / cairoSeconds;
}
BENCHMARK(BM_Render100ViewsTakeImageVersusCairo)->Unit(benchmark::kMicrosecond);

}  // namespace
