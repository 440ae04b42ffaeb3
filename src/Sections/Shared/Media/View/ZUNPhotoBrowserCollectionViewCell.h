#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Sections/Shared/Media/Model/ZUNPhotoBrowsable.h"

class ShimmeringView;
class UIButton;
class UIImage;
class UIImageView;
class UILabel;
class ZUNPhotoBrowserCollectionViewCellSupplementaryView;
class ZUNPhotoBrowserView;

// One page of the photo browser: asks its item for the image, shimmers a
// placeholder picture while it waits, shows "网络不给力，请稍候" and "重试"
// when the item yields nothing (unless a thumbnail placeholder is on show),
// fades in an image that arrives after the request returned, and carries the
// item's overlay. A result for an item the page no longer shows (reuse, or
// the same item given again) is dropped. Main thread only. Make with
// initWithFrame (the collection view's factory does).
class ZUNPhotoBrowserCollectionViewCell : public UICollectionViewCell {
public:
    static std::shared_ptr<ZUNPhotoBrowserCollectionViewCell> initWithFrame(CGRect frame);
    ZUNPhotoBrowserCollectionViewCell(PassKey<ZUNPhotoBrowserCollectionViewCell>, CGRect frame);

    void setPhoto(const std::shared_ptr<ZUNPhotoBrowsable>& photo, std::shared_ptr<UIImage> placeholder);
    void setViewingMode(ZUNPhotoBrowserViewingMode mode);
    ZUNPhotoBrowserViewingMode viewingMode() const { return viewingMode_; }

    bool eligibleForSaving() const { return eligibleForSaving_; }
    const std::shared_ptr<ZUNPhotoBrowserView>& browserView() const { return browserView_; }
    const std::shared_ptr<ZUNPhotoBrowserCollectionViewCellSupplementaryView>& supplementaryView() const {
        return supplementaryView_;
    }
    std::function<void()> retryBlock;
    std::function<void(const std::shared_ptr<ZUNPhotoBrowsable>& photo, const std::shared_ptr<UIImage>& image)>
        imageCompletedWithPhoto;

    // The loading display, for those who look at the page.
    const std::shared_ptr<UIView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<UILabel>& retryLabel() const { return retryLabel_; }
    const std::shared_ptr<UIButton>& retryButton() const { return retryButton_; }
    const std::shared_ptr<ShimmeringView>& loadingShimmeringView() const { return shimmeringView_; }
    const std::string& currentTaskTag() const { return currentTaskTag_; }

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    enum class LoadingState { Loading, Complete, Failure };
    void createComponents();
    void setLoadingState(LoadingState state);
    void completeWithImage(const std::shared_ptr<UIImage>& image, const std::shared_ptr<ZUNPhotoBrowsable>& photo,
                           bool animated);
    void setupSupplementaryViewWithPhoto(const std::shared_ptr<ZUNPhotoBrowsable>& photo);

    bool eligibleForSaving_ = false;
    ZUNPhotoBrowserViewingMode viewingMode_ = ZUNPhotoBrowserViewingModeNormal;
    std::string supplementaryClassName_;
    std::string currentTaskTag_;
    std::shared_ptr<ZUNPhotoBrowserView> browserView_;
    std::shared_ptr<ZUNPhotoBrowserCollectionViewCellSupplementaryView> supplementaryView_;
    std::shared_ptr<UIView> loadingView_;
    std::shared_ptr<UIImageView> loadingImageView_;
    std::shared_ptr<ShimmeringView> shimmeringView_;
    std::shared_ptr<UILabel> retryLabel_;
    std::shared_ptr<UIButton> retryButton_;
};
