#pragma once

#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Platform/Foundation/PlatformObservable.h"
#include "Sections/Homepages/ViewController/ZUNOtherHomepageTabViewController.h"

class ZUNLoadingView;
class ZUNPhotosWallViewController;

// The photos tab (1) of a homepage: the owner's album in the photos wall, the
// tab's header inside the wall's scrolling area. The wall's content starts
// below the full header; on every scroll the header is framed anew so it
// stays at the top of the window: it follows the content's top edge up to the
// minimum height and stretches when the wall is pulled down. An owner
// without photos gets "<pronoun>还没上传任何照片哦" under the header. A tap on a
// photo opens the browser (the wall's own) and logs the gallery view.
//
// Main thread only.
class ZUNOthersPhotosHomepageViewController : public ZUNOtherHomepageTabViewController {
public:
    static std::shared_ptr<ZUNOthersPhotosHomepageViewController> initWithData(
        std::shared_ptr<ZUNOtherHomepageGame> data);
    explicit ZUNOthersPhotosHomepageViewController(PassKey<ZUNOthersPhotosHomepageViewController>);
    ~ZUNOthersPhotosHomepageViewController() override;

    const std::shared_ptr<ZUNPhotosWallViewController>& photosWallViewController() const { return wall_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }

    void refreshWithData(std::shared_ptr<ZUNOtherHomepageGame> data) override;
    // Shows the record's album (nothing before the view loads).
    void setupUI();
    // Frames and transforms the header for the wall's scroll offset.
    void updateHeaderView();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

protected:
    bool hostsHeaderInTable() const override { return false; }

private:
    void createComponents();

    std::shared_ptr<ZUNPhotosWallViewController> wall_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    PlatformObservation offsetObservation_;
};
