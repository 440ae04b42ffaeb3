#pragma once
// The title of a section of a VMRT skill grid: one left-aligned label in
// fontOfH4 and colorOfDarkerText filling the view. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UICollectionReusableView.h"

class UILabel;

class ZUNVMRTSkillCardStyleCollectionViewSectionTitleView : public UICollectionReusableView {
public:
    static std::shared_ptr<ZUNVMRTSkillCardStyleCollectionViewSectionTitleView> initWithFrame(CGRect frame);
    ZUNVMRTSkillCardStyleCollectionViewSectionTitleView(PassKey<ZUNVMRTSkillCardStyleCollectionViewSectionTitleView>,
                                                        CGRect frame);

    std::optional<std::string> title() const;
    void setTitle(std::optional<std::string> title);

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }

private:
    void setupSubviews();

    std::shared_ptr<UILabel> titleLabel_;
};
