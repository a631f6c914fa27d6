#include "drawing/password_entry.h"

#include <algorithm>

#include "drawing/command_id.h"
#include "drawing/layer.h"
#include "i18n/translate.h"
#include "raster/font.h"
#include "ui/image_cache.h"
#include "ui/screen.h"
#include "ui/text_entry.h"
#include "ui/text_widgets.h"

PasswordEntry::PasswordEntry() = default;

PasswordEntry::~PasswordEntry() { remove(); }

namespace {

constexpr int32_t kMessageWidth = 180;

} // namespace

int32_t PasswordEntry::ExtraMessageHeight(std::initializer_list<WString> messages)
{
    Font* font = GetFont(ImageId::TextFont);
    int32_t tallest = 0;
    for (const WString& text : messages) {
        TextBlock block(text, font, 0, 0, 0, kMessageWidth, 200, false, false);
        tallest = std::max(tallest, block.GetSize().height);
    }
    return std::max(0, tallest - TextHeight(*font));
}

void PasswordEntry::add(Screen& screen, int32_t left, int32_t top, int32_t extraHeight)
{
    static const char* const rows[] = {"123", "456", "789", "0x"};
    screen_ = &screen;
    message_ = new TextBlock(WString::fromUtf8(Tr(kPrompt)), GetFont(ImageId::TextFont), left + 25, top + 22,
                             Layer::DialogContents, kMessageWidth, 200, true, false);
    screen.addWidget(message_);
    top += extraHeight;

    keypad_ = std::make_unique<OnScreenKeyboard>();
    keypad_->buildKeypad(rows, 4, ImageId::EntryFont, 0xA0A0A0, IdFirstKey, left + 50, top + 54, Layer::DialogContents,
                         15, 1);
    keypad_->deleteCode = kDeleteKeyCharacter;
    field_ = keypad_->addEntryField(ImageId::TextFont, 0x787878, left + 110, top + 47, Layer::DialogContents, 80, 20,
                                    WString(), kCodeLength);
    field_->masked = true;
    field_->setBackground(0xFFFFFF, 0x787878);
    focusedEntryField = field_;
    field_->setCaret(true, 0x808080, 6, 2);
}

// The field is in the keypad's list, so destroyKeyboard removes it as well.
void PasswordEntry::remove()
{
    if (!screen_)
        return;
    if (focusedEntryField == field_)
        focusedEntryField = nullptr;
    keypad_->destroyKeyboard();
    keypad_.reset();
    field_ = nullptr;
    screen_->removeWidget(message_);
    message_ = nullptr;
    screen_ = nullptr;
}

bool PasswordEntry::handleKeyTap(Widget& widget) { return keypad_ && keypad_->handleKeyTap(&widget); }

WString PasswordEntry::code() const { return field_ ? field_->GetText() : WString(); }

void PasswordEntry::clearCode()
{
    if (field_)
        field_->SetText(WString());
}

void PasswordEntry::setMessage(const WString& text)
{
    if (message_ && !(message_->text == text))
        message_->SetText(text);
}
