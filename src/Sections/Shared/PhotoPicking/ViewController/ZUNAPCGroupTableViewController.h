#pragma once
#include <memory>
#include <vector>

#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNLibraryImagePickerController.h"

class UIBarButtonItem;
class ZUNAPCAsset;
class ZUNAPCCheckMark;
class ZUNAPCPhotoLibraryDataSourceProtocol;
class ZUNLibraryImagePickerController;

// The base of the library picker's screens: "取消" in the navigation bar and
// a toolbar with "预览" (the chosen photos' preview, ZUNAPCAssetsPreviewViewController)
// and the done item ("完成", "完成 %ld" with photos chosen in multi choice). A library change drops the chosen photos
// when its user info is absent or non-empty (held assets may be gone), keeps them when it is empty; then the screen
// reloads. Main thread.
class ZUNAPCViewController : public UIViewController {
public:
    ~ZUNAPCViewController() override;
    std::shared_ptr<ZUNLibraryImagePickerController> pickerController;
    std::shared_ptr<ZUNAPCPhotoLibraryDataSourceProtocol> library;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    UIStatusBarStyle preferredStatusBarStyle() const override;
    virtual void updateToolbar();
    // Pushes a preview of the chosen photos with the same picker.
    void preview();
    // Dismisses, then reports the chosen photos (through the post-processing
    // screen first for a single choice when there is one).
    void done();
    void cancelInNavigationBar();

    const std::shared_ptr<UIBarButtonItem>& leftToolBarButton() const { return leftToolBarButton_; }
    const std::shared_ptr<UIBarButtonItem>& rightToolBarButton() const { return rightToolBarButton_; }

protected:
    virtual void libraryDidChange() = 0;
    virtual void setupNavigationItemAndToolbarItem();

private:
    void finish();
    std::shared_ptr<UIBarButtonItem> leftToolBarButton_;
    std::shared_ptr<UIBarButtonItem> rightToolBarButton_;
    std::shared_ptr<NSObject> changeToken_;
};

// The library picker's album list ("照片"): rows of albums with their counts,
// in the picker's album-row cells (each row as high as a fresh cell of that
// class with the row's album says, else 44); once the source is available it
// enters the default album (once).
class ZUNAPCGroupTableViewController : public ZUNAPCViewController,
                                       public UITableViewDataSource,
                                       public UITableViewDelegate {
public:
    ~ZUNAPCGroupTableViewController() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void enterFolderAfterLoad();
    void pushToDetailViewControllerForIndex(long index, bool animated);
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }

    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;
    CGFloat estimatedHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;
    // Fills a row with its album: poster, name and count.
    void applyDataToCell(UITableViewCell& cell, NSIndexPath indexPath);

protected:
    void libraryDidChange() override;

private:
    // A fresh cell of the row class, filled with the row's album.
    std::shared_ptr<UITableViewCell> measuringCell(NSIndexPath indexPath);

    std::shared_ptr<UITableView> tableView_;
    ZUNLibraryImagePickerController::GroupTableViewCellClass groupCellClass_;
    bool shouldEnterFolder_ = true;
    std::shared_ptr<NSObject> availableToken_;
};

// The library picker's grid of one album: a tap chooses or un-chooses (a
// maximum of 1: chooses and finishes); beyond the maximum an alert shows the
// hint.
class ZUNAPCGroupDetailCollectionViewController : public ZUNAPCViewController,
                                                  public UICollectionViewDataSource,
                                                  public UICollectionViewDelegate {
public:
    long groupIndex() const { return groupIndex_; }
    // Reads the album's photos at once.
    void setGroupIndex(long index);
    void reloadData();
    const std::vector<std::shared_ptr<ZUNAPCAsset>>& assets() const { return assets_; }
    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;

protected:
    void libraryDidChange() override;

private:
    long groupIndex_ = 0;
    std::shared_ptr<UICollectionView> collectionView_;
    std::vector<std::shared_ptr<ZUNAPCAsset>> assets_;
    bool assetsReady_ = false;
};

// A grid cell of the library picker: the thumbnail and a check mark shown
// while the photo is chosen (always drawn checked).
class ZUNAPCGroupDetailCollectionViewCell : public UICollectionViewCell {
public:
    explicit ZUNAPCGroupDetailCollectionViewCell(CGRect frame = CGRectZero);
    void setChosen(bool chosen);
    bool chosen() const;
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    std::shared_ptr<ZUNAPCAsset> shownAsset;
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<ZUNAPCCheckMark> checkMark_;
};
