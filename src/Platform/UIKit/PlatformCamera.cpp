#include "Platform/UIKit/PlatformCamera.h"

#include <deque>
#include <mutex>

#include "Platform/UIKit/UIImage.h"

namespace {

struct CameraUnit {
    bool available = true;
    bool hasFlash = false;
    std::deque<std::shared_ptr<UIImage>> shots;
};

struct CameraWorld {
    std::mutex mutex;
    CameraUnit units[2];
    std::vector<PlatformCamera::Shot> taken;
    PlatformCamera::Access access = PlatformCamera::Access::NotDetermined;
    PlatformCamera::Access answer = PlatformCamera::Access::Denied;

    CameraWorld() { units[0].hasFlash = true; }
    CameraUnit& unit(UIImagePickerControllerCameraDevice device) {
        return units[device == UIImagePickerControllerCameraDevice::Front ? 1 : 0];
    }
};

CameraWorld& cameraWorld() {
    static CameraWorld world;
    return world;
}

// What a camera sees when nobody put anything in front of it.
std::shared_ptr<UIImage> cameraGreyFrame(UIImagePickerControllerCameraDevice device) {
    const bool front = device == UIImagePickerControllerCameraDevice::Front;
    const std::size_t width = front ? 640 : 1280, height = front ? 480 : 960;
    std::vector<uint8_t> pixels(width * height * 4, 128);
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return UIImage::imageWithCGImage(CGImage::create(width, height, std::move(pixels), false), 1,
                                     UIImageOrientation::Right);
}

}  // namespace

bool PlatformCamera::isAvailable(UIImagePickerControllerCameraDevice device) {
    auto& world = cameraWorld();
    std::lock_guard lock(world.mutex);
    return world.unit(device).available;
}

void PlatformCamera::setAvailable(UIImagePickerControllerCameraDevice device, bool available) {
    auto& world = cameraWorld();
    std::lock_guard lock(world.mutex);
    world.unit(device).available = available;
}

bool PlatformCamera::hasFlash(UIImagePickerControllerCameraDevice device) {
    auto& world = cameraWorld();
    std::lock_guard lock(world.mutex);
    return world.unit(device).available && world.unit(device).hasFlash;
}

void PlatformCamera::setHasFlash(UIImagePickerControllerCameraDevice device, bool hasFlash) {
    auto& world = cameraWorld();
    std::lock_guard lock(world.mutex);
    world.unit(device).hasFlash = hasFlash;
}

void PlatformCamera::supplyShot(UIImagePickerControllerCameraDevice device, std::shared_ptr<UIImage> image) {
    if (!image) return;
    auto& world = cameraWorld();
    std::lock_guard lock(world.mutex);
    world.unit(device).shots.push_back(std::move(image));
}

std::size_t PlatformCamera::suppliedShotCount(UIImagePickerControllerCameraDevice device) {
    auto& world = cameraWorld();
    std::lock_guard lock(world.mutex);
    return world.unit(device).shots.size();
}

std::shared_ptr<UIImage> PlatformCamera::takeShot(UIImagePickerControllerCameraDevice device,
                                                  UIImagePickerControllerCameraFlashMode flashMode) {
    auto& world = cameraWorld();
    std::shared_ptr<UIImage> image;
    bool flash = false;
    {
        std::lock_guard lock(world.mutex);
        auto& unit = world.unit(device);
        if (!unit.shots.empty()) {
            image = std::move(unit.shots.front());
            unit.shots.pop_front();
        }
        flash = unit.hasFlash && flashMode == UIImagePickerControllerCameraFlashMode::On;
    }
    if (!image) image = cameraGreyFrame(device);
    std::lock_guard lock(world.mutex);
    world.taken.push_back({device, image, flash});
    return image;
}

std::vector<PlatformCamera::Shot> PlatformCamera::shotsTaken() {
    auto& world = cameraWorld();
    std::lock_guard lock(world.mutex);
    return world.taken;
}

PlatformCamera::Access PlatformCamera::access() {
    auto& world = cameraWorld();
    std::lock_guard lock(world.mutex);
    return world.access;
}

void PlatformCamera::setAccess(Access access) {
    auto& world = cameraWorld();
    std::lock_guard lock(world.mutex);
    world.access = access;
}

void PlatformCamera::setAnswer(Access answer) {
    auto& world = cameraWorld();
    std::lock_guard lock(world.mutex);
    world.answer = answer;
}

PlatformCamera::Access PlatformCamera::requestAccess() {
    auto& world = cameraWorld();
    std::lock_guard lock(world.mutex);
    if (world.access == Access::NotDetermined) world.access = world.answer;
    return world.access;
}
