#pragma once

#include <memory>

#include "Sections/Shared/Discovery/View/ZUNArticleViewBase.h"

class ZUNArticleViewBaseLabelView;

// The article view of the "text" and "vote" styles: the title on unlimited
// lines across the view (one page margin M inside each edge), the detail row
// V under it; the "投票" tag sits in the row, before the label badge, for vote
// articles only. Nothing is pinned to the bottom: the owner sizes the view by
// the estimate, round(2M + 16 + V + T) + 1 with T the title's height at the
// width less 2M (the 16 points stand for the detail row).
class ZUNTextArticleView : public ZUNArticleViewBase {
public:
    ZUNTextArticleView(PassKey key, CGRect frame);

    const std::shared_ptr<ZUNArticleViewBaseLabelView>& voteLabelView() const { return voteLabelView_; }

    void setData(const std::shared_ptr<ZUNNewsModel>& data) override;
    static CGFloat estimatedHeightWithData(const ZUNNewsModel& data, CGFloat width);

protected:
    void createComponents() override;
    void updateUI() override;

private:
    std::shared_ptr<ZUNArticleViewBaseLabelView> voteLabelView_;
};
