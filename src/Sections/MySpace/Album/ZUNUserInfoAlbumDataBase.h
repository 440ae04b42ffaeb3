#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIImage;
class ZUNPrivateAlbumModel;

// What the album must not lose between launches, per user: the pictures
// picked for the album whose upload the server has not confirmed (one file
// each in Documents/<user id>/image), and the ids of album photos whose
// deletion the server has not confirmed (a user-defaults list under
// "<user id>-ZUNUserInfoAlbumIdentifierKey", in the order added, without
// duplicates, synchronised after every change).
//
// Every call names its user; a user id that is empty, "." or "..", or holds
// "/", "\" or a NUL character names no folder and no key, so the call does
// nothing (nil, NO). userId() gives the current user's id on the main thread;
// the calls themselves are safe on any thread (the album saves pictures off
// the main thread).
class ZUNUserInfoAlbumDataBase {
public:
    static constexpr const char* kIdentifierKeySuffix = "ZUNUserInfoAlbumIdentifierKey";

    struct StoredImage {
        std::shared_ptr<UIImage> image;
        std::string path;
    };

    // The logged-in user's id when it is safe to name a folder and a key;
    // none otherwise. Main thread.
    static std::optional<std::string> userId();
    static bool isSafeUserId(const std::string& userId);

    // Documents/<user id>/image (not created here).
    static std::optional<std::string> path(const std::optional<std::string>& userId);
    // Every file of the folder that loads as a picture, in the order of the
    // directory listing; none when the folder is missing or holds no picture.
    static std::optional<std::vector<StoredImage>> loadImages(const std::optional<std::string>& userId);
    // Writes the picture (PNG, else JPEG at 1.0) as the file, making the
    // folder when needed; NO for no picture or when the folder or the file
    // cannot be written.
    static bool saveImage(const std::shared_ptr<UIImage>& image, const std::string& fileName,
                          const std::optional<std::string>& userId);
    // A server photo (with an identifier) goes on the pending-deletion list;
    // another photo's picture is written under a new name (the time since
    // the reference date, "%lf", with "-2", "-3"... when that name is taken).
    // Returns the file's full path (for a server photo the path the name
    // would have had), or none on failure.
    static std::optional<std::string> saveAlbumItem(const ZUNPrivateAlbumModel& item,
                                                    const std::optional<std::string>& userId);
    // Removes the file; errors are ignored.
    static void deleteImageByFileURL(const std::optional<std::string>& fileURL);

    static std::optional<std::vector<std::string>> loadAllIdentifiers(const std::optional<std::string>& userId);
    static std::optional<std::string> identifierKey(const std::optional<std::string>& userId);
    // NO for an empty id, no user, or an id already listed.
    static bool saveIdentifier(const std::string& identifier, const std::optional<std::string>& userId);
    static void deleteIdentifier(const std::string& identifier, const std::optional<std::string>& userId);

    ZUNUserInfoAlbumDataBase() = delete;
};
