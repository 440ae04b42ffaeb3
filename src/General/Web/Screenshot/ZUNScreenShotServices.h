#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "General/Web/Share/ZUNShareServices.h"

class NSObject;
class UIImage;
class UIViewController;
class ZUNAPCAsset;
class ZUNAPCPhotoLibraryDataSourceProtocol;
class ZUNImageUploader;
class ZUNInAppNotificationDefaultItem;
class ZUNScreenShotManager;

// What the screenshot offer does with a forum post's uploader once the post
// composer made it.
class ZUNScreenShotPostUploader {
public:
    virtual ~ZUNScreenShotPostUploader() = default;
    // Keep the post in the shared uploads database when its upload fails.
    virtual void setSaveToDatabaseWhenFailure(bool save) = 0;
    virtual void setSuccess(std::function<void()> success) = 0;
    virtual void upload() = 0;
};

// What the screenshot offer needs of subsystems that are built elsewhere: the
// in-app banner, the photo browser, the forum's post composer and the chat
// library's image messages (the friend picker and the chat domain come from
// ZUNShareServices). The launch installs them (ZUNAppComposition installs the
// photo library source and the photo browser); until then each stays empty and
// the step that needs it ends with an error HUD naming what is missing, never
// a pretended success (without a photo library source the manager stays
// inert, as without photo access). Main thread only, except createDataSource
// (a background queue).
struct ZUNScreenShotServices {
    using PostUploaderCreated = std::function<void(std::shared_ptr<ZUNScreenShotPostUploader>)>;

    // A new photo-library source, or none (the launch's picks the Photos
    // source from system 8.0 on and answers none below: no assets-library
    // source here).
    std::function<std::shared_ptr<ZUNAPCPhotoLibraryDataSourceProtocol>()> createDataSource;

    // The in-app banner: shows an item (replacing the current one), stops the
    // current item's automatic dismissal, answers the item shown.
    std::function<void(const std::shared_ptr<ZUNInAppNotificationDefaultItem>& item)> showNotification;
    std::function<void()> cancleAutoDismiss;
    std::function<std::shared_ptr<ZUNInAppNotificationDefaultItem>()> currentNotificationItem;

    // Presents the photo browser with the one asset from the controller, with
    // the zoom transition whose source is the manager; no saving on long
    // press, no page number (the launch's presents the media section's
    // browser over the asset).
    std::function<void(const std::shared_ptr<ZUNAPCAsset>& asset, const std::shared_ptr<UIViewController>& from,
                       const std::shared_ptr<ZUNScreenShotManager>& zoomSource)>
        presentPhotoBrowser;

    // The forum's post composer for the game with the images already picked;
    // it calls uploaderCreated when the user sends the post.
    std::function<std::shared_ptr<UIViewController>(const std::string& gameId,
                                                    std::vector<std::shared_ptr<ZUNImageUploader>> prePickedImages,
                                                    PostUploaderCreated uploaderCreated)>
        makeGameForumPostComposer;

    // A live viewer of the conversation with the address (the capacity newest
    // messages) that calls messageAdded for each message added to it while the
    // answered object lives.
    std::function<std::shared_ptr<NSObject>(const ZUNChatAddress& address, std::uint64_t capacity,
                                            std::function<void()> messageAdded)>
        createMessageViewer;
    // Sends an image message to the address, with the image message's
    // compatible text for clients without image support.
    std::function<void(const std::shared_ptr<UIImage>& image, const ZUNChatAddress& address)> sendImage;

    static ZUNScreenShotServices& shared();
};

// The messages of the "not available" outcomes.
inline constexpr const char* ZUNScreenShotBannerNotAvailable = "not available: in-app banner";
inline constexpr const char* ZUNScreenShotPhotoBrowserNotAvailable = "not available: photo browser";
inline constexpr const char* ZUNScreenShotForumComposerNotAvailable = "not available: forum post composer";
inline constexpr const char* ZUNScreenShotChatImageNotAvailable = "not available: chat image messages";
