#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIControl.h"

class CALayer;
class UIColor;
class UIImage;
class UIImageView;
class UILabel;
class ZUNPRXEGeneralModel;
class ZUNPRXESkillModel;

// A tappable slot of a PRXE formation: an icon and a name. It shows its
// kind's default image at once and loads the icon of the record it holds;
// an icon that arrives after the slot was given another record is dropped.
// While pressed, a slot holding a record darkens the part the name does not
// cover; an empty slot never does. After a tap it turns highlighted on the
// next turn of the main queue and fades back. Main thread only.
class ZUNPRXEHeaderView : public UIControl {
public:
    explicit ZUNPRXEHeaderView(CGRect frame);
    ~ZUNPRXEHeaderView() override;

    const std::shared_ptr<UIImageView>& headerImageView() const { return headerImageView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<CALayer>& highlightedLayer() const { return highlightedLayer_; }

    std::string name() const;
    void setName(const std::string& name);
    void setNameLabelColor(std::shared_ptr<UIColor> color);

    // The record held: a general or a tactic (none for an empty slot).
    const std::shared_ptr<NSObject>& model() const { return model_; }
    virtual void setModel(std::shared_ptr<NSObject> model);

    // A loaded icon comes in with a cross-dissolve.
    bool animateToBlurryImage = true;

    // The part of the slot the name does not cover (zero in the base).
    virtual CGRect uncoveredAreaFrame();

    // The kind's default image and the held record's icon (none in the base).
    virtual std::shared_ptr<UIImage> defaultImage() const { return nullptr; }
    virtual std::optional<std::string> iconURL() const { return std::nullopt; }

    // Shows the default image, then loads the icon.
    void updateHeaderImage();
    void setHeaderImage(const std::shared_ptr<UIImage>& image);
    void setHeaderImageWithoutAnimation(const std::shared_ptr<UIImage>& image);
    void animateToBlurryHeaderImageView(const std::shared_ptr<UIImage>& image);

    void setHighlighted(bool highlighted) override;
    // Also colours the image view's background.
    void setBackgroundColor(std::shared_ptr<UIColor> color) override;

protected:
    // The shared set-up; each kind adds its own after it.
    virtual void build();

    std::shared_ptr<NSObject> model_;

private:
    std::shared_ptr<UIImageView> headerImageView_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<CALayer> highlightedLayer_;
};

// A general's slot: the portrait, the name on a strip along the bottom and
// the tip "未配置" while empty.
class ZUNPRXEHeroHeaderView : public ZUNPRXEHeaderView {
public:
    static std::shared_ptr<ZUNPRXEHeroHeaderView> initWithFrame(CGRect frame);
    ZUNPRXEHeroHeaderView(PassKey<ZUNPRXEHeroHeaderView>, CGRect frame);
    ~ZUNPRXEHeroHeaderView() override;

    // "img_default_wjsjk_small", loaded once per process.
    static std::shared_ptr<UIImage> classDefaultImage();
    std::shared_ptr<UIImage> defaultImage() const override { return classDefaultImage(); }
    std::optional<std::string> iconURL() const override;

    const std::shared_ptr<UILabel>& tipsLabel() const { return tipsLabel_; }
    std::shared_ptr<ZUNPRXEGeneralModel> heroModel() const;
    // A general or none: the tip shows only without one.
    void setModel(std::shared_ptr<NSObject> model) override;
    void setupUI();

    CGRect uncoveredAreaFrame() override;
    void layoutSubviews() override;

protected:
    void build() override;

private:
    std::shared_ptr<UILabel> tipsLabel_;
};

// A tactic's slot: the icon with the name under it. Without a tactic the
// name keeps what the caller put there (a placeholder) in a lighter colour.
class ZUNPRXESkillHeaderView : public ZUNPRXEHeaderView {
public:
    static std::shared_ptr<ZUNPRXESkillHeaderView> initWithFrame(CGRect frame);
    ZUNPRXESkillHeaderView(PassKey<ZUNPRXESkillHeaderView>, CGRect frame);
    ~ZUNPRXESkillHeaderView() override;

    // "img_default_zf1", loaded once per process.
    static std::shared_ptr<UIImage> classDefaultImage();
    std::shared_ptr<UIImage> defaultImage() const override { return classDefaultImage(); }
    std::optional<std::string> iconURL() const override;

    const std::shared_ptr<ZUNPRXESkillModel>& skillModel() const { return skillModel_; }
    // A tactic or none.
    void setModel(std::shared_ptr<NSObject> model) override;
    void setupUI();

    CGRect uncoveredAreaFrame() override;
    void layoutSubviews() override;
    // Also colours the name label's background.
    void setBackgroundColor(std::shared_ptr<UIColor> color) override;

protected:
    void build() override;

private:
    std::shared_ptr<ZUNPRXESkillModel> skillModel_;
};
