#pragma once

#include <functional>
#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Sections/Shared/Media/Model/ZUNWebImageModelBrowsable.h"
#include "Sections/Shared/Media/View/ZUNPhotoBrowserCollectionViewCellSupplementaryView.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotoBrowserViewController.h"

class CAShapeLayer;
class NSNotification;
class UIButton;
class ZUNPrivateAlbumModel;

// One photo of the current user's album as a browser page: its picture at
// once, else the download of its address; its overlay shows the upload.
class ZUNPrivateAlbumModelBrowsable : public ZUNWebImageModelBrowsable {
public:
    explicit ZUNPrivateAlbumModelBrowsable(std::shared_ptr<ZUNPrivateAlbumModel> model);
    static std::shared_ptr<ZUNPrivateAlbumModelBrowsable> initWithModel(std::shared_ptr<ZUNPrivateAlbumModel> model);
    std::shared_ptr<ZUNPrivateAlbumModel> albumModel() const { return albumModel_; }
    std::optional<ZUNSupplementaryViewClass> supplementaryViewClass() override;

private:
    std::shared_ptr<ZUNPrivateAlbumModel> albumModel_;
};

// A page's overlay: the upload bar along the top (hidden at 100 %) and, for a
// failed upload, the retry button in the middle. It takes only taps on the
// retry button; every other touch reaches the photo.
class ZUNPrivateAlbumModelPhotoBrowserSupplementaryView : public ZUNPhotoBrowserCollectionViewCellSupplementaryView {
public:
    ZUNPrivateAlbumModelPhotoBrowserSupplementaryView();
    ~ZUNPrivateAlbumModelPhotoBrowserSupplementaryView() override;

    double percent() const { return percent_; }
    void setPercent(double percent);
    bool isFailue() const { return isFailue_; }
    void setIsFailue(bool failed);
    std::function<void()> retryBlock;
    const std::shared_ptr<CAShapeLayer>& progressLayer() const { return progressLayer_; }
    const std::shared_ptr<UIButton>& retryUploadingButton() const { return retryUploadingButton_; }

    void didAddToContentView(const std::shared_ptr<UIView>& contentView) override;
    void didSetPhotoBrowsable(const std::shared_ptr<ZUNPhotoBrowsable>& photo,
                              const std::shared_ptr<ZUNPhotoBrowserViewController>& owner) override;
    void layoutSubviews() override;
    bool pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

private:
    void drawBar();
    double percent_ = 0;
    bool isFailue_ = false;
    std::shared_ptr<CAShapeLayer> progressLayer_;
    std::shared_ptr<UIButton> retryUploadingButton_;
};

// The full-screen browser over the current user's own album (the album
// manager's photos): the upload bar and retry button of each page, and a
// delete button that removes the photo on screen after "确定删除图片？". It
// closes when the last photo is deleted. Saving by long press is off.
// Main thread only.
class ZUNPrivateAlbumModelPhotoBrowserViewController : public ZUNPhotoBrowserViewController {
public:
    static constexpr const char* kDeleteQuestion = "确定删除图片？";

    static std::shared_ptr<ZUNPrivateAlbumModelPhotoBrowserViewController> initWithCurrentIndex(long index);
    ZUNPrivateAlbumModelPhotoBrowserViewController(PassKey<ZUNPrivateAlbumModelPhotoBrowserViewController>,
                                                   Photos photos, long startIndex);
    ~ZUNPrivateAlbumModelPhotoBrowserViewController() override;

    const std::shared_ptr<UIButton>& deleteButton() const { return deleteButton_; }
    bool showTopGradientLayerWhenInFullScreenMode() const override { return true; }

    std::shared_ptr<ZUNPrivateAlbumModelPhotoBrowserSupplementaryView> viewForNotification(
        const NSNotification& notification) const;
    void uploadProgressChanged(const NSNotification& notification);
    void uploadStateChanged(const NSNotification& notification);
    void deleteImageAction();
    void deleteImage();

    void viewDidLoad() override;

private:
    // The page showing the record; -1 when none does.
    long pageOfModel(const std::shared_ptr<ZUNPrivateAlbumModel>& model) const;
    std::shared_ptr<UIButton> deleteButton_;
};
