#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "FakeApplicationServer.h"
#include "FakeFileUploadService.h"
#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNPrivateAlbumModel.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "RunLoopPump.h"
#include "Sections/MySpace/Album/ZUNUserInfoAlbumDataBase.h"
#include "Sections/MySpace/Album/ZUNUserInfoAlbumManager.h"

// A block observer removed when the test's scope ends, also after a failed
// assertion left it early.
struct ScopedAlbumObserver {
    ScopedAlbumObserver(const std::string& name, NSNotificationCenter::Callback block)
        : token(NSNotificationCenter::defaultCenter()->addObserverForName(name, nullptr, nullptr, std::move(block))) {}
    ~ScopedAlbumObserver() { NSNotificationCenter::defaultCenter()->removeObserver(token); }
    ScopedAlbumObserver(const ScopedAlbumObserver&) = delete;
    ScopedAlbumObserver& operator=(const ScopedAlbumObserver&) = delete;
    std::shared_ptr<NSObject> token;
};

// The album's world: user "u1" logged in with a profile, the application
// server and the file-upload service as strict fakes (unrouted requests are
// refused). The server registers each uploaded picture as "new-1",
// "new-2"... and the profile it answers lists the photos it holds.
class AlbumTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        root = std::make_shared<UIViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        useFileService(files, sandboxRoot() / "AppBundle", "tok-image");
        server.answer("GET", "/filepicker/gen-token/type/image", Json{{"status", "ok"}, {"token", "tok-image"}});
        // The responders run on the server's threads, which may still answer
        // while the fixture is torn down: they hold the server's state, not
        // the fixture.
        server.answer("POST", "/user-info/images/", [state = state](const FakeApplicationRequest& request) {
            std::lock_guard<std::mutex> lock(state->mutex);
            const std::string id = "new-" + std::to_string(++state->registered);
            state->photos.push_back(Json{{"_id", id}, {"url", request.body.value("url", "")}});
            return Json{{"status", "ok"}, {"image_id", id}};
        });
        server.answer("GET", "/shortcut/user-info/", [state = state](const FakeApplicationRequest&) {
            Json profile = state->profile();
            profile["status"] = "ok";
            return profile;
        });
    }

    // The server's photo "s<n>" for each n.
    void serverHas(int count) {
        std::lock_guard<std::mutex> lock(state->mutex);
        for (int n = 1; n <= count; ++n)
            state->photos.push_back(
                Json{{"_id", "s" + std::to_string(n)}, {"url", "http://127.0.0.1:1/s" + std::to_string(n) + ".jpg"}});
    }
    void routeDeletion(const std::string& id) {
        server.answer("DELETE", "/user-info/images/" + id, [state = state, id](const FakeApplicationRequest&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            std::erase_if(state->photos, [&](const Json& photo) { return photo["_id"] == id; });
            return Json{{"status", "ok"}};
        });
    }
    Json profileJSON() const { return state->profile(); }
    // The server forgets every photo.
    void clearServerPhotos() {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->photos.clear();
    }
    void logIn(const std::string& id = "u1") {
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->userId = id;
        }
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>(id, "d1", "t1"));
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(
            ZUNUserInfoModel::modelFromJSON(profileJSON()));
        runUntilIdle();
    }
    // The profile as the server now has it, through a refresh.
    void refreshProfile() {
        const std::size_t before = server.requestCount();
        ZUNUserInfoManager::manager()->refresh();
        ASSERT_TRUE(runUntil(
            [&] { return server.requestCount() > before && !ZUNUserInfoManager::manager()->shouldRefresh(); }));
        runUntilIdle();
    }

    static std::shared_ptr<UIImage> picture(std::size_t width, std::size_t height, std::uint8_t shade = 90) {
        std::vector<std::uint8_t> rgba(width * height * 4, shade);
        for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        return UIImage::imageWithRGBAData(width, height, std::move(rgba));
    }
    static std::shared_ptr<ZUNAPCAsset> photo(std::size_t width = 40, std::size_t height = 30,
                                              std::uint8_t shade = 90) {
        return std::make_shared<ZUNAPCImageAsset>(picture(width, height, shade), picture(8, 6, shade));
    }
    // A PNG whose header reads but whose pixels do not: it gives no JPEG.
    static std::shared_ptr<UIImage> undecodablePicture() {
        auto bytes = UIImagePNGRepresentation(picture(16, 16));
        NSData cut(bytes->begin(), bytes->begin() + 60);
        return UIImage::imageWithData(cut);
    }

    std::vector<std::string> requestLines() const {
        std::vector<std::string> lines;
        for (const auto& request : server.requests()) lines.push_back(request.method + " " + request.path);
        return lines;
    }
    std::size_t countOf(const std::string& line) const {
        const auto lines = requestLines();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }
    std::vector<std::string> pictureFiles(const std::string& id = "u1") const {
        std::vector<std::string> names;
        const auto folder = ZUNUserInfoAlbumDataBase::path(id);
        if (!folder || !std::filesystem::exists(*folder)) return names;
        for (const auto& file : std::filesystem::directory_iterator(*folder))
            names.push_back(file.path().filename().string());
        return names;
    }
    // The album as text: "<id or picture>:<state>" per photo.
    static std::string describe(const ZUNUserInfoAlbumManager& album) {
        std::string out;
        for (const auto& entry : album.allItems()) {
            const auto& model = entry->model;
            if (!out.empty()) out += " ";
            out += model->hasIdentifier() ? *model->identifier : std::string("local");
            out += ":" + std::to_string(model->state);
        }
        return out;
    }
    static bool allSettled(const ZUNUserInfoAlbumManager& album) {
        for (const auto& entry : album.allItems())
            if (entry->model->state == ZUNPrivateAlbumModel::Uploading) return false;
        return album.countOfRunningUploads() == 0;
    }

    FakeFileUploadService files;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> root;
    // What the fake server knows of the user and the album.
    struct ServerState {
        mutable std::mutex mutex;
        std::string userId = "u1";
        std::vector<Json> photos;
        int registered = 0;
        Json profile() const {
            std::lock_guard<std::mutex> lock(mutex);
            return Json{{"_id", userId}, {"nickname", "我"}, {"images", photos}};
        }
    };
    std::shared_ptr<ServerState> state = std::make_shared<ServerState>();
};
