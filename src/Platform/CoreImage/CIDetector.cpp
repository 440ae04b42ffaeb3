#include "Platform/CoreImage/CIDetector.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "Platform/CoreImage/CIImage.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/PlatformPlugin.h"
#include "Platform/Plugins/PlatformFacesPluginInterface.h"

namespace {

// The face search is a plugin, loaded with the first detector (with the
// cascade): a launch maps no OpenCV.
const PlatformFacesPluginInterface& faceSearch() {
    return PlatformPlugin::interface<PlatformFacesPluginInterface>();
}

bool faceCascadeLoaded() {
    static const bool loaded = faceSearch().load(ZUN_FRONTAL_FACE_CASCADE);
    return loaded;
}

struct DeclaredFaces {
    std::weak_ptr<const CGImage> bitmap;
    std::vector<PlatformDeclaredFace> faces;
};

struct DeclaredFaceRegistry {
    std::mutex mutex;
    std::map<const CGImage*, DeclaredFaces> entries;
};

DeclaredFaceRegistry& declaredFaceRegistry() {
    static auto* registry = new DeclaredFaceRegistry;
    return *registry;
}

// The faces declared on the bitmap; none when nothing was declared.
std::optional<std::vector<PlatformDeclaredFace>> detectorDeclaredFaces(const CGImageRef& bitmap) {
    auto& registry = declaredFaceRegistry();
    std::lock_guard lock(registry.mutex);
    std::erase_if(registry.entries, [](const auto& entry) { return entry.second.bitmap.expired(); });
    auto found = registry.entries.find(bitmap.get());
    if (found == registry.entries.end()) return std::nullopt;
    return found->second.faces;
}

int detectorOrientation(const Json& options, int fallback) {
    if (!options.is_object()) return fallback;
    auto found = options.find(CIDetectorImageOrientation);
    if (found == options.end() || !found->is_number()) return fallback;
    // One of the eight orientations, as a whole number; anything else is 1.
    const auto whole = JsonNumber::integer(*found);
    const bool orientation =
        whole && *whole >= 1 && *whole <= 8 && JsonNumber::real(*found) == static_cast<double>(*whole);
    return orientation ? static_cast<int>(*whole) : 1;
}

// A rectangle of the shown (upright) picture in the stored bitmap's
// coordinates, both with the origin at the top left. width, height: the
// stored bitmap's.
CGRect detectorStoredRect(CGRect r, int orientation, double width, double height) {
    const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    switch (orientation) {
        case 2:
            return CGRectMake(width - x - w, y, w, h);
        case 3:
            return CGRectMake(width - x - w, height - y - h, w, h);
        case 4:
            return CGRectMake(x, height - y - h, w, h);
        case 5:
            return CGRectMake(y, x, h, w);
        case 6:
            return CGRectMake(y, height - x - w, h, w);
        case 7:
            return CGRectMake(width - y - h, height - x - w, h, w);
        case 8:
            return CGRectMake(width - y - h, x, h, w);
        default:
            return r;
    }
}

std::vector<CGRect> detectorSearch(const CGImage& bitmap, int orientation, bool highAccuracy, double minFeatureSize) {
    struct Found {
        std::vector<CGRect> rects;
        int orientation;
        double width, height;
    } found{{}, orientation, static_cast<double>(bitmap.width()), static_cast<double>(bitmap.height())};
    if (!faceCascadeLoaded()) return {};
    faceSearch().search(
        bitmap.rgba().data(), static_cast<int>(bitmap.width()), static_cast<int>(bitmap.height()), orientation,
        highAccuracy, minFeatureSize, CIDetector::kSearchSide, &found,
        [](void* context, double x, double y, double w, double h) {
            auto& into = *static_cast<Found*>(context);
            into.rects.push_back(detectorStoredRect(CGRectMake(x, y, w, h), into.orientation, into.width, into.height));
        });
    return found.rects;
}

}  // namespace

CIDetector::CIDetector(bool highAccuracy, int orientation, double minFeatureSize)
    : highAccuracy_(highAccuracy), orientation_(orientation), minFeatureSize_(minFeatureSize) {}

CIDetector::~CIDetector() = default;

std::shared_ptr<CIDetector> CIDetector::detectorOfType(const std::string& type, const std::shared_ptr<CIContext>&,
                                                       const Json& options) {
    if (type != CIDetectorTypeFace || !faceCascadeLoaded()) return nullptr;
    bool high = false;
    double minFeatureSize = 0;
    if (options.is_object()) {
        auto accuracy = options.find(CIDetectorAccuracy);
        high = accuracy != options.end() && *accuracy == CIDetectorAccuracyHigh;
        auto size = options.find(CIDetectorMinFeatureSize);
        if (size != options.end() && size->is_number()) minFeatureSize = std::clamp(size->get<double>(), 0.0, 1.0);
    }
    return std::make_shared<CIDetector>(high, detectorOrientation(options, 1), minFeatureSize);
}

void CIDetector::prepareType(const std::string& type) {
    if (type != CIDetectorTypeFace) return;
    static std::once_flag once;
    std::call_once(once, [] {
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [] { faceCascadeLoaded(); });
    });
}

std::vector<std::shared_ptr<CIFeature>> CIDetector::featuresInImage(const std::shared_ptr<CIImage>& image) const {
    return featuresInImage(image, Json::object());
}

std::vector<std::shared_ptr<CIFeature>> CIDetector::featuresInImage(const std::shared_ptr<CIImage>& image,
                                                                    const Json& options) const {
    std::vector<std::shared_ptr<CIFeature>> features;
    if (!image || !image->bitmap()) return features;
    const auto& bitmap = image->bitmap();
    const int orientation = detectorOrientation(options, orientation_);
    const double height = static_cast<double>(bitmap->height());
    std::vector<CGRect> rects;
    if (auto declared = detectorDeclaredFaces(bitmap)) {
        for (const auto& face : *declared)
            if (face.uprightOrientation == orientation) rects.push_back(face.rect);
    } else {
        rects = detectorSearch(*bitmap, orientation, highAccuracy_, minFeatureSize_);
    }
    for (const auto& r : rects) {
        // The bitmap's rows run top to bottom; features count y from the bottom.
        features.push_back(std::make_shared<CIFaceFeature>(
            CGRectMake(r.origin.x, height - r.origin.y - r.size.height, r.size.width, r.size.height)));
    }
    return features;
}

void CIDetector::platformDeclareFaces(const CGImageRef& bitmap, std::vector<PlatformDeclaredFace> faces) {
    if (!bitmap) return;
    auto& registry = declaredFaceRegistry();
    std::lock_guard lock(registry.mutex);
    registry.entries[bitmap.get()] = DeclaredFaces{bitmap, std::move(faces)};
}
