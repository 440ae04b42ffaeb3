#pragma once
// The PRXE line-up rows of the lists, the search and the detail page's head.
// The base cell holds what every row has: the card (mainView), the comment,
// like and bookmark bar with the line above it, the formation (made by the
// rows), the separator lines and the press mask. The rows fill themselves
// from a PRXE line-up record; heights come from the record's cell layout.
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UITableViewCell.h"

class CALayer;
class UIButton;
class UIColor;
class ZUNLineupModel;
class ZUNPRXEGCStyleSheet;
class ZUNPRXEHeroFormView;
class ZUNPRXELineupOperationView;

class ZUNPRXELineupTableViewCell : public UITableViewCell {
public:
    using CellBlock = std::function<void(const std::shared_ptr<ZUNPRXELineupTableViewCell>&)>;

    ZUNPRXELineupTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    ~ZUNPRXELineupTableViewCell() override;

    // Base: nothing. Rows fill themselves (simplified or full time).
    virtual void setSelfView(const std::shared_ptr<ZUNLineupModel>& model, bool simplifiedTime);
    // Base: nothing. Rows colour their texts and formation.
    virtual void setPerformanceWithBackgroundColor(const std::shared_ptr<UIColor>& color);
    virtual void setHeaderViewPerformanceWithBackgroundColor(const std::shared_ptr<UIColor>& color);
    // The pressed look: one mask layer under the card, between the player
    // header and the bar; showing twice leaves one mask, hiding without a
    // mask changes nothing.
    void showMaskLayer();
    void hideMaskLayer();
    // Forwards to the bar (opens the detail page).
    void commentButtonClickAction(const std::shared_ptr<UIButton>& sender, bool shouldScroll);

    void layoutSubviews() override;
    // No selection or highlight look of their own.
    using UITableViewCell::setHighlighted;
    using UITableViewCell::setSelected;
    void setSelected(bool selected, bool animated) override;
    void setHighlighted(bool highlighted, bool animated) override;

    ZUNPRXEGCStyleSheet* css() const { return css_; }
    const std::shared_ptr<UIView>& mainView() const { return mainView_; }
    const std::shared_ptr<ZUNPRXELineupOperationView>& operationView() const { return operationView_; }
    bool needOperationView() const { return needOperationView_; }
    void setNeedOperationView(bool need) { needOperationView_ = need; }
    const std::shared_ptr<ZUNPRXEHeroFormView>& heroFormView() const { return heroFormView_; }
    const std::shared_ptr<UIView>& topLineView() const { return topLineView_; }
    const std::shared_ptr<UIView>& bottomLineView() const { return bottomLineView_; }
    const std::shared_ptr<CALayer>& maskLayer() const { return maskLayer_; }
    const CellBlock& cellExpandBlock() const { return cellExpandBlock_; }
    void setCellExpandBlock(CellBlock block) { cellExpandBlock_ = std::move(block); }

protected:
    // The formation centred under the description (its size is the same for
    // every row and computed once).
    void updateHeroFormViewFrame(CGFloat descriptionBottom);
    // The record's description and formation, the bar's visibility.
    void applyOperationViewVisibility();
    void applyDefaultColors();

    ZUNPRXEGCStyleSheet* css_ = nullptr;
    std::shared_ptr<UIView> mainView_;
    std::shared_ptr<ZUNPRXELineupOperationView> operationView_;
    bool needOperationView_ = false;
    std::shared_ptr<ZUNPRXEHeroFormView> heroFormView_;
    std::shared_ptr<UIView> topLineView_;
    std::shared_ptr<UIView> bottomLineView_;
    std::shared_ptr<CALayer> maskLayer_;
    CellBlock cellExpandBlock_;

private:
    void setupSubviews();
};
