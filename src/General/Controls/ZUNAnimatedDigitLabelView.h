#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIView.h"

class CATextLayer;
class UIColor;
class UIFont;

// One digit of ZUNAnimatedDigitLabelView: a layer whose only sublayer is the
// text layer showing the digit, kept at the layer's bounds.
class ZUNAnimatedDigitLayer : public CALayer {
public:
    ZUNAnimatedDigitLayer();
    static std::shared_ptr<ZUNAnimatedDigitLayer> layer();

    // Null on presentation copies (they carry no sublayers).
    const std::shared_ptr<CATextLayer>& textLayer() const { return textLayer_; }
    void layoutSublayers() override;

    // The label's bookkeeping: the layer is fading out and goes back to the
    // pool when the fade ends, unless a new digit claims it first.
    bool fadingOut = false;

protected:
    std::shared_ptr<CALayer> makeLayerOfSameKind() const override;

private:
    struct PresentationCopy {};
    explicit ZUNAnimatedDigitLayer(PresentationCopy);
    std::shared_ptr<CATextLayer> textLayer_;
};

// A label for a non-negative whole number whose digits roll when the number
// changes. Each digit is its own layer (units digit first among the view
// layer's sublayers, the most significant digit leftmost on screen): digits
// slide to their new places, a changed digit is pushed up by the new one
// rising from below, new digits fade in and dropped ones fade out and return
// to a pool of reusable layers.
//
// Values queued while a change plays wait and play one after another; each
// step takes duration ÷ (values still waiting + 1), so a long queue catches
// up quickly. setVal / resetValue show a value at once. Main thread only.
class ZUNAnimatedDigitLabelView : public UIView {
public:
    using AlongsideAnimation = std::function<void(CGPoint digitOffset, CGSize contentSize)>;

    ZUNAnimatedDigitLabelView();
    explicit ZUNAnimatedDigitLabelView(CGRect frame);

    std::int64_t val() const { return val_; }
    // Shows max(v, 0) at once, without animation.
    void setVal(std::int64_t v);
    // Queues v and starts playing when idle.
    void enqueueValue(std::int64_t v);
    // Stops every animation, shows v at once and drops the queue.
    void resetValue(std::int64_t v);
    std::int64_t currentValue() const { return val_; }
    // The last queued value, or val when nothing waits.
    std::int64_t lastValue() const;
    const std::deque<std::int64_t>& enqueuedValues() const { return enqueuedValues_; }
    bool animating() const { return animating_; }

    const std::shared_ptr<UIFont>& font() const { return font_; }
    // Stores the font and measures the ten digits in it.
    void setFont(std::shared_ptr<UIFont> font);
    const std::shared_ptr<UIColor>& textColor() const { return textColor_; }
    // Reaches the digits at their next update.
    void setTextColor(std::shared_ptr<UIColor> color) { textColor_ = std::move(color); }
    double duration() const { return duration_; }
    void setDuration(double duration) { duration_ = duration; }
    // 0 centres the digits, 2 right-aligns them, anything else left-aligns.
    std::int64_t digitAlignment() const { return digitAlignment_; }
    void setDigitAlignment(std::int64_t alignment);
    // Called with the digits' offset and content size whenever they are laid
    // out (inside a view animation while a change plays), so an owner can move
    // neighbouring views in step.
    void setAlongsideAnimation(AlongsideAnimation block) { alongsideAnimation_ = std::move(block); }
    const std::map<std::string, CGFloat>& cachedDigitWidths() const { return cachedDigitWidths_; }
    // The font the text layers are given (the font's name).
    const std::optional<std::string>& cgFont() const { return cgFont_; }
    // Free digit layers.
    const std::set<std::shared_ptr<ZUNAnimatedDigitLayer>>& reusedLayerPool() const { return reusedLayerPool_; }
    // The digit layers on screen, units digit first.
    std::vector<std::shared_ptr<ZUNAnimatedDigitLayer>> digitLayers() const;

    CGSize intrinsicContentSize() const override;
    void layoutSubviews() override;
    // Back to 0 without animation.
    void prepareForReuse();

    // Steps, public for the owners' tests.
    // The one-character texts of v's digits, units first; nullopt for v < 0.
    static std::optional<std::vector<std::string>> digitsForValue(std::int64_t v);
    std::int64_t numberOfDigits() const;
    CGFloat digitHeight() const;
    CGSize sizeForDigitAtIndex(std::int64_t index) const;
    CGRect rectForDigitIndex(std::int64_t index) const;
    CGPoint digitRectOffset() const;
    void removeAllAnimations();

private:
    void createComponents();
    void updateDigits();
    void animateValue(std::int64_t v, std::function<void(bool)> completed);
    void animateEnqueuedValues();
    std::shared_ptr<ZUNAnimatedDigitLayer> dequeueLayer();
    void enqueueLayer(const std::shared_ptr<ZUNAnimatedDigitLayer>& layer);
    void applyStyleToLayer(CATextLayer& textLayer) const;
    CGFloat digitWidth(const std::string& digit) const;
    void reviveLayer(ZUNAnimatedDigitLayer& layer);

    std::int64_t val_ = 0;
    std::deque<std::int64_t> enqueuedValues_;
    std::set<std::shared_ptr<ZUNAnimatedDigitLayer>> reusedLayerPool_;
    std::map<std::string, CGFloat> cachedDigitWidths_;
    std::optional<std::string> cgFont_;
    bool animating_ = false;
    std::shared_ptr<UIColor> textColor_;
    std::shared_ptr<UIFont> font_;
    double duration_ = 0.65;
    std::int64_t digitAlignment_ = 0;
    AlongsideAnimation alongsideAnimation_;
    // Bumped when animations are stopped, so completions of a stopped step
    // do nothing.
    std::uint64_t stepGeneration_ = 0;
};
