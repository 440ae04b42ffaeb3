#include "AppHost/AppHostLint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>

#include "General/Controls/UIView+Toast.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Media/UIImage+ZUNDefaultPlaceholder.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/PlatformViewInspection.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UIView+Snapshotting.h"
#include "Platform/UIKit/UIVisualEffectView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {
const char* const kLintTextCut = "text cut";
const char* const kLintUnderBar = "under a bar";
const char* const kLintFlat = "flat view";
const char* const kLintNotLoaded = "image not loaded";
const char* const kLintOverlap = "texts overlap";
const char* const kLintContrast = "low contrast";
const char* const kLintFailures = "two failure placeholders";

// Below this a text's contrast with what is behind it is reported.
constexpr double kLintLeastContrast = 3.0;
// Overlaps and excesses smaller than this (points) are rounding.
constexpr CGFloat kLintSlack = 1;
// Long enough for any text's box.
constexpr CGFloat kLintUnbounded = 100000;
// A text covered this much is hidden, not cut; covered less than the least
// share, it still reads.
constexpr double kLintHiddenShare = 0.95;
constexpr double kLintCoveredShare = 0.2;
// Pixels nearer the text's colour than this (the sum of the three channels'
// differences, 0…3) are the text's own.
constexpr double kLintNearText = 0.25;

// A view as the lint sees it: where it is in the window, what of it can be
// seen (its frame within the bounds of every clipping ancestor and the
// window), and in which order it is drawn.
struct LintView {
    std::shared_ptr<UIView> view;
    std::string path;
    CGRect frame{};
    CGRect shown{};  // null rect when nothing of it can be seen
    double alpha = 1;
    std::size_t order = 0;
    bool inBar = false;
};

std::string lintNumber(CGFloat value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::round(value * 10) / 10);
    return text;
}

std::string lintSize(CGSize size) {
    return lintNumber(size.width) + " x " + lintNumber(size.height);
}

// Every view of the window the tree lists, not hidden nor transparent, in
// drawing order.
std::vector<LintView> lintCollect(const std::shared_ptr<UIWindow>& window) {
    std::vector<LintView> views;
    std::function<void(const std::shared_ptr<UIView>&, const std::string&, CGRect, double, bool)> visit =
        [&](const std::shared_ptr<UIView>& view, const std::string& path, CGRect clip, double alpha, bool inBar) {
            if (view->isHidden() || view->alpha() < 0.01) return;
            LintView seen;
            seen.view = view;
            seen.path = path;
            seen.frame = view->convertRect(view->bounds(), window);
            seen.shown = CGRectIntersection(seen.frame, clip);
            seen.alpha = alpha * view->alpha();
            seen.order = views.size();
            seen.inBar = inBar;
            const bool bar =
                std::dynamic_pointer_cast<UINavigationBar>(view) || std::dynamic_pointer_cast<UITabBar>(view);
            views.push_back(seen);
            const CGRect inner = view->clipsToBounds() ? seen.shown : clip;
            std::size_t index = 0;
            for (const auto& subview : view->subviews()) {
                if (!PlatformViewIsListedInTrees(*subview)) continue;
                visit(subview, path + (path.empty() ? "" : ".") + std::to_string(index++), inner, seen.alpha,
                      inBar || bar);
            }
        };
    visit(window, "", window->bounds(), 1, false);
    return views;
}

bool lintIsAncestorOf(const UIView& ancestor, const UIView& view) {
    for (auto v = view.superview(); v; v = v->superview())
        if (v.get() == &ancestor) return true;
    return false;
}

bool lintCanBeSeen(const LintView& seen) {
    return !CGRectIsNull(seen.shown) && seen.shown.size.width > 0 && seen.shown.size.height > 0;
}

// The index after the last view of the subtree that starts at index.
std::size_t lintSubtreeEnd(const std::vector<LintView>& views, std::size_t index) {
    std::size_t end = index + 1;
    while (end < views.size() && lintIsAncestorOf(*views[index].view, *views[end].view)) ++end;
    return end - 1;
}

std::string lintDescribe(const UIView& view) {
    std::string text = PlatformClassName(typeid(view));
    if (auto shown = PlatformViewShownText(view)) {
        std::string clipped = *shown;
        for (auto& c : clipped)
            if (c == '\n') c = ' ';
        text += " \"" + clipped + "\"";
    } else if (view.accessibilityLabel()) {
        text += " (" + *view.accessibilityLabel() + ")";
    }
    return text;
}

std::optional<std::string> lintLabelText(const UILabel& label) {
    const auto text = label.attributedText();
    if (!text || text->length() == 0) return std::nullopt;
    return text->string();
}

// Where the label's text is drawn, in its own coordinates: its used box,
// placed by its alignment and centred vertically, as the label draws it.
CGRect lintTextBox(const UILabel& label) {
    const CGRect bounds = label.bounds();
    const CGRect used = label.textRectForBounds(bounds, label.numberOfLines());
    CGFloat x = bounds.origin.x;
    if (label.textAlignment() == NSTextAlignmentCenter)
        x += (bounds.size.width - used.size.width) / 2;
    else if (label.textAlignment() == NSTextAlignmentRight)
        x += bounds.size.width - used.size.width;
    return CGRectMake(x, used.origin.y, used.size.width, used.size.height);
}

// The text needs more than the label's frame: it is truncated to the lines or
// width the label may show, or its lines are taller than the frame.
std::optional<std::string> lintTextCut(const UILabel& label) {
    const CGRect bounds = label.bounds();
    const NSInteger lines = label.numberOfLines();
    const CGSize limited = label.textRectForBounds(CGRectMake(0, 0, bounds.size.width, kLintUnbounded), lines).size;
    if (lines == 1) {
        const CGFloat needed = label.textRectForBounds(CGRectMake(0, 0, kLintUnbounded, kLintUnbounded), 1).size.width;
        const CGFloat shrunk = label.adjustsFontSizeToFitWidth() ? needed * label.minimumScaleFactor() : needed;
        if (shrunk > bounds.size.width + kLintSlack)
            return "truncated: needs " + lintNumber(needed) + " wide, has " + lintNumber(bounds.size.width);
    } else if (lines > 1) {
        const CGSize all = label.textRectForBounds(CGRectMake(0, 0, bounds.size.width, kLintUnbounded), 0).size;
        if (all.height > limited.height + kLintSlack)
            return "truncated: " + std::to_string(lines) + " lines of " + lintNumber(bounds.size.width) + " show " +
                   lintNumber(limited.height) + " of " + lintNumber(all.height) + " high";
    }
    // The glyphs of a line fill about its font's em square; the line's own
    // height (its leading) may stand out of the frame unseen.
    const auto& font = label.font();
    const CGFloat lineHeight = font ? font->lineHeight() : 0;
    const CGFloat ink = font && lineHeight > 0 ? limited.height - (lineHeight - font->pointSize()) : limited.height;
    if (ink > bounds.size.height + kLintSlack)
        return "lines cut: needs " + lintSize(CGSizeMake(std::min(limited.width, bounds.size.width), limited.height)) +
               ", has " + lintSize(bounds.size);
    return std::nullopt;
}

// The picture, if any, a view shows of its own.
std::shared_ptr<UIImage> lintImage(const UIView& view) {
    if (auto imageView = dynamic_cast<const UIImageView*>(&view)) return imageView->image();
    return nullptr;
}

bool lintHoldsContent(const UIView& view) {
    if (auto label = dynamic_cast<const UILabel*>(&view)) return lintLabelText(*label).has_value();
    return lintImage(view) != nullptr;
}

// Whether most of the picture's pixels are opaque (a picture, not a glyph on
// a clear ground).
bool lintMostlyOpaque(const UIImage& image) {
    const CGImageRef bitmap = image.CGImage();
    if (!bitmap) return false;
    if (!bitmap->hasAlpha()) return true;
    const auto& rgba = bitmap->rgba();
    std::size_t opaque = 0;
    for (std::size_t i = 3; i < rgba.size(); i += 4) opaque += rgba[i] >= 128;
    return opaque * 2 >= rgba.size() / 4;
}

// A bar that hides what lies under it: shown, and not made see-through (a
// background image of clear pixels, a clear bar tint with no image), unless a
// view of its own fills it (a blur, a coloured background).
bool lintBarHides(const UIView& bar) {
    auto navigation = dynamic_cast<const UINavigationBar*>(&bar);
    if (!navigation) return true;
    for (const auto& subview : bar.subviews()) {
        if (subview->isHidden() || subview->alpha() < 0.5) continue;
        const bool fills = CGRectContainsRect(CGRectInset(subview->frame(), -kLintSlack, -kLintSlack), bar.bounds());
        const auto& color = subview->backgroundColor();
        if (fills && (dynamic_cast<const UIVisualEffectView*>(subview.get()) || (color && color->alpha() >= 0.5)))
            return true;
    }
    if (auto image = navigation->backgroundImageForBarMetrics(UIBarMetricsDefault)) return lintMostlyOpaque(*image);
    if (const auto& tint = navigation->barTintColor()) return tint->alpha() >= 0.5;
    return true;
}

// How far (points) the scroll views around the view can carry it up from
// where it is now (out from under a bar at the bottom).
CGFloat lintScrollRoom(const std::shared_ptr<UIView>& view) {
    CGFloat room = 0;
    for (auto v = view->superview(); v; v = v->superview()) {
        auto scroll = std::dynamic_pointer_cast<UIScrollView>(v);
        if (!scroll || !scroll->isScrollEnabled()) continue;
        const UIEdgeInsets inset = scroll->contentInset();
        const CGFloat most =
            std::max(-inset.top, scroll->contentSize().height + inset.bottom - scroll->bounds().size.height);
        room += std::max<CGFloat>(0, most - scroll->contentOffset().y);
    }
    return room;
}

// The relative luminance of an sRGB colour.
double lintLuminance(const double rgb[3]) {
    double channel[3];
    for (int i = 0; i < 3; ++i) {
        const double c = rgb[i];
        channel[i] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * channel[0] + 0.7152 * channel[1] + 0.0722 * channel[2];
}

// The commonest colour (to 4 bits a channel, then averaged) of the picture's
// pixels in the rect (points) that are not near the text's colour (0…1): what
// is drawn behind the text; the text's colour itself when every pixel is
// near it (nothing but the text shows). None when the rect holds no pixel.
std::optional<std::array<double, 3>> lintBackground(const UIImage& picture, CGRect rect, const double text[3]) {
    const CGImageRef bitmap = picture.CGImage();
    if (!bitmap) return std::nullopt;
    const double scale = picture.scale() > 0 ? picture.scale() : 1;
    const long width = static_cast<long>(bitmap->width()), height = static_cast<long>(bitmap->height());
    const long x0 = std::max(0L, static_cast<long>(std::floor(rect.origin.x * scale)));
    const long y0 = std::max(0L, static_cast<long>(std::floor(rect.origin.y * scale)));
    const long x1 = std::min(width, static_cast<long>(std::ceil(CGRectGetMaxX(rect) * scale)));
    const long y1 = std::min(height, static_cast<long>(std::ceil(CGRectGetMaxY(rect) * scale)));
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    const auto& rgba = bitmap->rgba();
    struct Bucket {
        std::size_t count = 0;
        double sum[3] = {0, 0, 0};
    };
    std::unordered_map<unsigned, Bucket> buckets;
    for (long y = y0; y < y1; ++y) {
        for (long x = x0; x < x1; ++x) {
            const std::uint8_t* p = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
            double distance = 0;
            for (int i = 0; i < 3; ++i) distance += std::abs(p[i] / 255.0 - text[i]);
            if (distance < kLintNearText) continue;
            Bucket& bucket = buckets[(unsigned(p[0] >> 4) << 8) | (unsigned(p[1] >> 4) << 4) | unsigned(p[2] >> 4)];
            ++bucket.count;
            for (int i = 0; i < 3; ++i) bucket.sum[i] += p[i];
        }
    }
    const Bucket* best = nullptr;
    for (const auto& [key, bucket] : buckets)
        if (!best || bucket.count > best->count) best = &bucket;
    if (!best) return std::array<double, 3>{text[0], text[1], text[2]};
    std::array<double, 3> color{};
    for (int i = 0; i < 3; ++i) color[static_cast<std::size_t>(i)] = best->sum[i] / double(best->count) / 255.0;
    return color;
}

// The colour most of the label's text is drawn in.
std::shared_ptr<UIColor> lintTextColor(const UILabel& label) {
    const auto text = label.attributedText();
    std::shared_ptr<UIColor> color = label.textColor();
    if (!text) return color;
    NSUInteger longest = 0;
    text->enumerateAttribute(NSForegroundColorAttributeName, NSRange{0, text->length()},
                             NSAttributedStringEnumerationNone,
                             [&](const NSAttributeValue& value, NSRange range, bool&) {
                                 if (range.length <= longest) return;
                                 longest = range.length;
                                 if (auto run = value.object<UIColor>()) color = run;
                             });
    return color;
}

// The first view drawn after the text that covers some of its box with
// something opaque (a bar, a background colour, a picture), and how much of
// the box it covers; none when nothing does.
struct LintCover {
    const LintView* view = nullptr;
    CGRect covered{};
    bool bar = false;
};
LintCover lintCovering(const std::vector<LintView>& views, const LintView& text, CGRect box) {
    for (std::size_t i = text.order + 1; i < views.size(); ++i) {
        const LintView& over = views[i];
        if (!lintCanBeSeen(over) || over.alpha < 0.5 || lintIsAncestorOf(*text.view, *over.view)) continue;
        const UIView& view = *over.view;
        if (dynamic_cast<const ZUNProgressHUD*>(&view) || isShownToast(view)) {
            // What a HUD or a toast lies over is not the screen's fault;
            // neither is what lies inside them.
            i = lintSubtreeEnd(views, i);
            continue;
        }
        const bool bar = dynamic_cast<const UINavigationBar*>(&view) || dynamic_cast<const UITabBar*>(&view);
        bool opaque = bar;
        if (const auto& color = view.backgroundColor(); color && color->alpha() >= 0.5) opaque = true;
        if (auto image = lintImage(view); image && lintMostlyOpaque(*image)) opaque = true;
        if (!opaque) continue;
        const CGRect both = CGRectIntersection(over.shown, box);
        if (CGRectIsNull(both) || both.size.width <= kLintSlack || both.size.height <= kLintSlack) continue;
        return {&over, both, bar};
    }
    return {};
}

bool lintIsFailurePlaceholder(const UIView& view) {
    if (auto loading = dynamic_cast<const ZUNLoadingView*>(&view)) return loading->status() == ZUNLoadingView::Failed;
    if (auto footer = dynamic_cast<const ZUNInfiniteScrollingView*>(&view))
        return footer->state() == ZUNInfiniteScrollingView::Failed;
    return false;
}
}  // namespace

const std::vector<std::string>& AppHostLint::kinds() {
    static const std::vector<std::string> kinds{kLintTextCut, kLintUnderBar, kLintFlat,    kLintNotLoaded,
                                                kLintOverlap, kLintContrast, kLintFailures};
    return kinds;
}

double AppHostLint::contrastRatio(const double first[3], const double second[3]) {
    const double a = lintLuminance(first), b = lintLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::string AppHostLint::line(const AppHostLintFinding& finding) {
    return "[" + finding.path + "] " + finding.view + ": " + finding.kind +
           (finding.detail.empty() ? "" : " (" + finding.detail + ")");
}

std::vector<AppHostLintFinding> AppHostLint::lint(const std::shared_ptr<UIWindow>& window,
                                                  std::shared_ptr<UIImage> picture) {
    std::vector<AppHostLintFinding> findings;
    if (!window) return findings;
    if (!picture) picture = PlatformScreenPictureOfWindow(window);
    const auto views = lintCollect(window);
    const auto add = [&](const char* kind, const LintView& seen, std::string detail) {
        findings.push_back({kind, seen.path, lintDescribe(*seen.view), std::move(detail)});
    };

    // The bars that hide what is under them.
    std::vector<const LintView*> bars;
    for (const auto& seen : views) {
        if ((std::dynamic_pointer_cast<UINavigationBar>(seen.view) || std::dynamic_pointer_cast<UITabBar>(seen.view)) &&
            lintCanBeSeen(seen) && lintBarHides(*seen.view))
            bars.push_back(&seen);
    }

    std::vector<const LintView*> texts;
    std::vector<const LintView*> failures;
    for (const auto& seen : views) {
        const UIView& view = *seen.view;
        if (lintIsFailurePlaceholder(view) && lintCanBeSeen(seen)) failures.push_back(&seen);
        if (!lintHoldsContent(view)) continue;
        const auto* label = dynamic_cast<const UILabel*>(&view);

        // Flat: there, but 0 or 1 point in one dimension; a picture no
        // larger than the view in that dimension is a hairline, not flat.
        const CGSize size = view.bounds().size;
        if (CGRectIntersectsRect(seen.frame, window->bounds()) ||
            CGRectContainsPoint(window->bounds(), seen.frame.origin)) {
            const auto image = lintImage(view);
            const CGSize content = image ? image->size() : CGSizeMake(kLintUnbounded, kLintUnbounded);
            const bool flatWide = size.width <= 1 && content.width > size.width + kLintSlack;
            const bool flatHigh = size.height <= 1 && content.height > size.height + kLintSlack;
            if (flatWide || flatHigh) add(kLintFlat, seen, "frame " + lintSize(size));
        }
        if (!lintCanBeSeen(seen)) continue;

        if (label) {
            texts.push_back(&seen);
            if (auto cut = lintTextCut(*label)) add(kLintTextCut, seen, *cut);
        }

        if (auto image = lintImage(view); image && zun_isDefaultPlaceholderImage(*image))
            add(kLintNotLoaded, seen, "shows the default placeholder");

        // Under a bar drawn after it, where no scroll view can move it out.
        if (!seen.inBar) {
            for (const LintView* bar : bars) {
                if (bar->order < seen.order) continue;
                const CGRect under = CGRectIntersection(seen.shown, bar->shown);
                if (CGRectIsNull(under) || under.size.height <= kLintSlack || under.size.width <= kLintSlack) continue;
                // A background behind the whole bar is no content under it.
                if (CGRectContainsRect(CGRectInset(seen.frame, -kLintSlack, -kLintSlack), bar->frame)) continue;
                const bool atTop = CGRectGetMidY(bar->frame) < CGRectGetMidY(window->bounds());
                const CGFloat needed = atTop ? CGRectGetMaxY(bar->frame) - seen.frame.origin.y
                                             : CGRectGetMaxY(seen.frame) - bar->frame.origin.y;
                // Under a top bar, nothing a screen just opened shows may lie
                // (its lists start at their tops); under a bottom bar, what
                // its lists can scroll up into view may.
                if (!atTop && lintScrollRoom(seen.view) + kLintSlack >= needed) continue;
                add(kLintUnderBar, seen,
                    std::string(atTop ? "top " : "bottom ") + PlatformClassName(typeid(*bar->view)) + ", " +
                        lintNumber(under.size.height) + " of " + lintNumber(seen.frame.size.height) +
                        " points under it");
                break;
            }
        }
    }

    // Texts whose drawn boxes overlap, and their contrast; a text that a view
    // drawn after it covers is neither (it does not show).
    std::vector<CGRect> boxes;
    for (const LintView* seen : texts) {
        const auto& label = static_cast<const UILabel&>(*seen->view);
        CGRect box = CGRectIntersection(label.convertRect(lintTextBox(label), window), seen->shown);
        if (!CGRectIsNull(box)) {
            // Under a bar, the text is the bar's finding (or scrolls out);
            // under anything else, part of it cannot be read.
            // under anything else, part of it cannot be read (a text hidden
            // whole is no text on this screen: what is presented over it).
            const LintCover cover = lintCovering(views, *seen, box);
            const double whole = box.size.width * box.size.height;
            const double covered = cover.view ? cover.covered.size.width * cover.covered.size.height : 0;
            const bool hidden = covered >= whole * kLintHiddenShare;
            if (cover.view && !cover.bar && !hidden && covered >= whole * kLintCoveredShare) {
                const bool text = dynamic_cast<const UILabel*>(cover.view->view.get()) != nullptr;
                add(text ? kLintOverlap : kLintTextCut, *seen,
                    std::string(text ? "under" : "covered by") + " [" + cover.view->path + "] " +
                        lintDescribe(*cover.view->view) + " over " + lintSize(cover.covered.size) + " of " +
                        lintSize(box.size));
            }
            if (cover.view) box = CGRectNull;
        }
        boxes.push_back(box);
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (CGRectIsNull(boxes[i]) || boxes[i].size.width <= 0) continue;
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            if (CGRectIsNull(boxes[j])) continue;
            const CGRect both = CGRectIntersection(boxes[i], boxes[j]);
            if (CGRectIsNull(both) || both.size.width <= kLintSlack || both.size.height <= kLintSlack) continue;
            if (lintIsAncestorOf(*texts[i]->view, *texts[j]->view) ||
                lintIsAncestorOf(*texts[j]->view, *texts[i]->view))
                continue;
            add(kLintOverlap, *texts[i],
                "with [" + texts[j]->path + "] " + lintDescribe(*texts[j]->view) + ", " + lintSize(both.size));
        }
        const auto& label = static_cast<const UILabel&>(*texts[i]->view);
        const auto color = lintTextColor(label);
        CGFloat r = 0, g = 0, b = 0, a = 1;
        if (!picture || !color || !color->getRed(&r, &g, &b, &a)) continue;
        const double solid[3] = {r, g, b};
        const auto behind = lintBackground(*picture, boxes[i], solid);
        if (!behind) continue;
        const double alpha = std::clamp(a * texts[i]->alpha, 0.0, 1.0);
        const double text[3] = {r * alpha + (*behind)[0] * (1 - alpha), g * alpha + (*behind)[1] * (1 - alpha),
                                b * alpha + (*behind)[2] * (1 - alpha)};
        const double ratio = contrastRatio(text, behind->data());
        if (ratio < kLintLeastContrast) {
            char detail[96];
            std::snprintf(detail, sizeof detail, "%.2f:1, text #%02X%02X%02X on #%02X%02X%02X", ratio,
                          int(std::lround(text[0] * 255)), int(std::lround(text[1] * 255)),
                          int(std::lround(text[2] * 255)), int(std::lround((*behind)[0] * 255)),
                          int(std::lround((*behind)[1] * 255)), int(std::lround((*behind)[2] * 255)));
            add(kLintContrast, *texts[i], detail);
        }
    }

    if (failures.size() > 1) {
        std::string others;
        for (std::size_t i = 1; i < failures.size(); ++i)
            others += (others.empty() ? "" : ", ") + std::string("[") + failures[i]->path + "] " +
                      lintDescribe(*failures[i]->view);
        add(kLintFailures, *failures.front(), "and " + others);
    }
    return findings;
}
