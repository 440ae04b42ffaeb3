#pragma once

#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUITableViewCell.h"

class DQGIFImageView;
class NSObject;
class UICollectionView;
class UILabel;
class ZUNExpertHelpQuestionView;
class ZUNStyleSheet;

// A row of an expert area's question list: a hairline on top, the question
// view, then the expert's answer (a hairline, the orange tag with the
// expert's title lying over the start of the first line, up to three lines of
// the answer and its pictures) and a grey gap that parts it from the next
// row. A queued question shows only its question part and never looks
// selected or pressed. The list fills the cell (updateInfo), attaches the
// picture strips' data sources, sets the question view's hooks and gives the
// row its height. Lengths in design units (screen width / 720) are not
// rounded. Main thread only.
class ZUNExpertHelpTableViewCell : public ZUNUITableViewCell {
public:
    // The answer text starts after this, so the tag does not cover it.
    static constexpr const char* kExpertTagPrefix = "            ";

    ZUNExpertHelpTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    ZUNStyleSheet* css() const { return css_; }
    const std::shared_ptr<UIView>& topSeperatorLineView() const { return topSeperatorLineView_; }
    const std::shared_ptr<ZUNExpertHelpQuestionView>& questionView() const { return questionView_; }
    const std::shared_ptr<UIView>& answerView() const { return answerView_; }
    const std::shared_ptr<UILabel>& seperatorLineLabel() const { return seperatorLineLabel_; }
    const std::shared_ptr<UILabel>& expertLabel() const { return expertLabel_; }
    const std::shared_ptr<UILabel>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<UICollectionView>& answerImagesCollectionView() const { return answerImagesCollectionView_; }
    const std::shared_ptr<UIView>& bottomView() const { return bottomView_; }
    const std::shared_ptr<UILabel>& bottomSeperatorLineLabel() const { return bottomSeperatorLineLabel_; }
    const std::shared_ptr<UILabel>& bottomBlankLabel() const { return bottomBlankLabel_; }

    // A posted question (ZUNExpertHelpQuestionSnapshotModel) with its answer,
    // or a queued one (ZUNExpertHelpQuestionUploader: its retry button
    // starts the uploader, which does nothing while it runs); the tag shows
    // expertTag.
    void updateInfo(const std::shared_ptr<NSObject>& data, const std::string& expertTag);
    // True while the answer's picture strip is shown.
    bool showImages() const;

    void updateConstraints() override;
    void setSelected(bool selected, bool animated) override;
    void setHighlighted(bool highlighted, bool animated) override;
    // A touch in the answer's strip that lands on no picture is the cell's.
    std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

private:
    void setupSelf();
    void setupSubviews();
    bool showsPostedQuestion() const;

    ZUNStyleSheet* css_ = nullptr;
    std::shared_ptr<UIView> topSeperatorLineView_;
    std::shared_ptr<ZUNExpertHelpQuestionView> questionView_;
    std::shared_ptr<UIView> answerView_;
    std::shared_ptr<UILabel> seperatorLineLabel_;
    std::shared_ptr<UILabel> expertLabel_;
    std::shared_ptr<UILabel> detailLabel_;
    std::shared_ptr<UICollectionView> answerImagesCollectionView_;
    std::shared_ptr<UIView> bottomView_;
    std::shared_ptr<UILabel> bottomSeperatorLineLabel_;
    std::shared_ptr<UILabel> bottomBlankLabel_;
};

// The row shown at the top of the list while it refreshes: the looping
// "cat_loading" GIF, 24 points square in the middle, playing while the list
// scrolls. Never looks selected or pressed. Main thread only.
class ZUNExpertHelpRoundCatTableViewCell : public ZUNUITableViewCell {
public:
    static constexpr double kAnimationSide = 24;

    ZUNExpertHelpRoundCatTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    ZUNStyleSheet* css() const { return css_; }
    const std::shared_ptr<DQGIFImageView>& roundCatImageView() const { return roundCatImageView_; }

    void setSelected(bool, bool) override {}
    void setHighlighted(bool, bool) override {}

private:
    ZUNStyleSheet* css_ = nullptr;
    std::shared_ptr<DQGIFImageView> roundCatImageView_;
};
