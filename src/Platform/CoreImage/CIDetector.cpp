#include "Platform/CoreImage/CIDetector.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include "Platform/CoreImage/CIImage.h"

namespace {

// The frontal-face cascade, loaded once; OpenCV's classifier is not safe to
// share between threads, so searches take turns. Never destroyed: a search
// may run on a worker thread while the process ends.
struct FaceCascade {
    std::mutex mutex;
    cv::CascadeClassifier classifier;
    bool loaded = false;
};

FaceCascade& faceCascade() {
    static auto* cascade = [] {
        auto* made = new FaceCascade;
        // Searches run on the calling thread: no pool of OpenCV's own.
        cv::setNumThreads(0);
        made->loaded = made->classifier.load(ZUN_FRONTAL_FACE_CASCADE);
        return made;
    }();
    return *cascade;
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
    const double value = found->get<double>();
    return value >= 1 && value <= 8 && value == std::floor(value) ? static_cast<int>(value) : 1;
}

// The stored bitmap turned as the EXIF orientation shows it.
cv::Mat detectorUpright(const cv::Mat& stored, int orientation) {
    cv::Mat upright;
    switch (orientation) {
        case 2:
            cv::flip(stored, upright, 1);
            break;
        case 3:
            cv::flip(stored, upright, -1);
            break;
        case 4:
            cv::flip(stored, upright, 0);
            break;
        case 5:
            cv::transpose(stored, upright);
            break;
        case 6:
            cv::rotate(stored, upright, cv::ROTATE_90_CLOCKWISE);
            break;
        case 7: {
            cv::Mat transposed;
            cv::transpose(stored, transposed);
            cv::flip(transposed, upright, -1);
            break;
        }
        case 8:
            cv::rotate(stored, upright, cv::ROTATE_90_COUNTERCLOCKWISE);
            break;
        default:
            upright = stored;
            break;
    }
    return upright;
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
    auto& cascade = faceCascade();
    const int width = static_cast<int>(bitmap.width()), height = static_cast<int>(bitmap.height());
    cv::Mat rgba(height, width, CV_8UC4, const_cast<uint8_t*>(bitmap.rgba().data()));
    cv::Mat gray;
    cv::cvtColor(rgba, gray, cv::COLOR_RGBA2GRAY);
    cv::Mat upright = detectorUpright(gray, orientation);
    const double longer = std::max(upright.cols, upright.rows);
    const double factor = longer > CIDetector::kSearchSide ? CIDetector::kSearchSide / longer : 1.0;
    if (factor < 1) cv::resize(upright, upright, cv::Size(), factor, factor, cv::INTER_AREA);
    cv::equalizeHist(upright, upright);
    const int smallest =
        std::max(24, static_cast<int>(std::lround(minFeatureSize * std::min(upright.cols, upright.rows))));
    std::vector<cv::Rect> found;
    {
        std::lock_guard lock(cascade.mutex);
        cascade.classifier.detectMultiScale(upright, found, highAccuracy ? 1.1 : 1.2, highAccuracy ? 6 : 3, 0,
                                            cv::Size(smallest, smallest));
    }
    std::sort(found.begin(), found.end(), [](const cv::Rect& a, const cv::Rect& b) {
        return a.area() > b.area() || (a.area() == b.area() && (a.y < b.y || (a.y == b.y && a.x < b.x)));
    });
    std::vector<CGRect> rects;
    for (const auto& r : found) {
        const CGRect shown = CGRectMake(r.x / factor, r.y / factor, r.width / factor, r.height / factor);
        rects.push_back(detectorStoredRect(shown, orientation, width, height));
    }
    return rects;
}

}  // namespace

CIDetector::CIDetector(bool highAccuracy, int orientation, double minFeatureSize)
    : highAccuracy_(highAccuracy), orientation_(orientation), minFeatureSize_(minFeatureSize) {}

CIDetector::~CIDetector() = default;

std::shared_ptr<CIDetector> CIDetector::detectorOfType(const std::string& type, const std::shared_ptr<CIContext>&,
                                                       const Json& options) {
    if (type != CIDetectorTypeFace || !faceCascade().loaded) return nullptr;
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
