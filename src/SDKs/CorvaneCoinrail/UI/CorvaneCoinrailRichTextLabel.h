#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSRange.h"
#include "Platform/UIKit/UILabel.h"

class UIColor;
class UIFont;

// A label that shows a small markup: "<a href='target'>text</a>" links (in
// the link colour; a tap on one reports its target), "<b>text</b>" in the
// bold system font of the label's size, and "<font size=N color='#RRGGBB'>
// text</font>" runs in the system font of N points and that colour (either
// attribute may be left out; values quoted or not). Quotes around the target
// may be single or double; any other text, tags included, shows as written. Taps
// reach the link handler while the label takes user interaction (it does
// from its creation). Main thread only.
class CorvaneCoinrailRichTextLabel : public UILabel {
public:
    struct Link {
        std::string target;
        NSRange range;  // UTF-16, in the shown text
    };
    using LinkHandler = std::function<void(const std::string& target)>;

    explicit CorvaneCoinrailRichTextLabel(CGRect frame);

    const std::string& markup() const { return markup_; }
    void setMarkup(const std::string& markup);
    void setLinkColor(std::shared_ptr<UIColor> color);
    const std::shared_ptr<UIColor>& linkColor() const { return linkColor_; }
    // The colour a link takes while a finger is on it (kept as data; taps
    // are reported when the finger lifts).
    void setSelectedLinkColor(std::shared_ptr<UIColor> color) { selectedLinkColor_ = std::move(color); }
    const std::shared_ptr<UIColor>& selectedLinkColor() const { return selectedLinkColor_; }
    void setRichFont(std::shared_ptr<UIFont> font);
    void setLinkHandler(LinkHandler handler) { linkHandler_ = std::move(handler); }

    const std::vector<Link>& links() const { return links_; }
    // Ranges shown bold.
    const std::vector<NSRange>& boldRanges() const { return bold_; }
    // The "<font>" runs: their text's range, size (0: the label's) and colour
    // (none: the label's text colour) as written.
    struct FontRun {
        NSRange range;
        double size = 0;
        std::optional<std::string> color;
    };
    const std::vector<FontRun>& fontRuns() const { return fontRuns_; }
    // Where the link's first line of text is drawn, in the label's
    // coordinates; the zero rectangle for an index out of range or a link
    // that is not shown.
    CGRect rectForLinkAtIndex(size_t index) const;
    // The link under a point in the label's coordinates.
    std::optional<size_t> linkIndexAtPoint(CGPoint point) const;

private:
    void rebuild();
    // One rectangle per line the link's text is drawn on.
    std::vector<CGRect> linkRects(size_t index) const;
    void tapped(CGPoint point);
    std::string markup_;
    std::shared_ptr<UIColor> linkColor_;
    std::shared_ptr<UIColor> selectedLinkColor_;
    std::vector<Link> links_;
    std::vector<NSRange> bold_;
    std::vector<FontRun> fontRuns_;
    LinkHandler linkHandler_;
    bool recognizerAdded_ = false;
};
