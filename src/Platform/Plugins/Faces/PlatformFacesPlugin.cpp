#include <algorithm>
#include <cmath>
#include <mutex>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>
#include <vector>

#include "Platform/Plugins/PlatformFacesPluginInterface.h"

namespace {

// The frontal-face cascade, loaded once; OpenCV's classifier is not safe to
// share between threads, so searches take turns. Never destroyed: a search
// may run on a worker thread while the process ends.
struct FaceCascade {
    std::mutex mutex;
    cv::CascadeClassifier classifier;
    bool tried = false;
    bool loaded = false;
};

FaceCascade& faceCascade() {
    static auto* cascade = [] {
        // Searches run on the calling thread: no pool of OpenCV's own.
        cv::setNumThreads(0);
        return new FaceCascade;
    }();
    return *cascade;
}

bool loadCascade(const char* path) {
    auto& cascade = faceCascade();
    std::lock_guard lock(cascade.mutex);
    if (!cascade.tried) {
        cascade.tried = true;
        cascade.loaded = path && cascade.classifier.load(path);
    }
    return cascade.loaded;
}

// The stored bitmap turned as the EXIF orientation shows it.
cv::Mat uprightOf(const cv::Mat& stored, int orientation) {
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

void search(const unsigned char* rgbaBytes, int width, int height, int orientation, bool highAccuracy,
            double minFeatureSize, double searchSide, void* context,
            void (*found)(void* context, double x, double y, double w, double h)) {
    auto& cascade = faceCascade();
    if (!rgbaBytes || width <= 0 || height <= 0) return;
    cv::Mat rgba(height, width, CV_8UC4, const_cast<unsigned char*>(rgbaBytes));
    cv::Mat gray;
    cv::cvtColor(rgba, gray, cv::COLOR_RGBA2GRAY);
    cv::Mat upright = uprightOf(gray, orientation);
    const double longer = std::max(upright.cols, upright.rows);
    const double factor = longer > searchSide ? searchSide / longer : 1.0;
    if (factor < 1) cv::resize(upright, upright, cv::Size(), factor, factor, cv::INTER_AREA);
    cv::equalizeHist(upright, upright);
    const int smallest =
        std::max(24, static_cast<int>(std::lround(minFeatureSize * std::min(upright.cols, upright.rows))));
    std::vector<cv::Rect> faces;
    {
        std::lock_guard lock(cascade.mutex);
        if (!cascade.loaded) return;
        cascade.classifier.detectMultiScale(upright, faces, highAccuracy ? 1.1 : 1.2, highAccuracy ? 6 : 3, 0,
                                            cv::Size(smallest, smallest));
    }
    std::sort(faces.begin(), faces.end(), [](const cv::Rect& a, const cv::Rect& b) {
        return a.area() > b.area() || (a.area() == b.area() && (a.y < b.y || (a.y == b.y && a.x < b.x)));
    });
    for (const auto& r : faces) found(context, r.x / factor, r.y / factor, r.width / factor, r.height / factor);
}

constexpr PlatformFacesPluginInterface kInterface{loadCascade, search};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* zun_plugin_entry(int version) {
    return version == PlatformFacesPluginInterface::kVersion ? &kInterface : nullptr;
}
