#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSObject.h"
#include "Sections/GameForum/Model/ZUNGameForumPost.h"

class ZUNImageUploader;

// What the composer held when the user left it: one per user and game.
// Created empty and filled field by field. A plain record: whoever shares it
// does not change it any more.
class ZUNGameForumPostDraft : public NSObject, public ZUNGameForumPost {
public:
    ZUNGameForumPostDraft() = default;
    ~ZUNGameForumPostDraft() override;

    std::optional<std::string> userId;

    // ZUNGameForumPost.
    const std::optional<std::string>& title() const override { return title_; }
    std::optional<std::string> content() const override { return content_; }
    std::optional<std::string> gameId() const override { return gameId_; }
    std::vector<std::shared_ptr<ZUNImageUploader>> imageUploaders() const override { return imageUploaders_; }
    std::int64_t rewardFlowerCount() const override { return rewardFlowerCount_; }
    // The current user's profile when its user id is userId; else none.
    std::shared_ptr<ZUNUserInfoModel> user() const override;

    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    void setContent(std::optional<std::string> content) { content_ = std::move(content); }
    void setGameId(std::optional<std::string> gameId) { gameId_ = std::move(gameId); }
    void setImageUploaders(std::vector<std::shared_ptr<ZUNImageUploader>> uploaders) {
        imageUploaders_ = std::move(uploaders);
    }
    void setRewardFlowerCount(std::int64_t count) { rewardFlowerCount_ = count; }

private:
    std::optional<std::string> title_;
    std::optional<std::string> content_;
    std::optional<std::string> gameId_;
    std::vector<std::shared_ptr<ZUNImageUploader>> imageUploaders_;
    std::int64_t rewardFlowerCount_ = 0;
};
