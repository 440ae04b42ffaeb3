// The app host's commands that stand in for the world the device's cameras,
// photo library and motion sensors see: pictures in front of each camera,
// the user's privacy answers, photos in the library, how the device moves.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "AppHost/AppHost.h"
#include "Platform/CoreMotion/PlatformMotion.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Platform/Photos/PHAssetCollection.h"
#include "Platform/Photos/PHPhotoLibrary.h"
#include "Platform/UIKit/PlatformCamera.h"
#include "Platform/UIKit/UIImage.h"

namespace {
using CameraResult = AppHostCommands::Result;

CameraResult cameraOk(std::string message) {
    return CameraResult{true, false, std::move(message)};
}

void cameraSettle() {
    NSRunLoop::mainRunLoop()->runUntilIdle(NSDefaultRunLoopMode);
}

double cameraNumber(const std::vector<std::string>& args, std::size_t i, const char* what) {
    if (i >= args.size()) throw std::invalid_argument(std::string("expected ") + what);
    const auto value = PlatformNumberText::realFromText(args[i]);
    if (!value) throw std::invalid_argument(std::string(what) + " must be a number");
    return *value;
}

UIImagePickerControllerCameraDevice cameraDevice(const std::vector<std::string>& args, std::size_t i) {
    if (i < args.size() && args[i] == "front") return UIImagePickerControllerCameraDevice::Front;
    if (i < args.size() && args[i] == "rear") return UIImagePickerControllerCameraDevice::Rear;
    throw std::invalid_argument("expected front or rear");
}

// The words of the orientations, in UIImageOrientation's order.
const char* const kCameraOrientationNames[] = {"up",          "down",          "left",          "right",
                                               "up-mirrored", "down-mirrored", "left-mirrored", "right-mirrored"};

UIImageOrientation cameraOrientation(const std::string& word) {
    for (int i = 0; i < 8; ++i)
        if (word == kCameraOrientationNames[i]) return static_cast<UIImageOrientation>(i);
    throw std::invalid_argument(
        "orientation must be one of up, down, left, right, up-mirrored, down-mirrored, "
        "left-mirrored, right-mirrored");
}

// A picture file as a bitmap image at scale 1; the orientation given, else
// the file's own (a JPEG's EXIF orientation).
std::shared_ptr<UIImage> cameraPicture(const std::string& path, std::optional<UIImageOrientation> orientation) {
    auto file = UIImage::imageWithContentsOfFile(path);
    auto bitmap = file ? file->CGImage() : nullptr;
    if (!bitmap) throw std::invalid_argument("not a PNG, JPEG or GIF picture: " + path);
    return UIImage::imageWithCGImage(bitmap, 1, orientation.value_or(file->imageOrientation()));
}

std::string cameraFileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// "grant" or "deny" as the answer to the question on screen when it has not
// been put yet, else as the choice in the settings.
bool cameraGrant(const std::vector<std::string>& args) {
    if (args.size() != 1 || (args[0] != "grant" && args[0] != "deny"))
        throw std::invalid_argument("expected grant or deny");
    return args[0] == "grant";
}

}  // namespace

void AppHost::addCameraCommands() {
    commands_.add("camera", "camera shot front|rear FILE [ORIENTATION] | camera device front|rear present|absent",
                  [this](const std::vector<std::string>& args) {
                      if (args.empty()) throw std::invalid_argument("expected shot or device");
                      const auto device = cameraDevice(args, 1);
                      const char* name = device == UIImagePickerControllerCameraDevice::Front ? "front" : "rear";
                      if (args[0] == "shot") {
                          if (args.size() < 3 || args.size() > 4)
                              throw std::invalid_argument("expected a picture file");
                          std::optional<UIImageOrientation> orientation;
                          if (args.size() == 4) orientation.emplace(cameraOrientation(args[3]));
                          auto picture = cameraPicture(inputFile(args[2]), orientation);
                          PlatformCamera::supplyShot(device, picture);
                          const auto size = picture->pixelSize();
                          std::ostringstream text;
                          text << "camera " << name << ": " << cameraFileName(args[2]) << " " << size.width << "x"
                               << size.height << " "
                               << kCameraOrientationNames[static_cast<int>(picture->imageOrientation())] << ", "
                               << PlatformCamera::suppliedShotCount(device) << " waiting";
                          return cameraOk(text.str());
                      }
                      if (args[0] == "device") {
                          if (args.size() != 3 || (args[2] != "present" && args[2] != "absent"))
                              throw std::invalid_argument("expected present or absent");
                          PlatformCamera::setAvailable(device, args[2] == "present");
                          cameraSettle();
                          return cameraOk(std::string("camera ") + name + ": " + args[2]);
                      }
                      throw std::invalid_argument("expected shot or device");
                  });

    commands_.add("camera-permission", "camera-permission grant|deny", [](const std::vector<std::string>& args) {
        const bool granted = cameraGrant(args);
        const auto choice = granted ? PlatformCamera::Access::Authorized : PlatformCamera::Access::Denied;
        const bool asked = PlatformCamera::access() == PlatformCamera::Access::NotDetermined;
        if (asked) {
            PlatformCamera::setAnswer(choice);
        } else {
            PlatformCamera::setAccess(choice);
        }
        cameraSettle();
        return cameraOk(std::string(asked ? "answer: " : "set: ") + (granted ? "granted" : "denied"));
    });

    commands_.add("photos-permission", "photos-permission grant|deny", [](const std::vector<std::string>& args) {
        const bool granted = cameraGrant(args);
        const auto choice = granted ? PHAuthorizationStatus::Authorized : PHAuthorizationStatus::Denied;
        const bool asked = PHPhotoLibrary::authorizationStatus() == PHAuthorizationStatus::NotDetermined;
        if (asked) {
            PHPhotoLibrary::simulateAuthorizationAnswer(choice);
        } else {
            PHPhotoLibrary::simulateAuthorizationStatus(choice);
        }
        cameraSettle();
        return cameraOk(std::string(asked ? "answer: " : "set: ") + (granted ? "granted" : "denied"));
    });

    commands_.add("photos", "photos [add FILE]", [this](const std::vector<std::string>& args) {
        auto library = PHPhotoLibrary::sharedPhotoLibrary();
        if (!args.empty()) {
            if (args[0] != "add" || args.size() != 2) throw std::invalid_argument("expected add FILE");
            library->simulateSaveImage(cameraPicture(inputFile(args[1]), std::nullopt));
            cameraSettle();
            return cameraOk("saved " + cameraFileName(args[1]) + ", " +
                            std::to_string(library->platformAllAssets().size()) + " in the library");
        }
        // What the albums hold, as a person with access sees them.
        if (PHPhotoLibrary::authorizationStatus() != PHAuthorizationStatus::Authorized)
            return cameraOk("no access to the photo library");
        std::ostringstream text;
        for (auto type : {PHAssetCollectionType::SmartAlbum, PHAssetCollectionType::Album}) {
            auto albums = PHAssetCollection::fetchAssetCollectionsWithType(type, PHAssetCollectionSubtype::Any);
            for (const auto& album : albums.objects()) {
                const auto count = PHAsset::fetchAssetsInAssetCollection(album, {}).count();
                if (count > 0 || type == PHAssetCollectionType::Album)
                    text << album->localizedTitle() << ": " << count << "\n";
            }
        }
        std::string out = text.str();
        if (out.empty()) return cameraOk("the library is empty");
        out.pop_back();
        return cameraOk(out);
    });

    commands_.add("motion",
                  "motion rotate X Y Z [SECONDS] | motion still | motion samples FILE | motion sensors present|absent",
                  [](const std::vector<std::string>& args) {
                      if (args.empty()) throw std::invalid_argument("expected rotate, still, samples or sensors");
                      const double now = PlatformClock::now();
                      if (args[0] == "rotate") {
                          if (args.size() != 4 && args.size() != 5)
                              throw std::invalid_argument("expected X Y Z [SECONDS]");
                          PlatformMotion::Motion motion;
                          motion.rotationRate = {cameraNumber(args, 1, "X"), cameraNumber(args, 2, "Y"),
                                                 cameraNumber(args, 3, "Z")};
                          PlatformMotion::feed(now, motion);
                          if (args.size() == 5) {
                              const double seconds = cameraNumber(args, 4, "the seconds");
                              if (!(seconds > 0)) throw std::invalid_argument("the seconds must be above 0");
                              PlatformMotion::feed(now + seconds, {});
                          }
                          return cameraOk("motion: rotating");
                      }
                      if (args[0] == "still") {
                          PlatformMotion::feed(now, {});
                          return cameraOk("motion: still");
                      }
                      if (args[0] == "samples") {
                          // Lines "SECONDS X Y Z": from that many seconds from now on the
                          // device turns at that rate; blank lines and "#" comments skipped.
                          if (args.size() != 2) throw std::invalid_argument("expected a file of samples");
                          std::ifstream in(args[1]);
                          if (!in) throw std::invalid_argument("cannot read " + args[1]);
                          std::string line;
                          std::size_t count = 0, number = 0;
                          std::vector<std::pair<double, PlatformMotion::Motion>> samples;
                          while (std::getline(in, line)) {
                              ++number;
                              std::istringstream words(line.substr(0, line.find('#')));
                              std::vector<std::string> fields;
                              for (std::string word; words >> word;) fields.push_back(word);
                              if (fields.empty()) continue;
                              const auto where = cameraFileName(args[1]) + " line " + std::to_string(number);
                              if (fields.size() != 4) throw std::invalid_argument(where + ": expected SECONDS X Y Z");
                              double values[4];
                              for (int i = 0; i < 4; ++i) {
                                  auto value = PlatformNumberText::realFromText(fields[i]);
                                  if (!value) throw std::invalid_argument(where + ": not a number: " + fields[i]);
                                  values[i] = *value;
                              }
                              if (values[0] < 0)
                                  throw std::invalid_argument(where + ": the seconds must not be negative");
                              PlatformMotion::Motion motion;
                              motion.rotationRate = {values[1], values[2], values[3]};
                              samples.emplace_back(now + values[0], motion);
                              ++count;
                          }
                          // All or nothing: a file with a bad line feeds none.
                          for (const auto& [time, motion] : samples) PlatformMotion::feed(time, motion);
                          return cameraOk("motion: " + std::to_string(count) + " samples");
                      }
                      if (args[0] == "sensors") {
                          if (args.size() != 2 || (args[1] != "present" && args[1] != "absent"))
                              throw std::invalid_argument("expected present or absent");
                          PlatformMotion::setAvailable(args[1] == "present");
                          return cameraOk("motion sensors: " + args[1]);
                      }
                      throw std::invalid_argument("expected rotate, still, samples or sensors");
                  });
}
