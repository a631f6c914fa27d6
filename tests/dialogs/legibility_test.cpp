// Text stays legible over any drawing. With a page of one-pixel black and
// white stripes under it, every text of every dialog, message box and notice
// keeps a contrast of 4.5 : 1 or more (the WCAG ratio of relative
// luminances) against every pixel between its letters. The worst figure of
// each is printed. The answer buttons carry their tick or cross.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "document/settings_store.h"
#include "drawing/colour_picker_dialog.h"
#include "drawing/dialog_frame.h"
#include "raster/font.h"
#include "raster/strip_font.h"
#include "tests/dialogs/dialog_session.h"
#include "ui/image_cache.h"

namespace dialogs_test {
namespace {

double Luminance(Pixel565 p)
{
    auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const RgbColor c = FromRgb565(p);
    return 0.2126 * linear((c & 0xFF) / 255.0) + 0.7152 * linear(((c >> 8) & 0xFF) / 255.0) +
           0.0722 * linear(((c >> 16) & 0xFF) / 255.0);
}

double Contrast(Pixel565 a, Pixel565 b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour of a font's letters: the first pixel below the marker row of
// its strip, right of column 0 (which marks rows), that is not the strip's
// background.
Pixel565 InkOf(const Font& font)
{
    const Surface& strip = dynamic_cast<const StripFont&>(font).strip();
    const Pixel565 background = strip.row(0)[0];
    for (int32_t y = 1; y < strip.height; ++y)
        for (int32_t x = 1; x < strip.width; ++x)
            if (strip.row(y)[x] != background)
                return strip.row(y)[x];
    return background;
}

// One line of text as drawn: its top-left corner, its font and the text.
struct TextLine {
    std::string what;
    int32_t x, y;
    const Font* font;
    WString text;
};

// Every line of text the visible widgets draw, placed as their Draw places it.
std::vector<TextLine> LinesOnScreen(const Screen& screen)
{
    std::vector<TextLine> lines;
    for (Widget* widget : screen.widgets) {
        if (!widget->visible)
            continue;
        if (auto* field = dynamic_cast<TextEntryField*>(widget)) {
            WString shown = field->text;
            if (field->masked) {
                shown = WString();
                for (int32_t i = 0; i < field->text.length(); ++i)
                    shown = shown + WString("*");
            }
            const int32_t top = field->y + (field->measuredHeight - field->textHeight) / 2;
            lines.push_back({"field", field->x + 2, top, field->font, shown});
        } else if (auto* block = dynamic_cast<TextBlock*>(widget)) {
            for (int32_t i = 0; i < block->lines.count(); ++i)
                lines.push_back({"text", block->x, block->y + i * block->lineHeight, block->font, block->lines[i]});
        } else if (auto* label = dynamic_cast<TextWidget*>(widget)) {
            lines.push_back({"label", label->x, label->y, label->font, label->text});
        } else if (auto* button = dynamic_cast<CaptionButton*>(widget)) {
            if (!button->font || !button->normalFace)
                continue;
            const Rect b = button->GetBounds();
            const int32_t symbol = button->symbol ? button->symbol->width + 3 : 0;
            const int32_t content = symbol + TextWidth(*button->font, button->caption);
            const int32_t fh = button->normalFace->height;
            lines.push_back({"button", b.left + button->width / 2 - content / 2 + symbol,
                             b.top + fh / 2 - TextHeight(*button->font) / 2 + 1, button->font, button->caption});
        } else if (auto* box = dynamic_cast<BoxWidget*>(widget)) {
            if (!box->showCaption || !box->captionFont)
                continue;
            Rect r = box->GetBounds();
            r = Rect{r.left + box->borderRings, r.top + box->borderRings, r.right - box->borderRings,
                     r.bottom - box->borderRings};
            const int32_t cx = r.left + (r.right - r.left) / 2, cy = r.top + (r.bottom - r.top) / 2;
            lines.push_back({"box", cx - TextWidth(*box->captionFont, box->caption) / 2,
                             cy - TextHeight(*box->captionFont) / 2 - 1, box->captionFont, box->caption});
        }
    }
    return lines;
}

struct Worst {
    double contrast = 1e9;
    std::string where;
};

class Legibility : public DialogSession {
protected:
    void StripeThePage()
    {
        Surface& page = *screen->sketchbook().page(screen->sketchbook().current());
        for (int32_t y = 0; y < page.height; ++y)
            for (int32_t x = 0; x < page.width; ++x)
                page.row(y)[x] = (x & 1) ? 0x0000 : 0xFFFF;
        page.noteChanged(page.bounds());
    }

    // The screen's widgets drawn as a frame draws them, then every line of
    // text measured: its letters must show, and every other pixel of the
    // line's area is compared with the letters' colour.
    Worst Measure(const std::string& name)
    {
        SurfacePtr shot = CreateSurface(240, 320);
        EXPECT_TRUE(shot);
        if (!shot)
            return {};
        DrawContext(*shot).FillRect(Rect{0, 0, 240, 320}, 0);
        screen->drawWidgets(*shot);
        Worst worst;
        int32_t measured = 0;
        for (const TextLine& line : LinesOnScreen(*screen)) {
            if (!line.font || line.text.empty())
                continue;
            const Pixel565 ink = InkOf(*line.font);
            Rect area{line.x, line.y, line.x + TextWidth(*line.font, line.text), line.y + TextHeight(*line.font)};
            area = Rect{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, 240),
                        std::min(area.bottom, 320)};
            // The letters' own box, one pixel wider all round: what lies
            // between and beside the letters, not the edge of a button face.
            Rect letters{area.right, area.bottom, area.left, area.top};
            int32_t inkPixels = 0;
            for (int32_t y = area.top; y < area.bottom; ++y) {
                for (int32_t x = area.left; x < area.right; ++x) {
                    if (shot->row(y)[x] != ink)
                        continue;
                    ++inkPixels;
                    letters = Rect{std::min(letters.left, x - 1), std::min(letters.top, y - 1),
                                   std::max(letters.right, x + 2), std::max(letters.bottom, y + 2)};
                }
            }
            for (int32_t y = std::max(letters.top, area.top); y < std::min(letters.bottom, area.bottom); ++y) {
                for (int32_t x = std::max(letters.left, area.left); x < std::min(letters.right, area.right); ++x) {
                    const Pixel565 p = shot->row(y)[x];
                    if (p == ink)
                        continue;
                    const double c = Contrast(ink, p);
                    if (c < worst.contrast)
                        worst = {c, line.what + " \"" + line.text.toUtf8() + "\""};
                }
            }
            EXPECT_GT(inkPixels, 0) << name << ": \"" << line.text.toUtf8() << "\" does not show";
            ++measured;
        }
        EXPECT_GT(measured, 0) << name;
        std::printf("%-22s worst text contrast %.2f : 1 (%s)\n", name.c_str(), worst.contrast, worst.where.c_str());
        EXPECT_GE(worst.contrast, 4.5) << name << ": " << worst.where;
        return worst;
    }

    // Measures each message box as it comes up, under the name given.
    void MeasureMessagesAs(const std::string& name)
    {
        onMessage = [this, name](const std::string&) { Measure(name); };
    }
};

TEST_F(Legibility, EveryTextKeepsItsContrastOverBlackAndWhiteStripes)
{
    Start();
    StripeThePage();

    Tap(screen->parts().pencilWidgets[screen->tools().activePencil]);
    ASSERT_EQ(Kind(), DialogKind::PencilColour);
    Measure("pencil colour");
    TapOk();

    // The question comes over the stripes; the page picker over the page
    // it whitened, striped again.
    MeasureMessagesAs("question (Yes, No)");
    Answer({kYes});
    Tap(screen->parts().clearButton);
    onMessage = nullptr;
    ASSERT_EQ(Kind(), DialogKind::PageColour);
    StripeThePage();
    Measure("page colour");
    TapOk();

    Tap(screen->parts().paperButton);
    ASSERT_EQ(Kind(), DialogKind::Paper);
    Measure("paper");
    TapOk();

    Tap(screen->parts().setsButton);
    ASSERT_EQ(Kind(), DialogKind::PencilSets);
    Press(60, 60); // a slot, so that Save, Load and Exchange are active
    Measure("pencil sets");
    TapOk();

    Tap(screen->parts().closeButton);
    ASSERT_EQ(Kind(), DialogKind::ConfirmExit);
    Measure("exit confirmation");
    Tap(WidgetWithId(IdParentLock));
    ASSERT_EQ(Kind(), DialogKind::SetPassword);
    Type("12");
    Measure("set code");
    TapCancel();

    screen->SetLockInForce(SettingsStore::digestOf(WString("2468")));
    Tap(screen->parts().closeButton);
    ASSERT_EQ(Kind(), DialogKind::EnterPassword);
    Type("13");
    Measure("enter code");
    MeasureMessagesAs("message (Ok)");
    TapOk();
    onMessage = nullptr;
    ASSERT_EQ(messages.back(), "That is not the code.");
    screen->SetLockInForce(WString());

    Tap(screen->parts().saveButton);
    ASSERT_EQ(Kind(), DialogKind::SavePicture);
    Measure("save picture");
    TapOk();
    ASSERT_EQ(Kind(), DialogKind::None);
    ASSERT_TRUE(screen->boxes().notice()->visible);
    Measure("saved notice");
}

TEST_F(Legibility, YesOkCarryATickAndNoCancelACross)
{
    Start();
    const Surface* tick = GetImage(ImageId::TickSymbol);
    const Surface* cross = GetImage(ImageId::CrossSymbol);
    auto symbolOf = [](const char* caption, const Screen& on) -> const Surface* {
        for (Widget* widget : on.widgets)
            if (auto* button = dynamic_cast<CaptionButton*>(widget))
                if (button->visible && button->caption.toUtf8() == caption)
                    return button->symbol;
        return nullptr;
    };

    Tap(screen->parts().closeButton);
    EXPECT_EQ(symbolOf("Ok", *screen), tick);
    EXPECT_EQ(symbolOf("Cancel", *screen), cross);
    EXPECT_EQ(symbolOf("Parent lock", *screen), nullptr);
    TapCancel();

    std::vector<const Surface*> seen;
    onMessage = [&](const std::string&) {
        seen = {symbolOf("Yes", *currentScreen()), symbolOf("No", *currentScreen())};
    };
    Tap(screen->parts().clearButton);
    EXPECT_EQ(seen, (std::vector<const Surface*>{tick, cross}));

    // The symbol stands left of the caption, inside the grown face.
    Tap(screen->parts().closeButton);
    auto* ok = static_cast<CaptionButton*>(WidgetWithId(IdOk));
    ASSERT_NE(ok, nullptr);
    const int32_t captionWidth = TextWidth(*ok->font, ok->caption);
    EXPECT_EQ(ok->width, tick->width + 3 + captionWidth + 2 * ok->captionMargin);
}

} // namespace
} // namespace dialogs_test
