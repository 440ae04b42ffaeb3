#pragma once

#include <memory>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class UILabel;

// A title in a double frame (the position titles of PRXE formations): the
// text under an outer frame with rounded corners and an inner frame inset
// from it. The text is shown as given, so a stacked title carries its line
// breaks ("大\n营"). Main thread only.
class ZUNSingleLineLabel : public UIView {
public:
    static std::shared_ptr<ZUNSingleLineLabel> initWithFrame(CGRect frame);
    ZUNSingleLineLabel(PassKey<ZUNSingleLineLabel>, CGRect frame);
    ~ZUNSingleLineLabel() override;

    const std::shared_ptr<UILabel>& label() const { return label_; }
    const std::shared_ptr<UIView>& outsideView() const { return outsideView_; }
    const std::shared_ptr<UIView>& insideView() const { return insideView_; }

    const std::string& text() const { return text_; }
    // The inner label shows the text when it is not empty, nothing otherwise.
    void setText(const std::string& text);
    // Callers set false for a title on one line; the text shows unchanged
    // either way.
    bool isVerical() const { return isVerical_; }
    void setIsVerical(bool isVerical) { isVerical_ = isVerical; }

    // Also colours the inner label's background.
    void setBackgroundColor(std::shared_ptr<UIColor> color) override;
    void layoutSubviews() override;

private:
    void build();

    std::shared_ptr<UILabel> label_;
    std::shared_ptr<UIView> outsideView_;
    std::shared_ptr<UIView> insideView_;
    std::string text_;
    bool isVerical_ = true;
};
