#pragma once

// Shared state of the text inputs. While a ForcedEnd lives (UIView::endEditing
// with force), text inputs resign without asking their delegates.
class PlatformTextInput {
public:
    class ForcedEnd {
    public:
        ForcedEnd() : previous_(forcing()) { forcing() = true; }
        ~ForcedEnd() { forcing() = previous_; }
        ForcedEnd(const ForcedEnd&) = delete;
        ForcedEnd& operator=(const ForcedEnd&) = delete;

    private:
        bool previous_;
    };
    static bool isForcingEnd() { return forcing(); }

private:
    static bool& forcing() {
        static bool value = false;
        return value;
    }
};
