/*
 * Keeps one layer per decimal digit of a whole number and slides, rewrites, adds or drops these
 * layers when the number changes. Index 0 is the units digit in digitsForValue, digitLayers and
 * the geometry methods, so one index ties text, layer and rectangle together. Immediate changes go
 * through updateDigits. Queued ones go from enqueueValue to animateEnqueuedValues, which starts
 * one animateValue step and is called again by that step's completion. animating_ keeps steps and
 * layout apart, while stepGeneration_ disarms the completions of a stopped step.
 */
#include "General/Controls/ZUNAnimatedDigitLabelView.h"

#include <algorithm>
#include <cmath>

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CATextLayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/UIScreen.h"
#include "Support/Animation/AnimatableProperty.h"
#include "Support/Animation/NSObject+PropertyAnimation.h"
#include "Support/Animation/PropertyAnimation.h"

namespace {

const char* const kDigitLabelOpacityKey = "opacity";
const char* const kDigitLabelPositionKey = "position";
const char* const kDigitLabelBoundsKey = "bounds";

std::shared_ptr<BasicPropertyAnimation> digitLabelBasic(const char* property, double duration) {
    auto animation = BasicPropertyAnimation::animation();
    animation->property = AnimatableProperty::propertyWithName(property);
    animation->duration = duration;
    return animation;
}

CGPoint digitLabelRectCentre(CGRect rect) {
    return {rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2};
}

// Clears both Core Animation's own animations (the text push, implicit changes) and the property
// animations. Stopping can run completion blocks, so callers settle fadingOut or stepGeneration_
// first.
void digitLabelStopLayer(ZUNAnimatedDigitLayer& layer) {
    layer.removeAllAnimations();
    removeAllPropertyAnimations(layer);
    if (const auto& text = layer.textLayer()) {
        text->removeAllAnimations();
        removeAllPropertyAnimations(*text);
    }
}

}  // namespace

// MARK: - ZUNAnimatedDigitLayer

ZUNAnimatedDigitLayer::ZUNAnimatedDigitLayer() {
    const CGFloat scale = UIScreen::mainScreen()->scale();
    // Layers made by hand start at scale 1, which would blur the text on a denser screen.
    setContentsScale(scale);
    textLayer_ = CATextLayer::layer();
    textLayer_->setContentsScale(scale);
    addSublayer(textLayer_);
}

// Leaves textLayer_ null, so layoutSublayers and digitLabelStopLayer test it before use.
ZUNAnimatedDigitLayer::ZUNAnimatedDigitLayer(PresentationCopy) {}

std::shared_ptr<ZUNAnimatedDigitLayer> ZUNAnimatedDigitLayer::layer() {
    return std::make_shared<ZUNAnimatedDigitLayer>();
}

std::shared_ptr<CALayer> ZUNAnimatedDigitLayer::makeLayerOfSameKind() const {
    return std::shared_ptr<ZUNAnimatedDigitLayer>(new ZUNAnimatedDigitLayer(PresentationCopy{}));
}

void ZUNAnimatedDigitLayer::layoutSublayers() {
    CALayer::layoutSublayers();
    if (textLayer_) textLayer_->setFrame(bounds());
}

// MARK: - ZUNAnimatedDigitLabelView

ZUNAnimatedDigitLabelView::ZUNAnimatedDigitLabelView() {
    createComponents();
}

ZUNAnimatedDigitLabelView::ZUNAnimatedDigitLabelView(CGRect frame) : UIView(frame) {
    createComponents();
}

void ZUNAnimatedDigitLabelView::createComponents() {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    cgFont_.reset();
    // The font comes before setVal, which lays out the first digit and needs the measured widths
    // and the line height.
    setFont(sheet->monospacedDigitFontOfPreferedSize(sheet->fontOfH6()->pointSize()));
    textColor_ = sheet->colorOfDarkText();
    duration_ = 0.65;
    setVal(0);
    enqueuedValues_.clear();
    reusedLayerPool_.clear();
    digitAlignment_ = 0;
}

std::int64_t ZUNAnimatedDigitLabelView::lastValue() const {
    return enqueuedValues_.empty() ? val_ : enqueuedValues_.back();
}

// Widths are measured once here, so layout only looks them up. Without a font the cache stays
// empty, and digitWidth and digitHeight both give 0.
void ZUNAnimatedDigitLabelView::setFont(std::shared_ptr<UIFont> font) {
    font_ = std::move(font);
    cachedDigitWidths_.clear();
    if (!font_) {
        cgFont_.reset();
        return;
    }
    const NSAttributeDictionary attributes{{NSFontAttributeName, font_}};
    for (char c = '0'; c <= '9'; ++c) {
        const std::string digit(1, c);
        cachedDigitWidths_[digit] =
            boundingRectWithSize(digit, CGSizeMake(0, 0), NSStringDrawingOptionsNone, attributes).size.width;
    }
    cgFont_ = font_->fontName();
}

void ZUNAnimatedDigitLabelView::setDigitAlignment(std::int64_t alignment) {
    if (alignment == digitAlignment_) return;
    digitAlignment_ = alignment;
    setNeedsLayout();
}

// Sublayer order carries meaning: new digits are appended and surplus ones leave from the end, so
// position i stays digit i. Layers still fading out are included, which lets a growing number
// claim them back.
std::vector<std::shared_ptr<ZUNAnimatedDigitLayer>> ZUNAnimatedDigitLabelView::digitLayers() const {
    std::vector<std::shared_ptr<ZUNAnimatedDigitLayer>> layers;
    for (const auto& sublayer : layer()->sublayers()) {
        if (auto digit = std::dynamic_pointer_cast<ZUNAnimatedDigitLayer>(sublayer)) layers.push_back(digit);
    }
    return layers;
}

// MARK: Geometry

std::optional<std::vector<std::string>> ZUNAnimatedDigitLabelView::digitsForValue(std::int64_t v) {
    if (v < 0) return std::nullopt;
    std::vector<std::string> digits;
    // The body runs before the test so that 0 still yields one digit: 0 gives {"0"}, 120 gives
    // {"0", "2", "1"}.
    do {
        digits.emplace_back(1, static_cast<char>('0' + v % 10));
        v /= 10;
    } while (v > 0);
    return digits;
}

std::int64_t ZUNAnimatedDigitLabelView::numberOfDigits() const {
    // Counted exactly: log10 of a 64-bit value rounds near powers of ten.
    std::int64_t count = 1;
    for (std::int64_t v = val_; v >= 10; v /= 10) ++count;
    return count;
}

CGFloat ZUNAnimatedDigitLabelView::digitHeight() const {
    return font_ ? font_->lineHeight() : 0;
}

CGFloat ZUNAnimatedDigitLabelView::digitWidth(const std::string& digit) const {
    const auto it = cachedDigitWidths_.find(digit);
    return it == cachedDigitWidths_.end() ? 0 : it->second;
}

CGSize ZUNAnimatedDigitLabelView::sizeForDigitAtIndex(std::int64_t index) const {
    const auto digits = digitsForValue(val_);
    if (!digits || index < 0 || index >= static_cast<std::int64_t>(digits->size())) return {0, digitHeight()};
    return {digitWidth((*digits)[static_cast<size_t>(index)]), digitHeight()};
}

CGSize ZUNAnimatedDigitLabelView::intrinsicContentSize() const {
    CGFloat width = 0;
    if (const auto digits = digitsForValue(val_)) {
        for (const auto& digit : *digits) width += digitWidth(digit);
    }
    return {width, digitHeight()};
}

// With bounds 100 wide and digits 30 wide, alignment 0 gives x = 35, alignment 2 gives 70 and
// others give 0. Digits wider than the bounds make x negative for 0 and 2.
CGPoint ZUNAnimatedDigitLabelView::digitRectOffset() const {
    const CGSize content = intrinsicContentSize();
    const CGRect b = bounds();
    CGFloat x = 0;
    if (digitAlignment_ == 0) {
        x = (b.size.width - content.width) / 2;
    } else if (digitAlignment_ == 2) {
        x = b.size.width - content.width;
    }
    return {x, (b.size.height - content.height) / 2};
}

// Sums the widths of the more significant digits, which stand to the left. For 305, index 0 (the
// 5) starts after the widths of "0" and "3", index 1 after "3" alone, and index 2 at the offset
// itself.
CGRect ZUNAnimatedDigitLabelView::rectForDigitIndex(std::int64_t index) const {
    const auto digits = digitsForValue(val_);
    CGFloat x = 0;
    if (digits) {
        for (std::int64_t j = index + 1; j < static_cast<std::int64_t>(digits->size()); ++j) {
            x += digitWidth((*digits)[static_cast<size_t>(j)]);
        }
    }
    const CGPoint offset = digitRectOffset();
    const CGSize size = sizeForDigitAtIndex(index);
    return CGRectMake(x + offset.x, offset.y, size.width, size.height);
}

// MARK: Layers

void ZUNAnimatedDigitLabelView::applyStyleToLayer(CATextLayer& textLayer) const {
    textLayer.setForegroundColor(textColor_ ? std::optional<CGColor>(textColor_->CGColor()) : std::nullopt);
    if (cgFont_) textLayer.setFontName(*cgFont_);
    if (font_) textLayer.setFontSize(font_->pointSize());
}

std::shared_ptr<ZUNAnimatedDigitLayer> ZUNAnimatedDigitLabelView::dequeueLayer() {
    std::shared_ptr<ZUNAnimatedDigitLayer> digit;
    if (!reusedLayerPool_.empty()) {
        digit = *reusedLayerPool_.begin();
        reusedLayerPool_.erase(reusedLayerPool_.begin());
    } else {
        digit = ZUNAnimatedDigitLayer::layer();
    }
    // A layer that faded out on its way to the pool is visible again.
    digit->fadingOut = false;
    digit->setOpacity(1);
    applyStyleToLayer(*digit->textLayer());
    // The blank text differs from any digit, so animateValue pushes the new digit in, and the
    // layer's previous text does not show meanwhile.
    digit->textLayer()->setString("");
    return digit;
}

void ZUNAnimatedDigitLabelView::enqueueLayer(const std::shared_ptr<ZUNAnimatedDigitLayer>& digit) {
    if (!digit) return;
    // Cleared before the animations stop: a fade-out completion run by the stop then returns at
    // its fadingOut test instead of entering this method again.
    digit->fadingOut = false;
    digit->removeFromSuperlayer();
    digitLabelStopLayer(*digit);
    reusedLayerPool_.insert(digit);
}

void ZUNAnimatedDigitLabelView::reviveLayer(ZUNAnimatedDigitLayer& digit) {
    if (!digit.fadingOut) return;
    // Claimed again before its fade-out ended: it stays.
    digit.fadingOut = false;
    // The flag is already false, so a completion run by this removal does not pool the layer. The
    // opacity may be left partway; callers bring it back to 1.
    removePropertyAnimationForKey(digit, kDigitLabelOpacityKey);
}

// MARK: Showing values

void ZUNAnimatedDigitLabelView::setVal(std::int64_t v) {
    ZUN_ASSERT_MAIN_THREAD();
    val_ = std::max<std::int64_t>(v, 0);
    CATransaction::begin();
    // Changes to such layers animate implicitly by default; with actions off the digits stand in
    // place at once.
    CATransaction::setDisableActions(true);
    updateDigits();
    CATransaction::commit();
    invalidateIntrinsicContentSize();
}

void ZUNAnimatedDigitLabelView::updateDigits() {
    const auto digits = digitsForValue(val_).value_or(std::vector<std::string>{"0"});
    // Taken before the loop adds layers, so the last loop pools just those beyond the new number:
    // from 100 to 9, layers 1 and 2 go.
    auto layers = digitLayers();
    for (size_t i = 0; i < digits.size(); ++i) {
        std::shared_ptr<ZUNAnimatedDigitLayer> digit;
        if (i < layers.size()) {
            digit = layers[i];
            reviveLayer(*digit);
            if (digit->opacity() < 1) digit->setOpacity(1);
            applyStyleToLayer(*digit->textLayer());
        } else {
            digit = dequeueLayer();
            layer()->addSublayer(digit);
        }
        digit->textLayer()->setString(digits[i]);
        digit->setFrame(rectForDigitIndex(static_cast<std::int64_t>(i)));
    }
    for (size_t i = digits.size(); i < layers.size(); ++i) enqueueLayer(layers[i]);
    if (alongsideAnimation_) alongsideAnimation_(digitRectOffset(), intrinsicContentSize());
}

void ZUNAnimatedDigitLabelView::layoutSubviews() {
    UIView::layoutSubviews();
    // While a step plays, its animations own the frames and val_ already holds the target; an
    // update here would jump straight to the end.
    if (!animating_) updateDigits();
}

// MARK: The queue

void ZUNAnimatedDigitLabelView::enqueueValue(std::int64_t v) {
    ZUN_ASSERT_MAIN_THREAD();
    enqueuedValues_.push_back(v);
    animateEnqueuedValues();
}

void ZUNAnimatedDigitLabelView::animateEnqueuedValues() {
    if (enqueuedValues_.empty() || animating_) return;
    const std::int64_t next = enqueuedValues_.front();
    enqueuedValues_.pop_front();
    // Set before animateValue, whose layoutIfNeeded reaches layoutSubviews and would otherwise
    // show the new digits without animation.
    animating_ = true;
    const std::weak_ptr<ZUNAnimatedDigitLabelView> weakSelf = self<ZUNAnimatedDigitLabelView>();
    // Holds the view weakly, so a pending step does not keep it alive. The flag is cleared before
    // the next call, which returns at once while it is set.
    animateValue(next, [weakSelf](bool) {
        auto view = weakSelf.lock();
        if (!view) return;
        view->animating_ = false;
        view->animateEnqueuedValues();
    });
}

// Plays one step in two halves: the digits slide to their new places, then changed texts are
// pushed and the bounds resized. Fades run over the whole step.
void ZUNAnimatedDigitLabelView::animateValue(std::int64_t v, std::function<void(bool)> completed) {
    val_ = std::max<std::int64_t>(v, 0);
    // The value being played has already left the queue. With a duration of 0.65, a step that
    // starts with one value waiting takes 0.325, and the last one takes 0.65.
    const double step = duration_ / static_cast<double>(enqueuedValues_.size() + 1);
    invalidateIntrinsicContentSize();
    setNeedsLayout();
    layoutIfNeeded();

    const std::uint64_t generation = stepGeneration_;
    const std::weak_ptr<ZUNAnimatedDigitLabelView> weakSelf = self<ZUNAnimatedDigitLabelView>();
    auto layers = digitLayers();
    const size_t oldCount = layers.size();
    const auto digits = digitsForValue(val_).value_or(std::vector<std::string>{"0"});
    auto sharedCompleted = std::make_shared<std::function<void(bool)>>(std::move(completed));

    for (size_t i = 0; i < digits.size(); ++i) {
        std::shared_ptr<ZUNAnimatedDigitLayer> digit;
        if (i < layers.size()) {
            digit = layers[i];
            if (digit->fadingOut) {
                reviveLayer(*digit);
                auto fadeIn = digitLabelBasic(kPropertyLayerOpacity, step);
                fadeIn->toValue = 1.0;
                addPropertyAnimation(digit, fadeIn, kDigitLabelOpacityKey);
            }
            applyStyleToLayer(*digit->textLayer());
        } else {
            digit = dequeueLayer();
            layer()->addSublayer(digit);
            digit->setOpacity(0);
            auto fadeIn = digitLabelBasic(kPropertyLayerOpacity, step);
            fadeIn->toValue = 1.0;
            addPropertyAnimation(digit, fadeIn, kDigitLabelOpacityKey);
        }

        const CGRect target = rectForDigitIndex(static_cast<std::int64_t>(i));
        const CGSize sizeBefore = digit->frame().size;
        auto move = digitLabelBasic(kPropertyLayerPosition, step / 2);
        move->fromValue = digitLabelRectCentre(digit->frame());
        move->toValue = digitLabelRectCentre(target);
        const bool mostSignificant = i + 1 == digits.size();
        const std::weak_ptr<ZUNAnimatedDigitLayer> weakDigit = digit;
        move->completionBlock = [weakSelf, weakDigit, generation, text = digits[i], target, sizeBefore, step,
                                 mostSignificant, sharedCompleted](const std::shared_ptr<PropertyAnimation>&, bool) {
            auto view = weakSelf.lock();
            auto layer = weakDigit.lock();
            // A stopped step leaves the digits as whoever stopped it set them.
            if (!view || !layer || view->stepGeneration_ != generation) return;
            const auto& textLayer = layer->textLayer();
            // Unchanged digits are not pushed: from 129 to 130 the units and tens roll, the
            // hundreds does not.
            if (textLayer->string() != text) {
                textLayer->setString(text);
                auto push = CATransition::animation();
                push->type = kCATransitionPush;
                push->subtype = kCATransitionFromBottom;
                push->duration = step / 2;
                textLayer->addAnimation(push, kCATransition);
            }
            auto resize = digitLabelBasic(kPropertyLayerBounds, step / 2);
            resize->fromValue = CGRectMake(0, 0, sizeBefore.width, sizeBefore.height);
            resize->toValue = CGRectMake(0, 0, target.size.width, target.size.height);
            // One digit alone reports the end, so completed runs at most once per step. A resize
            // that did not finish does not report.
            if (mostSignificant) {
                resize->completionBlock = [weakSelf, generation, sharedCompleted](
                                              const std::shared_ptr<PropertyAnimation>&, bool finished) {
                    auto owner = weakSelf.lock();
                    if (!owner || owner->stepGeneration_ != generation) return;
                    if (finished && *sharedCompleted) (*sharedCompleted)(finished);
                };
            }
            addPropertyAnimation(layer, resize, kDigitLabelBoundsKey);
        };
        addPropertyAnimation(digit, move, kDigitLabelPositionKey);
    }

    if (alongsideAnimation_) {
        const auto block = alongsideAnimation_;
        const CGPoint offset = digitRectOffset();
        const CGSize content = intrinsicContentSize();
        UIView::animateWithDuration(step / 2, [block, offset, content] { block(offset, content); });
    }

    for (size_t i = digits.size(); i < oldCount; ++i) {
        const auto& digit = layers[i];
        if (digit->fadingOut) continue;
        digit->fadingOut = true;
        auto fadeOut = digitLabelBasic(kPropertyLayerOpacity, step);
        fadeOut->toValue = 0.0;
        const std::weak_ptr<ZUNAnimatedDigitLayer> weakDigit = digit;
        // Has no generation test, unlike the slide: a fade-out that is stopped must still hand its
        // layer back, or the dropped digit would stay among the sublayers.
        fadeOut->completionBlock = [weakSelf, weakDigit](const std::shared_ptr<PropertyAnimation>&, bool) {
            auto view = weakSelf.lock();
            auto layer = weakDigit.lock();
            // Claimed by a newer digit (or already pooled): leave it.
            if (!view || !layer || !layer->fadingOut) return;
            view->enqueueLayer(layer);
        };
        addPropertyAnimation(digit, fadeOut, kDigitLabelOpacityKey);
    }
}

// MARK: Stopping

void ZUNAnimatedDigitLabelView::removeAllAnimations() {
    // Bumped before anything stops, because slide completions run by the stop compare against it;
    // with the old number they would start new pushes and resizes.
    ++stepGeneration_;
    // Stopping a fade-out returns its layer to the pool, which changes the
    // sublayers: walk a copy.
    for (const auto& digit : digitLayers()) digitLabelStopLayer(*digit);
}

void ZUNAnimatedDigitLabelView::resetValue(std::int64_t v) {
    ZUN_ASSERT_MAIN_THREAD();
    // Stopping comes first: fading layers return to the pool, and setVal then places the remaining
    // ones with no old slide still moving them.
    removeAllAnimations();
    setVal(v);
    enqueuedValues_.clear();
    // The stopped step's completion returns early and does not clear the flag; left set, it would
    // hold up the queue and layoutSubviews.
    animating_ = false;
}

void ZUNAnimatedDigitLabelView::prepareForReuse() {
    ZUN_ASSERT_MAIN_THREAD();
    val_ = 0;
    enqueuedValues_.clear();
    removeAllAnimations();
    updateDigits();
    // updateDigits runs here outside setVal's transaction, so its layer changes may start implicit
    // animations; the second stop takes these off again.
    removeAllAnimations();
    animating_ = false;
    invalidateIntrinsicContentSize();
}
