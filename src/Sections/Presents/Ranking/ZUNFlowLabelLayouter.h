#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

class UIColor;
class UIFont;
class UIView;

// Turns server-described data into views under a style dictionary (style
// class name → that class's style, as the server sent it). The base lays out
// nothing and estimates 44. Main thread (views).
class ZUNRemoteLayouter : public NSObject {
public:
    ZUNRemoteLayouter() = default;
    explicit ZUNRemoteLayouter(Json style) : style_(std::move(style)) {}

    const Json& style() const { return style_; }
    void setStyle(Json style) {
        style_ = std::move(style);
        ++styleVersion_;
    }
    // Changes with every setStyle: what a layouter worked out from the style
    // is good while this stays the same.
    unsigned styleVersion() const { return styleVersion_; }

    virtual void layoutView(const std::shared_ptr<UIView>& view, const Json& data);
    virtual double estimateHeightWithData(const Json& data, double width) const;
    // The style's entry for the class name; null when there is none.
    Json stylerNamed(const std::string& name) const;

private:
    Json style_;
    unsigned styleVersion_ = 0;
};

// Lines of text runs: a block is an array of lines, shown top to bottom, one
// label per line; a line is an array of runs ({"text", "class"}) joined into
// one attributed text. A class's style may give "text-color" (accent,
// colored, contrasted, medium, dim, default), "text-size" (tiny, small,
// medium, large, huge, default), "bold" and "margin_left" (three blanks in
// front of the run). Unknown colour or size names read as "default"; runs
// that are not objects are left out and a run without text adds only its
// blanks. Lines are spaced by the ranking sheet's
// attributeLabelTopBottomMargin.
class ZUNFlowLabelLayouter : public ZUNRemoteLayouter {
public:
    using ZUNRemoteLayouter::ZUNRemoteLayouter;

    // Keeps the container's labels (and their constraints) when it already
    // holds one per line; otherwise adds or removes labels and chains them
    // top to bottom, the last one pinned to the container's bottom.
    void layoutView(const std::shared_ptr<UIView>& view, const Json& data) override;
    // True when the view is a label and was filled with the line.
    bool applyTo(const std::shared_ptr<UIView>& view, const Json& line) const;
    // Sum of each line's one-line height plus the spacing between lines; 0
    // for an empty or missing block.
    double estimateHeightWithData(const Json& data, double width) const override;
    // The line's attributed text; null when the line is not an array.
    std::shared_ptr<NSMutableAttributedString> stringWithData(const Json& line) const;

    // The font and colour a run of this class style is drawn in.
    static std::shared_ptr<UIFont> fontForStyle(const Json& classStyle);
    static std::shared_ptr<UIColor> colorForStyle(const Json& classStyle);

private:
    // What a run of one class is drawn with: the shared attributes of its font
    // and colour, and whether blanks go in front.
    struct RunLook {
        const std::shared_ptr<const NSAttributeDictionary>* attributes = nullptr;
        bool marginLeft = false;
    };
    // The look of the class name (null: a run without a class), worked out
    // once per class and style.
    RunLook lookOfClass(std::optional<std::string_view> name) const;
    // Sets text to the line's attributed text; false when the line is not an
    // array.
    bool fillTextWithData(NSMutableAttributedString& text, const Json& line) const;

    // The text estimateHeightWithData measures, filled line after line: it
    // keeps its buffers, so measuring a ranking allocates no texts.
    mutable NSMutableAttributedString measured_;

    // Main thread only, as the layouter is. A style names a handful of
    // classes: a list searched in order finds one sooner than a tree.
    mutable std::vector<std::pair<std::string, RunLook>> looks_;
    mutable RunLook noClassLook_;
    mutable unsigned looksVersion_ = ~0u;
};
