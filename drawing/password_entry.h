#pragma once

// The part the two password dialogs share: a message, the digit keypad and
// a masked field of four digits with the focus. The dialog that owns it
// builds it inside its frame and removes it at closing (the destructor
// removes what is left).

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "foundation/wstring.h"
#include "i18n/translate.h"

struct OnScreenKeyboard;
class Screen;
class TextBlock;
class TextEntryField;
class Widget;

class PasswordEntry {
public:
    static constexpr int32_t kCodeLength = 4;

    PasswordEntry();
    PasswordEntry(const PasswordEntry&) = delete;
    PasswordEntry& operator=(const PasswordEntry&) = delete;
    ~PasswordEntry();

    // left and top are the dialog's left edge and the frame's top; the
    // keypad and the field stand extraHeight lower than for a message of
    // one line.
    void add(Screen& screen, int32_t left, int32_t top, int32_t extraHeight = 0);
    // How much taller than one line the tallest of these messages wraps at
    // the message's width: the room a dialog adds above the keypad for the
    // messages it will show.
    static int32_t ExtraMessageHeight(std::initializer_list<WString> messages);
    void remove();
    // True when the widget was a key of the keypad and a field had the focus.
    bool handleKeyTap(Widget& widget);
    // The code typed so far; empty once removed.
    WString code() const;
    // Empties the field for the next code.
    void clearCode();
    // The text above the keypad (kPrompt when added).
    void setMessage(const WString& text);

    static constexpr const char* kPrompt = TrMark("Please enter the 4-digit code.");

    TextEntryField* field() const { return field_; }
    TextBlock* message() const { return message_; }
    OnScreenKeyboard* keypad() const { return keypad_.get(); }

private:
    Screen* screen_ = nullptr;
    TextBlock* message_ = nullptr;
    std::unique_ptr<OnScreenKeyboard> keypad_;
    TextEntryField* field_ = nullptr;
};
