#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class UIImageView;
class ZUNHeroFormModel;
class ZUNPRXEHeaderView;
class ZUNSingleLineLabel;

// One PRXE army: three rows (camp "大营", middle army "中军", vanguard
// "前锋", top to bottom), each with its framed title on the left, the
// general's portrait and his three tactics to the right. Slot i (0…11)
// shows the first entry of the slot list whose "pos" is i + 1; generals and
// tactics are looked up in the PRXE game data and fill in as they arrive.
// A lookup that completes after another slot list was set is dropped, so
// the latest list always wins. A tap on a slot reports the "pos" of the
// first entry whose id names the slot's record, −1 for an empty slot. The
// view never changes the slot list. Main thread only.
class ZUNPRXEHeroFormView : public UIView {
public:
    // A frame whose width differs from its height gives no view (a zero
    // frame gives one that its host sizes).
    static std::shared_ptr<ZUNPRXEHeroFormView> initWithFrame(CGRect frame);
    ZUNPRXEHeroFormView(PassKey<ZUNPRXEHeroFormView>, CGRect frame);
    ~ZUNPRXEHeroFormView() override;

    const std::shared_ptr<ZUNHeroFormModel>& heroFormModel() const { return heroFormModel_; }
    void setHeroFormModel(std::shared_ptr<ZUNHeroFormModel> heroFormModel);

    const std::function<void(std::int64_t)>& touchHeroBlock() const { return touchHeroBlock_; }
    void setTouchHeroBlock(std::function<void(std::int64_t)> block) { touchHeroBlock_ = std::move(block); }
    // Given to each slot view when it is made (later changes leave them).
    bool animateToBlur() const { return animateToBlur_; }
    void setAnimateToBlur(bool animateToBlur) { animateToBlur_ = animateToBlur; }
    // The vertical gap between two rows.
    CGFloat seperatorWidth() const { return seperatorWidth_; }
    void setSeperatorWidth(CGFloat width);

    // Position order: index i holds position i + 1; column 0 of a row a
    // general slot, columns 1-3 tactic slots. Empty until a slot list is set.
    const std::vector<std::shared_ptr<ZUNPRXEHeaderView>>& heroHeaderViews() const { return heroHeaderViews_; }
    const std::vector<std::shared_ptr<UIImageView>>& backgroundImageViews() const { return backgroundImageViews_; }
    const std::vector<std::shared_ptr<ZUNSingleLineLabel>>& campPositionLabels() const { return campPositionLabels_; }

    // Without a slot list nothing happens; else fills the twelve slots.
    void setupUI();
    // Grid geometry (from the two slot kinds' default images).
    CGRect frameForIndex(long index) const;
    CGRect campLabelframeForIndex(long row) const;
    // "战法一", "战法二", "战法三" for columns 1, 2, 3.
    static std::string getDefaultSkillNameAtIndex(long index);

    // Also colours the position titles and the slot views.
    void setBackgroundColor(std::shared_ptr<UIColor> color) override;
    void layoutSubviews() override;

    void touchHeroHeaderView(const std::shared_ptr<ZUNPRXEHeaderView>& headerView);

private:
    void createComponents();
    void createHeroHeaderViews();
    void setSubviewFrameToGrid();

    std::shared_ptr<ZUNHeroFormModel> heroFormModel_;
    std::function<void(std::int64_t)> touchHeroBlock_;
    bool animateToBlur_ = true;
    CGFloat seperatorWidth_ = 0;
    std::uint64_t fillGeneration_ = 0;  // bumped per setupUI; late lookups of an older one are dropped
    std::vector<std::shared_ptr<ZUNPRXEHeaderView>> heroHeaderViews_;
    std::vector<std::shared_ptr<UIImageView>> backgroundImageViews_;
    std::vector<std::shared_ptr<ZUNSingleLineLabel>> campPositionLabels_;
};
