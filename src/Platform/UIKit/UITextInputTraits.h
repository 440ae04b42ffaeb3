#pragma once

enum class UIKeyboardType : long {
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
    DecimalPad = 8,
    Twitter = 9,
    WebSearch = 10
};
enum class UIReturnKeyType : long {
    Default = 0,
    Go = 1,
    Google = 2,
    Join = 3,
    Next = 4,
    Route = 5,
    Search = 6,
    Send = 7,
    Yahoo = 8,
    Done = 9,
    EmergencyCall = 10
};
enum class UITextAutocorrectionType : long { Default = 0, No = 1, Yes = 2 };
enum class UITextAutocapitalizationType : long { None = 0, Words = 1, Sentences = 2, AllCharacters = 3 };

// The keyboard settings text inputs keep as data.
struct UITextInputTraits {
    UIKeyboardType keyboardType = UIKeyboardType::Default;
    UIReturnKeyType returnKeyType = UIReturnKeyType::Default;
    UITextAutocorrectionType autocorrectionType = UITextAutocorrectionType::Default;
    UITextAutocapitalizationType autocapitalizationType = UITextAutocapitalizationType::Sentences;
    bool enablesReturnKeyAutomatically = false;
    bool secureTextEntry = false;
};
