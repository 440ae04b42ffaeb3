#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class CALayer;
class CATextLayer;
class UITapGestureRecognizer;
class ZUNHomepageStyleSheet;

// One tab of a homepage header's tab row: a large count over a short
// description, with a red underline under the selected tab. A tap runs
// touchAction only; the control changes neither its selection nor posts
// anything by itself. The layers are not clipped, so the underline (126 to
// 130 design units from the top) shows below a control made shorter.
// Main thread only.
class ZUNTwoLineLabelWithStrokeControl : public UIView {
public:
    ZUNTwoLineLabelWithStrokeControl(PassKey<ZUNTwoLineLabelWithStrokeControl>, CGRect frame = CGRectZero);
    static std::shared_ptr<ZUNTwoLineLabelWithStrokeControl> initWithFrame(CGRect frame);

    bool select() const { return select_; }
    void setSelect(bool select);
    std::uint64_t count() const { return count_; }
    void setCount(std::uint64_t count);
    const std::string& desc() const { return desc_; }
    void setDesc(const std::string& desc);
    const std::function<void()>& touchAction() const { return touchAction_; }
    void setTouchAction(std::function<void()> action) { touchAction_ = std::move(action); }

    const std::shared_ptr<CATextLayer>& countLayer() const { return countLayer_; }
    const std::shared_ptr<CATextLayer>& descLayer() const { return descLayer_; }
    const std::shared_ptr<CALayer>& strokeLayer() const { return strokeLayer_; }
    const std::shared_ptr<UITapGestureRecognizer>& tagGestureRecognizer() const { return tagGestureRecognizer_; }

    void layoutSubviews() override;

private:
    void setup();

    bool select_ = false;
    std::uint64_t count_ = 0;
    std::string desc_;
    std::function<void()> touchAction_;
    ZUNHomepageStyleSheet* css_ = nullptr;
    std::shared_ptr<CATextLayer> countLayer_;
    std::shared_ptr<CATextLayer> descLayer_;
    std::shared_ptr<CALayer> strokeLayer_;
    std::shared_ptr<UITapGestureRecognizer> tagGestureRecognizer_;
};
