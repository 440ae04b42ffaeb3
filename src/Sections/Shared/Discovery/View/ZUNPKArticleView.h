#pragma once

#include <memory>

#include "Sections/Shared/Discovery/View/ZUNArticleViewBase.h"

class UIImageView;

// The article view of the "pk" style (a two-sided debate): the graphic layout
// (picture at the top right showing "ic_pk" until the first data, title and
// detail row to its left) with the bordered tag "PK" in the detail row before
// the label badge. The tag takes the view's uiType and the read colour only
// when the view is visited and does not suppress it. The sides and counts
// belong to the article's comment area. Height: 2M + the picture's height.
class ZUNPKArticleView : public ZUNArticleViewBase {
public:
    ZUNPKArticleView(PassKey key, CGRect frame);

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ZUNArticleViewBaseLabelView>& pkLabelView() const { return pkLabelView_; }

    void setData(const std::shared_ptr<ZUNNewsModel>& data) override;
    static CGFloat estimatedHeightWithData(const ZUNNewsModel& data, CGFloat width);

protected:
    void createComponents() override;
    void updateUI() override;

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<ZUNArticleViewBaseLabelView> pkLabelView_;
};

// The article view of the "exam" style (a question article): the PK view with
// the tag "问答".
class ZUNExamArticleView : public ZUNPKArticleView {
public:
    ZUNExamArticleView(PassKey key, CGRect frame);

protected:
    void createComponents() override;
};
