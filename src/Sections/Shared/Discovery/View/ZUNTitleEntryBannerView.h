#pragma once
#include <memory>
#include <string>

#include "Platform/CoreText/NSAttributeValue.h"
#include "Sections/Shared/Discovery/View/ZUNEntryBannerView.h"

class UILabel;

// An entry banner whose centre view is a label: the subtitle line above the
// title line, each in its own attributes (built once per process from the
// discovery style sheet). Main thread only.
class ZUNTitleEntryBannerView : public ZUNEntryBannerView {
public:
    explicit ZUNTitleEntryBannerView(CGRect frame = CGRectZero);
    ~ZUNTitleEntryBannerView() override;

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    const std::string& subTitle() const { return subTitle_; }
    void setSubTitle(const std::string& subTitle);
    // The label's text: the subtitle, a line break when both are present, the
    // title; an empty line is left out.
    void updateText();

    static const NSAttributeDictionary& titleTextAttributes();
    static const NSAttributeDictionary& subtitleTextAttributes();

private:
    std::shared_ptr<UILabel> titleLabel_;
    std::string title_;
    std::string subTitle_;
};
