#pragma once

#include <memory>
#include <optional>
#include <string>

#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PassKey.h"

class UIImage;
class UIViewController;
class ZUNAPCAsset;

// Replacing the user's avatar from a profile page: a warning that depends on
// the real-person verification ("pass" must confirm a new review, "init"
// cannot change it), one photo picked and cropped, scaled to at most
// maxSizeOfAvatarImage at scale 1, uploaded to the file service and its
// address saved as the avatar; the picture goes into the image cache under
// that address and the profile is refreshed. Failures show the network
// failure HUD. The page that owns it is held weakly. Main thread only.
class ZUNUserInfoAvatarChanger : public NSObject, public QWDSFilePickerTaskDelegate {
public:
    static std::shared_ptr<ZUNUserInfoAvatarChanger> initWithViewController(
        const std::shared_ptr<UIViewController>& page);
    explicit ZUNUserInfoAvatarChanger(PassKey<ZUNUserInfoAvatarChanger>) {}

    const std::shared_ptr<UIImage>& avatarImage() const { return avatarImage_; }
    const std::shared_ptr<QWDSFilePickerTask>& uploadImageTask() const { return uploadImageTask_; }

    void wantToChangeAvatar();
    void pickAvatarPhoto();
    // The picker's result: none does nothing.
    void avatarPhotoPicked(const std::shared_ptr<ZUNAPCAsset>& photo);
    void saveAvatar();
    void finishUploadAvatarWithURL(const std::string& url);

    void filePickerTaskDidFinish(const std::shared_ptr<QWDSFilePickerTask>& task) override;
    void filePickerTaskDidFailWithError(const std::shared_ptr<QWDSFilePickerTask>& task,
                                        const NSErrorPtr& error) override;
    void filePickerTaskDidUpdateProgress(const std::shared_ptr<QWDSFilePickerTask>& task, float progress) override;

private:
    std::weak_ptr<UIViewController> page_;
    std::shared_ptr<UIImage> avatarImage_;
    std::shared_ptr<QWDSFilePickerTask> uploadImageTask_;
};
