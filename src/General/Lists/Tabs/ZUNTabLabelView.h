#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIView.h"

class UIColor;
class UIFont;
class UILabel;

// A text-only row: titles separated by short vertical lines (as high as the
// font's point size), gapBetweenTitles split evenly on either side of each
// line, gapFromLeading before the first title and gapToTrailing after the
// last. Every change re-makes the constraints. Main thread only.
class ZUNTabLabelView : public UIView {
public:
    ZUNTabLabelView();
    explicit ZUNTabLabelView(CGRect frame);
    ~ZUNTabLabelView() override;

    const std::vector<std::string>& titles() const { return titles_; }
    void setTitles(std::vector<std::string> titles);
    void setFont(std::shared_ptr<UIFont> font);
    void setFontColor(std::shared_ptr<UIColor> color);
    void setGapLineColor(std::shared_ptr<UIColor> color);
    void setGapBetweenTitles(double gap);
    void setGapFromLeading(double gap);
    void setGapToTrailing(double gap);
    void setGapLineWidth(double width);

    const std::vector<std::shared_ptr<UILabel>>& titleLabels() const { return titleLabels_; }
    const std::vector<std::shared_ptr<UIView>>& gapLineViews() const { return gapLineViews_; }

private:
    void setupConstraints();

    std::vector<std::string> titles_;
    std::shared_ptr<UIFont> font_;
    std::shared_ptr<UIColor> fontColor_;
    std::shared_ptr<UIColor> gapLineColor_;
    double gapBetweenTitles_ = 0;
    double gapFromLeading_ = 0;
    double gapToTrailing_ = 0;
    double gapLineWidth_ = 0;
    std::vector<std::shared_ptr<UILabel>> titleLabels_;
    std::vector<std::shared_ptr<UIView>> gapLineViews_;
};
