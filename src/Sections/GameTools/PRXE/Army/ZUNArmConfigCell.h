#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UICollectionViewCell.h"

class CALayer;
class UIButton;
class UIColor;
class UIImage;
class UIImageView;
class UILabel;

// A cell of the army configuration grid: an icon, a name, a delete button
// and an add mark, with a highlight layer over the cell while touched. The
// two kinds below supply the images and the layout. Main thread only.
class ZUNArmConfigCell : public UICollectionViewCell {
public:
    explicit ZUNArmConfigCell(CGRect frame);
    ~ZUNArmConfigCell() override;

    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UIButton>& deleteButton() const { return deleteButton_; }
    const std::shared_ptr<UIImageView>& croseImageView() const { return croseImageView_; }
    const std::shared_ptr<CALayer>& highlightedLayer() const { return highlightedLayer_; }

    const std::string& name() const { return name_; }
    virtual void setName(const std::string& name);
    const std::optional<std::string>& iconURL() const { return iconURL_; }
    // A non-empty URL loads into the icon (the default image only when the
    // load brings none); otherwise the default image shows.
    virtual void setIconURL(const std::optional<std::string>& iconURL);
    bool isAllowedDelete() const { return isAllowedDelete_; }
    void setIsAllowedDelete(bool allowed);
    std::function<void()> deleteBlock;
    bool isShowCrose() const { return isShowCrose_; }
    virtual void setIsShowCrose(bool show) { isShowCrose_ = show; }
    void setCornerRadius(CGFloat radius);
    void setNameLabelColor(std::shared_ptr<UIColor> color);

    virtual std::shared_ptr<UIImage> defaultImage() const { return nullptr; }
    virtual std::shared_ptr<UIImage> croseImage() const { return nullptr; }
    virtual bool canHighlighted() const { return true; }
    // The icon shows nothing or the default image (a load that failed).
    bool isUseringDefaultImage() const;

    void setHighlighted(bool highlighted) override;

protected:
    // Builds the views; the kinds call it from their constructors (their
    // images are known only then) and lay the views out.
    void buildViews();

private:
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UIButton> deleteButton_;
    std::shared_ptr<UIImageView> croseImageView_;
    std::shared_ptr<CALayer> highlightedLayer_;
    std::string name_;
    std::optional<std::string> iconURL_;
    bool isAllowedDelete_ = false;
    bool isShowCrose_ = false;
};

// The general of a position: the portrait fills the cell, the name on a band
// at its foot, "点击添加武将" under the add mark while empty.
class ZUNPRXEArmConfigHeroCell : public ZUNArmConfigCell {
public:
    static constexpr const char* kTip = "点击添加武将";
    explicit ZUNPRXEArmConfigHeroCell(CGRect frame);

    const std::shared_ptr<UILabel>& tipsLabel() const { return tipsLabel_; }
    // The empty look: no name, no delete button, the tip and the add mark.
    void setDefault();
    void setName(const std::string& name) override;
    void setIconURL(const std::optional<std::string>& iconURL) override;
    std::shared_ptr<UIImage> defaultImage() const override;
    std::shared_ptr<UIImage> croseImage() const override;
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> tipsLabel_;
};

// A tactic slot of a position: the icon above the name.
class ZUNPRXEArmConfigSkillCell : public ZUNArmConfigCell {
public:
    explicit ZUNPRXEArmConfigSkillCell(CGRect frame);

    bool isDefaultSkill() const { return isDefaultSkill_; }
    // The innate tactic's slot: never deletable, never an add mark.
    void setIsDefaultSkill(bool isDefaultSkill);
    void setDefault();
    void setIsShowCrose(bool show) override;
    std::shared_ptr<UIImage> defaultImage() const override;
    std::shared_ptr<UIImage> croseImage() const override;
    bool canHighlighted() const override;
    void layoutSubviews() override;

private:
    bool isDefaultSkill_ = false;
};
