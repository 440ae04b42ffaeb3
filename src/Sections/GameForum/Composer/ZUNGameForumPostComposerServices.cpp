#include "Sections/GameForum/Composer/ZUNGameForumPostComposerServices.h"

#include <functional>
#include <memory>
#include <utility>

#include "General/Web/Screenshot/ZUNScreenShotServices.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/GameForum/Composer/ZUNGameForumPostViewController.h"
#include "Sections/GameForum/Upload/ZUNGameForumPostModelUploader.h"

namespace {

// A forum post's uploader as the screenshot offer drives it.
class ZUNGameForumScreenShotPostUploader : public ZUNScreenShotPostUploader {
public:
    explicit ZUNGameForumScreenShotPostUploader(std::shared_ptr<ZUNGameForumPostModelUploader> uploader)
        : uploader_(std::move(uploader)) {}
    void setSaveToDatabaseWhenFailure(bool save) override { uploader_->saveToDatabaseWhenFailure = save; }
    void setSuccess(std::function<void()> success) override {
        uploader_->success = [success = std::move(success)](const auto&) {
            if (success) success();
        };
    }
    void upload() override { uploader_->upload(); }

private:
    std::shared_ptr<ZUNGameForumPostModelUploader> uploader_;
};

}  // namespace

void ZUNGameForumPostComposerServices::installServices() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNScreenShotServices::shared().makeGameForumPostComposer =
        [](const std::string& gameId, std::vector<std::shared_ptr<ZUNImageUploader>> prePickedImages,
           ZUNScreenShotServices::PostUploaderCreated uploaderCreated) -> std::shared_ptr<UIViewController> {
        auto composer = ZUNGameForumPostViewController::initWithGameId(gameId, std::move(prePickedImages));
        if (!composer) return nullptr;
        composer->setPostModelUploaderCreatedBlock(
            [uploaderCreated](const std::shared_ptr<ZUNGameForumPostModelUploader>& uploader) {
                if (uploaderCreated && uploader)
                    uploaderCreated(std::make_shared<ZUNGameForumScreenShotPostUploader>(uploader));
            });
        return composer;
    };
}
