#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

class CIContext;
class CIImage;

// Detector types and option keys and values, as text (the option dictionary
// is a JSON object).
inline constexpr const char* CIDetectorTypeFace = "CIDetectorTypeFace";
inline constexpr const char* CIDetectorAccuracy = "CIDetectorAccuracy";
inline constexpr const char* CIDetectorAccuracyLow = "CIDetectorAccuracyLow";
inline constexpr const char* CIDetectorAccuracyHigh = "CIDetectorAccuracyHigh";
inline constexpr const char* CIDetectorImageOrientation = "CIDetectorImageOrientation";
inline constexpr const char* CIDetectorMinFeatureSize = "CIDetectorMinFeatureSize";
inline constexpr const char* CIFeatureTypeFace = "Face";

// Something a detector found in an image. bounds are in the image's pixels
// as stored (its orientation not applied), origin at the bottom left, y up.
class CIFeature : public NSObject {
public:
    CIFeature(std::string type, CGRect bounds) : type_(std::move(type)), bounds_(bounds) {}
    const std::string& type() const { return type_; }
    CGRect bounds() const { return bounds_; }

private:
    std::string type_;
    CGRect bounds_;
};

// A face. Only its bounds are found: the eye and mouth positions, the
// tracking id and the face angle are not searched for (has… answer false).
class CIFaceFeature : public CIFeature {
public:
    explicit CIFaceFeature(CGRect bounds) : CIFeature(CIFeatureTypeFace, bounds) {}
    bool hasLeftEyePosition() const { return false; }
    bool hasRightEyePosition() const { return false; }
    bool hasMouthPosition() const { return false; }
    bool hasTrackingID() const { return false; }
    bool hasFaceAngle() const { return false; }
};

// A face the tests put on a synthetic bitmap (which has no face in its
// pixels): its rectangle in the bitmap's pixels, origin top-left as stored,
// and the EXIF orientation (1 … 8) in which it stands upright.
struct PlatformDeclaredFace {
    CGRect rect;
    int uprightOrientation = 1;
};

// Finds upright frontal faces with OpenCV's frontal-face Haar cascade (the
// opencv-data package's haarcascade_frontalface_default.xml).
//
// Options (of the detector, or of one search, which win): CIDetectorAccuracy
// (Low: a coarser scale search, the default; High: a finer one);
// CIDetectorImageOrientation, the EXIF orientation (1 … 8, others count as
// 1) in which the image is shown: faces are looked for upright in the image
// turned that way, and their bounds come back in the image as stored, origin
// bottom left; CIDetectorMinFeatureSize, the smallest face as a fraction of
// the shown image's shorter side (default: 24 pixels, the cascade's window).
// Pictures whose longer side exceeds kSearchSide pixels are searched at that
// size and the bounds scaled back. Faces come largest first. A bitmap with
// declared faces (platformDeclareFaces) answers those instead of a search.
// Any thread (searches take turns).
class CIDetector : public NSObject {
public:
    // None for an unknown type, or when the cascade cannot be read (the
    // opencv-data package is missing).
    static std::shared_ptr<CIDetector> detectorOfType(const std::string& type,
                                                      const std::shared_ptr<CIContext>& context, const Json& options);
    // Loads what detectors of the type need (for faces: the search's plugin
    // and its cascade) on a background queue, once, so that the first
    // detectorOfType does not wait for it: for a screen that will search,
    // ahead of the search. Nothing for an unknown type. Any thread.
    static void prepareType(const std::string& type);

    std::vector<std::shared_ptr<CIFeature>> featuresInImage(const std::shared_ptr<CIImage>& image) const;
    std::vector<std::shared_ptr<CIFeature>> featuresInImage(const std::shared_ptr<CIImage>& image,
                                                            const Json& options) const;

    // Tests: the faces a synthetic bitmap shows, for as long as it lives.
    static void platformDeclareFaces(const CGImageRef& bitmap, std::vector<PlatformDeclaredFace> faces);

    static constexpr double kSearchSide = 1024;

    CIDetector(bool highAccuracy, int orientation, double minFeatureSize);
    ~CIDetector() override;

private:
    bool highAccuracy_;
    int orientation_;
    double minFeatureSize_;  // 0: the cascade's own
};
