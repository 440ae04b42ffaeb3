#pragma once

#include <functional>
#include <memory>

#include "General/BaseControllers/ZUNUIViewController.h"

class UIButton;
class UIImage;

// The base of the game tools' database entry pages: two large picture
// buttons, the hero database above and the skill database below. Each button
// spans the view within lengthOfGlobalLeftRightMargin on both sides and keeps
// its picture's proportions (height = width × picture height / width); the
// hero button's top lies that margin below the top layout guide, the skill
// button's skillImageViewToTop below the hero button. Main thread only.
class ZUNDataBaseViewController : public ZUNUIViewController {
public:
    ZUNDataBaseViewController();
    ~ZUNDataBaseViewController() override;
    // The parameters are ignored.
    static std::shared_ptr<ZUNDataBaseViewController> initWithEntryParams(const Json& params);

    const std::shared_ptr<UIButton>& heroDBButton() const { return heroDBButton_; }
    const std::shared_ptr<UIButton>& skillDBButton() const { return skillDBButton_; }

    // Stored; once the view is loaded a picture is applied to its button at
    // once (solid style with the picture) and the layout is updated.
    const std::shared_ptr<UIImage>& heroImage() const { return heroImage_; }
    void setHeroImage(std::shared_ptr<UIImage> image);
    const std::shared_ptr<UIImage>& skillImage() const { return skillImage_; }
    void setSkillImage(std::shared_ptr<UIImage> image);

    std::function<void()> heroTouchAction;
    std::function<void()> skillTouchAction;

    // The buttons' actions: run the touch action when set.
    virtual void touchHeroDBButton();
    virtual void touchSkillDBButton();

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

protected:
    void createComponents();
    // Styles each button that has a picture and sizes both.
    void updateButtonConstraints();

private:
    std::shared_ptr<UIButton> heroDBButton_;
    std::shared_ptr<UIButton> skillDBButton_;
    std::shared_ptr<UIImage> heroImage_;
    std::shared_ptr<UIImage> skillImage_;
    std::shared_ptr<UIImage> heroImageApplied_;
    std::shared_ptr<UIImage> skillImageApplied_;
};

// The KDLW database entry ("db_list_g3"): the pictures "btn_database_wj" and
// "btn_database_jn"; the hero button pushes the hero database, the skill
// button the skill list, each with the bottom bar hidden.
class ZUNKDLWDatabaseEntryViewController : public ZUNDataBaseViewController {
public:
    static std::shared_ptr<ZUNKDLWDatabaseEntryViewController> initWithEntryParams(const Json& params);
    // Registers the screen under its class name.
    static void registerScreen();

    void viewDidLoad() override;
    void touchHeroDBButton() override;
    void touchSkillDBButton() override;
};
