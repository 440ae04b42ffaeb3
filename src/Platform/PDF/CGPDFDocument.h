#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/Foundation/NSData.h"

// A PDF document (poppler): its pages' sizes and pages drawn into bitmaps.
// Pages are numbered from 1, as on the device. Safe from any thread (one
// page is drawn at a time per document).
class CGPDFDocument {
public:
    // Null when the file or bytes are no readable PDF.
    static std::shared_ptr<CGPDFDocument> createWithFile(const std::string& path);
    static std::shared_ptr<CGPDFDocument> createWithData(const NSData& data);

    std::size_t numberOfPages() const;
    // The page's size in points (its crop box); zero past the last page.
    CGSize pageSize(std::size_t pageNumber) const;
    // The page drawn into a transparent bitmap of the pixel size, scaled to
    // fit with its aspect ratio kept and centred. Null past the last page or
    // for an empty or too large (over 64 Mpixel) size.
    CGImageRef imageOfPage(std::size_t pageNumber, CGSize pixelSize) const;

    struct Impl;
    explicit CGPDFDocument(std::unique_ptr<Impl> impl);
    ~CGPDFDocument();

private:
    std::unique_ptr<Impl> impl_;
};

using CGPDFDocumentRef = std::shared_ptr<CGPDFDocument>;
inline std::size_t CGPDFDocumentGetNumberOfPages(const CGPDFDocumentRef& document) {
    return document ? document->numberOfPages() : 0;
}
