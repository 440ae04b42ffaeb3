#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/UIKit/UICollectionReusableView.h"

class NSLayoutConstraint;
class UIColor;
class UILabel;
class ZUNDiscoverySectionTitleDecoratorView;

// The header of a discovery section: the title on a coloured ribbon that
// rises from the top band of the section's card. The ribbon is centred with
// its bottom on the header's bottom; setTitle sizes it to the title's width +
// 2 × (text padding + bgW + fgW) by fgH, so it stands bgH above the card's
// band (fgH − bgH high). The header's own height is its user's choice. A tap
// on the ribbon runs touchedBlock. Main thread only; reused by collection
// views, so each user sets the title, the colour and the block on every use.
class ZUNDiscoverySectionTitleView : public UICollectionReusableView {
public:
    explicit ZUNDiscoverySectionTitleView(CGRect frame = CGRectZero);
    ~ZUNDiscoverySectionTitleView() override;

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ZUNDiscoverySectionTitleDecoratorView>& decoratorView() const { return decoratorView_; }
    const std::shared_ptr<UIView>& topLineView() const { return topLineView_; }
    const std::shared_ptr<UIView>& bottomView() const { return bottomView_; }

    // The label's text; setting it also sizes the ribbon.
    std::string title() const;
    void setTitle(const std::string& title);
    // The ribbon's colour.
    const std::shared_ptr<UIColor>& foregroundColor() const;
    void setForegroundColor(std::shared_ptr<UIColor> color);

    std::function<void()> touchedBlock;
    // The ribbon's touch-up-inside action: runs touchedBlock when set.
    void touched();

private:
    void createComponents();

    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<ZUNDiscoverySectionTitleDecoratorView> decoratorView_;
    std::shared_ptr<UIView> topLineView_;
    std::shared_ptr<UIView> bottomView_;
};
