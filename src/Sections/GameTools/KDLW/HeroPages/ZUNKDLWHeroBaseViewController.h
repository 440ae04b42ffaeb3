#pragma once

#include <memory>

#include "General/BaseControllers/ZUNUIViewController.h"

class ZUNKDLWHeroModel;
class ZUNKDLWHeroViewModel;
class ZUNUIWebViewWithTemplateController;

// One KDLW hero in the local template "hero_data.html", which gets the
// hero's data through "setup(<hero JSON>)" once it has loaded. Setting a hero
// reloads the template at once when the view is loaded, else once on load;
// the title is the hero's name. Also a page of the hero-form swipe view.
// Main thread only.
class ZUNKDLWHeroBaseViewController : public ZUNUIViewController {
public:
    static constexpr const char* kTemplateBase = "html://html/ps/html";
    static constexpr const char* kTemplateName = "hero_data.html";

    ZUNKDLWHeroBaseViewController();
    ~ZUNKDLWHeroBaseViewController() override;

    const std::shared_ptr<ZUNUIWebViewWithTemplateController>& webViewController() const { return webViewController_; }
    const std::shared_ptr<ZUNKDLWHeroViewModel>& heroViewModel() const { return heroViewModel_; }
    std::shared_ptr<ZUNKDLWHeroModel> heroModel() const;
    void setHeroModel(std::shared_ptr<ZUNKDLWHeroModel> hero);

    void viewDidLoad() override;

protected:
    // Hooks, empty here: applyStyle runs after the components are built,
    // initializeNavigationItem while they are built.
    virtual void applyStyle() {}
    virtual void initializeNavigationItem() {}
    void refresh();

private:
    void createComponents();

    std::shared_ptr<ZUNUIWebViewWithTemplateController> webViewController_;
    std::shared_ptr<ZUNKDLWHeroViewModel> heroViewModel_;
};
