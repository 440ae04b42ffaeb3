#pragma once

#include <memory>

#include "Platform/UIKit/UICollectionViewCell.h"

class UIImageView;
class UILabel;
class ZUNExpertHelpModel;

// The card of one expert area in area lists: the list banner with the topic,
// the game's name and the view count, the expert's round avatar on the
// banner's bottom edge and the expert's description under it. Pressing it
// darkens the avatar. Main thread only.
class ZUNExpertHelpEntryCollectionViewCell : public UICollectionViewCell {
public:
    explicit ZUNExpertHelpEntryCollectionViewCell(CGRect frame);

    const std::shared_ptr<ZUNExpertHelpModel>& model() const { return model_; }
    void setModel(std::shared_ptr<ZUNExpertHelpModel> model);

    const std::shared_ptr<UIImageView>& bannerImageView() const { return bannerImageView_; }
    const std::shared_ptr<UILabel>& topicLabel() const { return topicLabel_; }
    const std::shared_ptr<UILabel>& gameNameLabel() const { return gameNameLabel_; }
    const std::shared_ptr<UILabel>& viewCountLabel() const { return viewCountLabel_; }
    const std::shared_ptr<UIImageView>& headerImageView() const { return headerImageView_; }
    const std::shared_ptr<UIView>& headerImageMaskView() const { return headerImageMaskView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }

    // helpEntryHeight of the expert-help sheet.
    static double estimatedHeight();

    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

private:
    void createComponents();
    void setupUI();

    std::shared_ptr<ZUNExpertHelpModel> model_;
    std::shared_ptr<UIImageView> bannerImageView_;
    std::shared_ptr<UILabel> topicLabel_;
    std::shared_ptr<UILabel> gameNameLabel_;
    std::shared_ptr<UILabel> viewCountLabel_;
    std::shared_ptr<UIImageView> headerImageView_;
    std::shared_ptr<UIView> headerImageMaskView_;
    std::shared_ptr<UILabel> nameLabel_;
};
