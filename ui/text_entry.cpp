// Sections: TextEntryField (caret, background, editing, drawing, tap);
// OnScreenKeyboard (key creation, builders, entry field, key taps, teardown).

#include "ui/text_entry.h"

#include <algorithm>

#include "raster/font.h"
#include "ui/hit_areas.h"
#include "ui/image_cache.h"
#include "ui/image_widgets.h"
#include "ui/look_digest.h"
#include "ui/screen.h"
#include "ui/screen_manager.h"
#include "ui/timed_effects.h"

TextEntryField* focusedEntryField = nullptr;

namespace {

constexpr RgbColor kFullCaretColour = 0x0000FF; // red: no room for more text

// The code point as UTF-16; one that is none (a surrogate, beyond U+10FFFF,
// negative) is U+FFFD, and 0 is nothing.
WString oneCharacter(int32_t code)
{
    if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    if (code >= 0x10000) {
        const int32_t offset = code - 0x10000;
        const char16_t pair[3] = {static_cast<char16_t>(0xD800 + (offset >> 10)),
                                  static_cast<char16_t>(0xDC00 + (offset & 0x3FF)), 0};
        return WString(pair);
    }
    const char16_t units[2] = {static_cast<char16_t>(code), 0};
    return WString(units);
}

// The letter keys show capitals and enter capitals (the small "x" of the
// keyboard's last row is the delete key in the program's dialogs).
int32_t upperCase(int32_t code) { return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code; }

} // namespace

// ---- TextEntryField -------------------------------------------------------

TextEntryField::TextEntryField(const WString& text_, Font* font_, int32_t x_, int32_t y_, int32_t layer_,
                               int32_t width_, int32_t height_)
    : TextWidget(text_, font_, x_, y_, layer_, true, true)
{
    measuredWidth = width_;
    measuredHeight = height_;
    SetText(text_);
    setCaret(true, 0xFFFF00, 6, 2);
}

TextEntryField::~TextEntryField()
{
    setCaret(false, caretColour, caretWidth, caretHeight);
    if (focusedEntryField == this)
        focusedEntryField = nullptr;
}

void TextEntryField::setCaret(bool on, RgbColor colour, int32_t width, int32_t height)
{
    caretColour = colour;
    caretWidth = width;
    caretHeight = height;
    SetBoxSize(measuredWidth - width - 2, measuredHeight - 4);
    Screen* screen = currentScreen();
    if (on && !blinkEffect) {
        // Our own reference keeps the effect while the screen sweeps its list.
        blinkEffect = new PulseEffect(this);
        blinkEffect->addRef();
        if (screen)
            screen->addEffect(blinkEffect);
        blinkEffect->startNow();
    } else if (!on && blinkEffect) {
        blinkEffect->finish();
        if (screen)
            screen->removeEffect(blinkEffect);
        blinkEffect->release();
        blinkEffect = nullptr;
    }
}

void TextEntryField::setCaretAlpha(uint8_t a) { caretAlpha = a; }

void TextEntryField::setBackground(RgbColor fill, RgbColor border)
{
    fillColour = fill;
    borderColour = border;
    setBackgroundAlpha(128);
}

void TextEntryField::setBackgroundAlpha(uint8_t a) { fillAlpha = a; }

bool TextEntryField::deleteLast()
{
    const int32_t length = text.length();
    if (length == 0)
        return false;
    // A surrogate pair is one character: both of its units go.
    const char16_t last = text.charAt(length - 1);
    const bool pair = length >= 2 && last >= 0xDC00 && last <= 0xDFFF && text.charAt(length - 2) >= 0xD800 &&
                      text.charAt(length - 2) <= 0xDBFF;
    SetText(text.left(length - (pair ? 2 : 1)));
    return true;
}

bool TextEntryField::appendChar(int32_t code) { return appendText(oneCharacter(code)); }

bool TextEntryField::appendText(const WString& s)
{
    const WString candidate = text + s;
    if (candidate.length() > maxLength)
        return false;
    SetText(candidate);
    return true;
}

void TextEntryField::Measure()
{
    textWidth = font ? TextWidth(*font, text) : 0;
    textHeight = font ? TextHeight(*font) : 0;
}

uint64_t TextEntryField::Look() const
{
    LookDigest d;
    d.add(font).add(text).add(static_cast<uint64_t>(masked)).add(static_cast<uint64_t>(alpha));
    d.add(static_cast<uint64_t>(textWidth)).add(static_cast<uint64_t>(textHeight));
    d.add(static_cast<uint64_t>(boxWidth)).add(static_cast<uint64_t>(maxLength));
    d.add(static_cast<uint64_t>(fillColour)).add(static_cast<uint64_t>(fillAlpha));
    d.add(static_cast<uint64_t>(borderColour));
    // The caret shows only on the focused field while its blink runs.
    if (blinkEffect && focusedEntryField == this) {
        d.add(static_cast<uint64_t>(caretColour)).add(static_cast<uint64_t>(caretAlpha));
        d.add(static_cast<uint64_t>(caretWidth)).add(static_cast<uint64_t>(caretHeight));
    }
    return d.value();
}

void TextEntryField::GetBounds(Rect& out) const { out = Rect{x, y, x + measuredWidth, y + measuredHeight}; }

void TextEntryField::Draw(Surface& target)
{
    // A masked field shows one star per character, measured as stars.
    const int32_t length = text.length();
    WString shown = text;
    int32_t shownWidth = textWidth;
    if (masked) {
        shown = WString();
        for (int32_t i = 0; i < length; ++i)
            shown = shown + WString("*");
        shownWidth = font ? TextWidth(*font, shown) : 0;
    }

    const Rect box = GetBounds();
    DrawContext context(target);
    context.SetGlobalAlpha(fillAlpha);
    context.FillRect(box, ToRgb565(fillColour));
    context.SetGlobalAlpha(255);
    context.DrawRect(box, ToRgb565(borderColour));

    const int32_t textTop = y + (measuredHeight - textHeight) / 2;
    if (font) {
        // A text wider than the box is cut at its border: nothing is drawn
        // outside the field's bounds.
        const Rect outerClip = target.clip;
        target.clip = Intersect(outerClip, Rect{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1});
        DrawText(*font, target, x + 2, textTop, shown, alpha);
        target.clip = outerClip;
    }

    if (blinkEffect && focusedEntryField == this) {
        // An underline bar right after the text, red once the text is full.
        const int32_t left = x + 2 + std::min(shownWidth, boxWidth);
        const int32_t bottom = textTop + textHeight;
        const RgbColor colour = length < maxLength ? caretColour : kFullCaretColour;
        context.SetGlobalAlpha(caretAlpha);
        context.FillRect(Rect{left, bottom - caretHeight, left + caretWidth, bottom}, ToRgb565(colour));
    }
}

bool TextEntryField::Tap(int32_t px, int32_t py)
{
    const bool hit = GetBounds().contains(px, py);
    if (hit) {
        // The flash runs the screen, which may take the field off it: the
        // field is held through it and takes the focus only if it stayed.
        const Ref<Widget> held(this);
        setBackgroundAlpha(200);
        // A new stylus-down ends the flash early and is dropped with the queue.
        Screen* screen = currentScreen();
        if (screen)
            screen->modalWait(25, {.stopOnTap = true});
        setBackgroundAlpha(128);
        if (!screen || screen->contains(this))
            focusedEntryField = this;
    }
    return hit;
}

// ---- OnScreenKeyboard ------------------------------------------------------

void OnScreenKeyboard::begin(int32_t newBaseId)
{
    screen = currentScreen();
    keys.clear();
    baseId = newBaseId;
    flashOnTap = 1;
    deleteCode = 123;
}

void OnScreenKeyboard::addKey(char ch, Font* font, RgbColor keyColour, int32_t x, int32_t y, int32_t layer,
                              int32_t keySize, bool centred)
{
    auto* key = new BoxWidget(x, y, layer, keySize, keySize, keyColour, true, false);
    if (centred)
        key->SetAlignment(1, 1);
    key->SetAlpha(120);
    key->borderRings = 1;
    key->borderColour = keyColour;
    key->tappable = true;
    const int32_t code = static_cast<unsigned char>(ch);
    key->id = baseId + code;
    screen->addWidget(key);
    keys.append(key);
    key->SetCaption(oneCharacter(code), font, true);
}

void OnScreenKeyboard::buildKeypad(const char* const* rows, int32_t rowCount, ImageId fontId, RgbColor keyColour,
                                   int32_t baseId_, int32_t x0, int32_t y0, int32_t layer, int32_t keySize, int32_t gap)
{
    begin(baseId_);
    if (!screen)
        return;
    Font* font = GetFont(fontId);
    const int32_t step = keySize + gap;
    // Row indents are defined for four rows.
    const int32_t count = std::min(rowCount, 4);
    for (int32_t r = 0; r < count; ++r) {
        const int32_t indent = r == 3 ? keySize + 1 : 0;
        for (int32_t i = 0; rows[r][i] != 0; ++i)
            addKey(rows[r][i], font, keyColour, x0 + indent + i * step, y0 + r * step, layer, keySize, true);
    }
    spreadKeys(gap);
}

// Each key takes taps up to the middle of the gaps around it; the keys at
// the edges as far again beyond them as the half gap.
void OnScreenKeyboard::spreadKeys(int32_t gap)
{
    if (keys.count() == 0)
        return;
    Rect all = keys[0]->GetBounds();
    for (const Widget* key : keys)
        all = Union(all, key->GetBounds());
    const int32_t half = (gap + 1) / 2;
    HitAreas::spread(std::span<Widget* const>(keys.begin(), static_cast<size_t>(keys.count())),
                     Rect{all.left - half, all.top - half, all.right + half, all.bottom + half});
}

void OnScreenKeyboard::buildKeyboard(ImageId fontId, RgbColor keyColour, int32_t baseId_, int32_t x0, int32_t y0,
                                     int32_t layer, int32_t keySize, int32_t gap)
{
    static const char* const kRows[4] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNMx"};
    begin(baseId_);
    if (!screen)
        return;
    Font* font = GetFont(fontId);
    const int32_t step = keySize + gap;
    const int32_t indents[4] = {0, 0, keySize / 2, keySize};
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t i = 0; kRows[r][i] != 0; ++i)
            addKey(kRows[r][i], font, keyColour, x0 + indents[r] + i * step, y0 + r * step, layer, keySize, false);
    spreadKeys(gap);
}

TextEntryField* OnScreenKeyboard::addEntryField(ImageId fontId, RgbColor colour, int32_t x, int32_t y, int32_t layer,
                                                int32_t width, int32_t height, const WString& initialText,
                                                int32_t maxLength)
{
    if (!screen)
        return nullptr;
    auto* field = new TextEntryField(WString(), GetFont(fontId), x, y, layer + 1, width, height);
    field->setBackground(colour, colour);
    field->maxLength = maxLength;
    screen->addWidget(field);
    keys.append(field);
    field->SetText(initialText);
    return field;
}

bool OnScreenKeyboard::handleKeyTap(Widget* widget)
{
    if (!focusedEntryField || !widget)
        return false;
    const int32_t id = widget->id;
    if (id < baseId || id >= baseId + 500)
        return false;
    if (flashOnTap) {
        widget->SetAlpha(255);
        // A stylus-down meanwhile is dropped with the queue when the wait ends.
        if (screen)
            screen->modalWait(70);
        widget->SetAlpha(120);
    }
    // The flash runs the screen, which may have taken the focus away.
    if (!focusedEntryField)
        return true;
    const int32_t code = id - baseId;
    if (code == deleteCode) {
        focusedEntryField->deleteLast();
    } else {
        focusedEntryField->appendText(oneCharacter(upperCase(code)));
    }
    return true;
}

void OnScreenKeyboard::destroyKeyboard()
{
    // removeWidget passes over a key that is no longer on the screen.
    if (screen)
        for (Widget* key : keys)
            screen->removeWidget(key);
    keys.clear();
}
