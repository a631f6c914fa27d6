// The text entry field (length limit, caret, masking, focus) and the
// on-screen keypad and keyboard.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "foundation/ref_counted.h"
#include "tests/widgets/widget_fixture.h"
#include "ui/image_cache.h"
#include "ui/image_widgets.h"
#include "ui/text_entry.h"
#include "ui/timed_effects.h"

namespace {

using TextEntryTest = WidgetTest;

// A key's id is this base plus its character code, so '1' (49) has the id 1202.
constexpr int32_t kBaseId = 1153;
const char* const kPadRows[] = {"123", "456", "789", "0x"};

// Finds a key by its id, or returns nullptr if the keyboard has none for that character. Upper and
// lower case are different keys: 'X' is 88 and 'x' is 120. The id is compared before the cast
// because the list also holds entry fields added to the keyboard.
BoxWidget* keyFor(OnScreenKeyboard& keyboard, char c)
{
    for (Widget* w : keyboard.keys)
        if (w->id == kBaseId + static_cast<unsigned char>(c))
            return static_cast<BoxWidget*>(w);
    return nullptr;
}

// The centre of a key's bounds.
std::pair<int32_t, int32_t> centreOf(const Widget& w)
{
    const Rect b = w.GetBounds();
    return {b.left + b.width() / 2, b.top + b.height() / 2};
}

// Reads the stored text, which masking does not change.
std::string textOf(const TextEntryField& field) { return field.text.toUtf8(); }

// The position passed in is the centre of the first key, and centres lie 16 apart: 15 for the key
// and 1 for the gap. '9' is therefore at 100 + 2 x 16 = 132 and 60 + 2 x 16 = 92. The short last
// row fills the second and third columns, so '0' sits under '8' and 'x' under '9'.
TEST_F(TextEntryTest, KeypadKeysAreCentredOnTheirGrid)
{
    OnScreenKeyboard pad;
    pad.buildKeypad(kPadRows, 4, ImageId::EntryFont, 0xA0A0A0, kBaseId, 100, 60, 5, 15, 1);
    EXPECT_EQ(pad.keys.count(), 11);
    EXPECT_EQ(pad.screen, screen);
    EXPECT_EQ(pad.deleteCode, 123);
    struct Case {
        char key;
        int32_t cx, cy;
    };
    for (const Case& c : {Case{'1', 100, 60}, Case{'3', 132, 60}, Case{'5', 116, 76}, Case{'9', 132, 92},
                          Case{'0', 116, 108}, Case{'x', 132, 108}}) {
        BoxWidget* key = keyFor(pad, c.key);
        ASSERT_NE(key, nullptr) << c.key;
        EXPECT_EQ(key->GetBounds(), (Rect{c.cx - 7, c.cy - 7, c.cx + 8, c.cy + 8})) << c.key;
        EXPECT_TRUE(key->visible && key->tappable) << c.key;
        EXPECT_EQ(key->fillAlpha, 120u);
        EXPECT_EQ(key->borderRings, 1);
        EXPECT_EQ(key->caption.toUtf8(), std::string(1, c.key));
        EXPECT_EQ(key->layer, 5);
    }
    pad.destroyKeyboard();
    EXPECT_EQ(screen->widgets.count(), 0);
}

// Unlike the keypad, the position here is the top-left corner of the first key. The A row starts
// 15 / 2 = 7 further right and the Z row 15 further. The 'x' key follows the seven letters of the
// last row, at 25 + 7 x 16 = 137. In all there are 10 + 10 + 9 + 8 = 37 keys.
TEST_F(TextEntryTest, KeyboardRowsAreShiftedByHalfAKeyAndAKey)
{
    OnScreenKeyboard keyboard;
    keyboard.buildKeyboard(ImageId::EntryFont, 0xA0A0A0, kBaseId, 10, 150, 5, 15, 1);
    EXPECT_EQ(keyboard.keys.count(), 37);
    struct Case {
        char key;
        int32_t left, top;
    };
    for (const Case& c : {Case{'1', 10, 150}, Case{'0', 154, 150}, Case{'Q', 10, 166}, Case{'P', 154, 166},
                          Case{'A', 17, 182}, Case{'L', 145, 182}, Case{'Z', 25, 198}, Case{'x', 137, 198}}) {
        BoxWidget* key = keyFor(keyboard, c.key);
        ASSERT_NE(key, nullptr) << c.key;
        EXPECT_EQ(key->GetBounds(), (Rect{c.left, c.top, c.left + 15, c.top + 15})) << c.key;
    }
    keyboard.destroyKeyboard();
}

TEST_F(TextEntryTest, KeyTapsEditTheFocusedField)
{
    OnScreenKeyboard keyboard;
    keyboard.buildKeyboard(ImageId::EntryFont, 0xA0A0A0, kBaseId, 10, 150, 5, 15, 1);
    // The field joins the keyboard's own list, one layer above the keys, so destroyKeyboard takes
    // it off the screen together with them.
    TextEntryField* field = keyboard.addEntryField(ImageId::TextFont, 0x787878, 10, 120, 5, 219, 20, WString("AB"), 30);
    EXPECT_EQ(field->layer, 6);
    EXPECT_EQ(keyboard.keys[keyboard.keys.count() - 1], field);
    EXPECT_EQ(focusedEntryField, nullptr) << "adding a field does not move the focus";
    EXPECT_FALSE(keyboard.handleKeyTap(keyFor(keyboard, 'Q'))) << "no field has the focus";
    EXPECT_EQ(textOf(*field), "AB");

    focusedEntryField = field;
    struct Case {
        int8_t deleteCode;
        char key;
        const char* after;
    };
    // The cases build on each other's text. The same 'x' key types a capital X while the delete
    // code is 123 and removes the last character once the code is 120, its own character code.
    for (const Case& c : {Case{123, 'Q', "ABQ"}, Case{123, '7', "ABQ7"}, Case{123, 'x', "ABQ7X"},
                          Case{120, 'x', "ABQ7"}, Case{120, 'x', "ABQ"}}) {
        keyboard.deleteCode = c.deleteCode;
        EXPECT_TRUE(keyboard.handleKeyTap(keyFor(keyboard, c.key))) << c.key;
        EXPECT_EQ(textOf(*field), c.after) << "key " << c.key << " with delete code " << int(c.deleteCode);
    }
    // Widgets outside baseId .. baseId + 499 are not keys.
    BoxWidget other(0, 0, 5, 10, 10, 0, true, true);
    for (int32_t id : {-1, kBaseId - 1, kBaseId + 500}) {
        other.id = id;
        EXPECT_FALSE(keyboard.handleKeyTap(&other)) << id;
    }
    EXPECT_EQ(textOf(*field), "ABQ");
    keyboard.destroyKeyboard();
    EXPECT_EQ(screen->widgets.count(), 0);
    EXPECT_EQ(focusedEntryField, nullptr) << "the destroyed field gave up the focus";
}

// Typed characters are code points: one beyond U+FFFF is a surrogate pair
// that a delete takes away whole, one that is no character is U+FFFD.
TEST_F(TextEntryTest, TypedCharactersAreWholeCodePoints)
{
    // This field is never added to a screen, so the Ref is what owns and frees it.
    Ref<TextEntryField> field(new TextEntryField(WString("\u00c9"), GetFont(ImageId::TextFont), 10, 120, 5, 219, 20));
    EXPECT_TRUE(field->appendChar(0x1F58D));
    EXPECT_EQ(textOf(*field), "\u00c9\U0001F58D");
    // The length counts UTF-16 units: one for the first letter and two for the pair 0xD83D,
    // 0xDD8D.
    EXPECT_EQ(field->GetText().length(), 3);
    EXPECT_TRUE(field->deleteLast());
    EXPECT_EQ(textOf(*field), "\u00c9");
    // A lone surrogate, a value just past the last code point 0x10FFFF, and a negative one. Each
    // is accepted and stored as the replacement character, not refused.
    for (const int32_t notACharacter : {0xD800, 0x110000, -1})
        EXPECT_TRUE(field->appendChar(notACharacter));
    EXPECT_EQ(textOf(*field), "\u00c9\uFFFD\uFFFD\uFFFD");
    EXPECT_TRUE(field->deleteLast());
    EXPECT_TRUE(field->appendChar(0x0457)); // ї
    EXPECT_EQ(textOf(*field), "\u00c9\uFFFD\uFFFD\u0457");
}

TEST_F(TextEntryTest, KeyFlashesFor70Ms)
{
    OnScreenKeyboard pad;
    pad.buildKeypad(kPadRows, 4, ImageId::EntryFont, 0xA0A0A0, kBaseId, 100, 60, 5, 15, 1);
    TextEntryField* field = pad.addEntryField(ImageId::TextFont, 0x787878, 130, 40, 5, 80, 20, WString(), 4);
    focusedEntryField = field;
    BoxWidget* key = keyFor(pad, '5');
    // Stays at -1 if the key is never seen at full alpha, which fails the check after the tap.
    int32_t flashedUntil = -1;
    const int32_t start = HeadlessTime();
    onPump([&](int32_t now) {
        if (key->fillAlpha == 255)
            flashedUntil = now - start;
    });
    EXPECT_TRUE(pad.handleKeyTap(key));
    EXPECT_GE(flashedUntil, 70 - kHeadlessFrameMs);
    EXPECT_EQ(key->fillAlpha, 120u);
    EXPECT_EQ(textOf(*field), "5");
    pad.destroyKeyboard();
}

TEST_F(TextEntryTest, FullFieldRefusesCharactersAndShowsARedCaret)
{
    FakeFont font;
    auto* field = new TextEntryField(WString(), font.get(), 10, 10, 5, 80, 20);
    screen->addWidget(field);
    // Counts the characters the field accepts; appendChar and appendText return false once it is
    // reached and leave the text alone.
    field->maxLength = 4;
    // A fully opaque caret gives exact colours to compare; a blended one would depend on the
    // blink's phase.
    field->setCaretAlpha(255);
    focusedEntryField = field;
    // The caret: after the text, on the text's bottom line (text top 13, 14 high).
    auto caretPixel = [&](int32_t chars) {
        // Drawing onto a new white target each time keeps the caret of an earlier call from being
        // read again. With four characters the pixel sampled is at 10 + 2 + 24 = 36, 26.
        SurfacePtr target = filledSurface(120, 40, 0xFFFF);
        field->Draw(*target);
        return pixelAt(*target, 10 + 2 + 6 * chars, 13 + 14 - 1);
    };
    for (char c : std::string("1234")) {
        // Runs before each append, so it covers lengths 0 to 3: the caret must not turn red before
        // the limit is reached.
        EXPECT_NE(caretPixel(field->text.length()), ToRgb565(0x0000FF));
        EXPECT_TRUE(field->appendChar(c));
    }
    EXPECT_FALSE(field->appendChar('5'));
    EXPECT_FALSE(field->appendText(WString("56")));
    EXPECT_EQ(textOf(*field), "1234");
    EXPECT_EQ(caretPixel(4), ToRgb565(0x0000FF)) << "red while full";
    EXPECT_TRUE(field->deleteLast());
    // One free place is enough to bring back the normal caret colour, which is cyan because red is
    // the low byte.
    EXPECT_EQ(caretPixel(3), ToRgb565(0xFFFF00));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(field->deleteLast());
    EXPECT_FALSE(field->deleteLast()) << "nothing left to delete";
}

TEST_F(TextEntryTest, MaskedFieldShowsOneStarPerDigit)
{
    Font* font = GetFont(ImageId::TextFont);
    auto* secret = new TextEntryField(WString("123"), font, 10, 10, 5, 80, 20);
    auto* stars = new TextEntryField(WString("***"), font, 10, 10, 5, 80, 20);
    auto* plain = new TextEntryField(WString("123"), font, 10, 10, 5, 80, 20);
    secret->masked = true;
    for (TextEntryField* f : {secret, stars, plain}) {
        screen->addWidget(f);
        f->setBackground(0x787878, 0x787878);
        f->setCaretAlpha(255);
    }
    auto drawn = [&](TextEntryField* f) {
        // Only the focused field draws a caret, so each field takes the focus before it is drawn;
        // otherwise the pictures would differ by the caret alone.
        focusedEntryField = f;
        SurfacePtr target = filledSurface(120, 40, 0xFFFF);
        f->Draw(*target);
        // Copies the whole 120 x 40 picture, so the comparison covers the background and the caret
        // as well as the glyphs.
        return std::vector<Pixel565>(target->pixels.get(), target->pixels.get() + 120 * 40);
    };
    // Stars and the caret after the third one, exactly as a field holding "***".
    EXPECT_EQ(drawn(secret), drawn(stars));
    EXPECT_NE(drawn(secret), drawn(plain));
    EXPECT_EQ(textOf(*secret), "123");
}

TEST_F(TextEntryTest, TappedFieldFlashesAndTakesTheFocus)
{
    FakeFont font;
    auto* first = new TextEntryField(WString("A"), font.get(), 10, 10, 5, 80, 20);
    auto* second = new TextEntryField(WString("B"), font.get(), 10, 40, 5, 80, 20);
    screen->addWidget(first);
    screen->addWidget(second);
    focusedEntryField = first;
    std::vector<std::pair<int32_t, int>> samples;
    const int32_t start = HeadlessTime();
    onPump([&](int32_t now) { samples.emplace_back(now - start, second->fillAlpha); });

    // The field covers rows 40 to 59, so row 60 is the first one outside: the bottom edge is
    // exclusive. A miss must leave the focus where it was.
    EXPECT_FALSE(second->Tap(10, 60));
    EXPECT_TRUE(samples.empty());
    EXPECT_EQ(focusedEntryField, first);

    EXPECT_TRUE(second->Tap(50, 50));
    EXPECT_EQ(focusedEntryField, second);
    EXPECT_EQ(second->fillAlpha, 128);
    ASSERT_FALSE(samples.empty());
    // The flash lasts 25 ms; samples from then on must already show the resting alpha of 128.
    for (auto [t, alpha] : samples)
        EXPECT_EQ(alpha, t < 25 ? 200 : 128) << "at " << t << " ms";

    // Only the focused field draws its caret.
    for (TextEntryField* f : {first, second})
        f->setCaretAlpha(255);
    SurfacePtr target = filledSurface(120, 80, 0xFFFF);
    first->Draw(*target);
    second->Draw(*target);
    const Pixel565 caret = ToRgb565(0xFFFF00);
    EXPECT_NE(pixelAt(*target, 10 + 2 + 6, 10 + 3 + 13), caret);
    EXPECT_EQ(pixelAt(*target, 10 + 2 + 6, 40 + 3 + 13), caret);
}

// The alpha drops by one every 3 ms and starts over after 255 steps, which is 765 ms. At 300000
// the step is 100000 % 255 = 40 and the alpha 215; at 300765, one full period later, it is 215
// again.
TEST_F(TextEntryTest, CaretBlinksWithTheClockUntilTheFieldGoes)
{
    FakeFont font;
    auto* field = new TextEntryField(WString(), font.get(), 10, 10, 5, 80, 20);
    screen->addWidget(field);
    ASSERT_EQ(screen->effects.count(), 1);
    ASSERT_NE(field->blinkEffect, nullptr);
    EXPECT_EQ(field->blinkEffect->refCount(), 2) << "the screen's and the field's";
    for (int32_t t : {300000, 300003, 300762, 300765}) {
        HeadlessSetTime(t);
        screen->stepEffects();
        EXPECT_EQ(field->caretAlpha, 255 - (t / 3) % 255) << t;
    }
    // Switching it off, and destruction, take the effect off the screen.
    field->setCaret(false, 0xDCDCDC, 6, 2);
    EXPECT_EQ(field->blinkEffect, nullptr);
    EXPECT_EQ(screen->effects.count(), 0);
    field->setCaret(true, 0xDCDCDC, 6, 2);
    EXPECT_EQ(screen->effects.count(), 1);
    // The text box is the field's 80 less the 6 and 2 passed to setCaret, and its 20 less twice
    // the 2.
    EXPECT_EQ(field->boxWidth, 80 - 6 - 2);
    EXPECT_EQ(field->boxHeight, 20 - 4);
    focusedEntryField = field;
    // The screen held the last reference, so this destroys the field. From here on the pointer
    // must not be used; the checks look only at the screen and the focus.
    screen->removeWidget(field);
    EXPECT_EQ(screen->effects.count(), 0);
    EXPECT_EQ(focusedEntryField, nullptr);
    screen->stepEffects(); // nothing left that points at the field
}

TEST_F(TextEntryTest, KeypadTypesAMaskedCodeThroughScreenTaps)
{
    OnScreenKeyboard pad;
    pad.buildKeypad(kPadRows, 4, ImageId::EntryFont, 0xA0A0A0, kBaseId, 60, 100, 5, 15, 1);
    pad.deleteCode = 120;
    TextEntryField* field = pad.addEntryField(ImageId::TextFont, 0x787878, 120, 93, 5, 80, 20, WString(), 4);
    field->masked = true;
    focusedEntryField = field;
    field->setCaret(true, 0xDCDCDC, 6, 2);
    // Sends the screen's taps to this keypad. The keypad is a local object, so the pointer has to
    // be cleared before the test ends.
    screen->keyboard = &pad;
    int32_t at = HeadlessTime() + 50;
    // The text goes 1, 12, 1, 13, 139, 1395, and so reaches the limit of four with the last key.
    for (char c : std::string("12x395")) {
        auto [x, y] = centreOf(*keyFor(pad, c));
        HeadlessQueueTap(x, y, at);
        // 200 ms between taps is well beyond a key's 70 ms flash, so one key's feedback is over
        // before the next tap is due.
        at += 200;
    }
    // By now the time is already 200 ms past the last tap; the further 200 leave room for that tap
    // to be handled in full.
    HeadlessRunUntil(app, at + 200);
    EXPECT_EQ(textOf(*field), "1395") << "x deleted the 2; the fifth digit was refused";
    screen->keyboard = nullptr;
    pad.destroyKeyboard();
}

} // namespace
