#pragma once
#include <memory>

#include "General/BaseControllers/ZUNUITableViewController.h"
#include "Platform/Foundation/PassKey.h"

class ZUNPhotoPickerViewController;

// The root of a picking run: one row per album, the default album first and
// the others in the library's order; each count includes the run's camera
// photos. reloadData opens the default album's grid once, while the list is
// on top. Reloads on every library notification (on the main queue). Main
// thread; made with create().
class ZUNPhotoPickerAlbumListViewController : public ZUNUITableViewController {
public:
    static std::shared_ptr<ZUNPhotoPickerAlbumListViewController> initWithOwner(
        const std::shared_ptr<ZUNPhotoPickerViewController>& owner);
    explicit ZUNPhotoPickerAlbumListViewController(PassKey<ZUNPhotoPickerAlbumListViewController>);
    ~ZUNPhotoPickerAlbumListViewController() override;

    void reloadData();
    void tryOpenMainAlbum();
    void openAlbumAtIndex(long index, bool animated);
    // Row → album index: the default album at the top.
    long indexWithDefaultGroupAtTopForIndex(long row) const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath) override;
    void didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;

private:
    std::weak_ptr<ZUNPhotoPickerViewController> owner_;
    std::vector<std::shared_ptr<NSObject>> tokens_;
};
