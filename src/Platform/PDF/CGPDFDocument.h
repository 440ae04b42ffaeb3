#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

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

    // Pages drawn ahead of time. A folder of prepared pages holds, for the
    // exact bytes of a document, its page sizes and some of its pages drawn at
    // some pixel sizes, as the renderer drew them (writePreparedPages, run when
    // the app is built). A document whose bytes are there answers its pages'
    // count and sizes and those pictures from the folder, and loads the
    // renderer only when asked for a page or size that was not prepared: the
    // same answers, without mapping the PDF library. The folder: the
    // environment's ZUN_PREPARED_PAGES_DIR, else the build's.
    static std::string preparedPagesFolder();
    struct PreparedPage {
        std::size_t pageNumber = 1;
        CGSize pixelSize{};
    };
    // Draws the pages of the document (with the renderer) and writes them, with
    // the document's page sizes, into the folder. False, with the reason, when
    // the bytes are no readable PDF, a page does not draw or a file cannot be
    // written.
    static bool writePreparedPages(const NSData& data, const std::vector<PreparedPage>& pages,
                                   const std::string& folder, std::string* error = nullptr);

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
