#include "drawing/dialog_frame.h"

#include <algorithm>

#include "drawing/command_id.h"
#include "drawing/layer.h"
#include "i18n/translate.h"
#include "raster/font.h"
#include "ui/dialog_builder.h"
#include "ui/hit_areas.h"
#include "ui/image_cache.h"
#include "ui/image_widgets.h"
#include "ui/screen.h"

DialogFrame::~DialogFrame() { remove(); }

DialogFrame::Size DialogFrame::SizeOf(DialogKind kind)
{
    switch (kind) {
    case DialogKind::PencilColour:
    case DialogKind::PageColour: return {210, 288};
    case DialogKind::Paper: return {210, 180};
    case DialogKind::SavePicture: return {236, 200};
    case DialogKind::ConfirmExit: return {220, 180};
    case DialogKind::SetPassword:
    case DialogKind::EnterPassword: return {200, 150};
    case DialogKind::PencilSets: return {236, 270};
    case DialogKind::OpenPicture: return {236, 288};
    case DialogKind::None: break;
    }
    return {210, 180};
}

CaptionButton* DialogFrame::NewButton(int32_t x, int32_t y, const WString& caption, bool visible)
{
    return new CaptionButton(x, y, Layer::DialogContents, caption, GetImage(ImageId::ButtonFace),
                             GetImage(ImageId::ButtonFacePressed), GetImage(ImageId::ButtonFaceMask),
                             GetFont(ImageId::ButtonFont), visible);
}

void DialogFrame::addBackground(Screen& screen, int32_t displayWidth, int32_t displayHeight)
{
    screen_ = &screen;
    displayWidth_ = displayWidth;
    displayHeight_ = displayHeight;
    const int32_t cx = displayWidth / 2;
    const int32_t cy = displayHeight / 2;

    panel_ = new BoxWidget(cx, cy + 10, Layer::DialogPanel, 210, 134, 0xEBDBD9, false, false);
    // Nearly opaque: the drawing under the panel may tint it, never so far
    // that the dialog's text loses its contrast (4.5 : 1 or better over black).
    panel_->SetAlpha(248);
    panel_->borderRings = 1;
    panel_->borderColour = 0xB0948F;
    panel_->SetAlignment(1, 0);
    screen.addWidget(panel_);

    title_ = new CaptionButton(0, 45, Layer::TitleTab, WString("---"), GetImage(ImageId::TitleFace),
                               GetImage(ImageId::TitleFace), GetImage(ImageId::TitleFaceMask),
                               GetFont(ImageId::ButtonFont), false);
    title_->tappable = false;
    screen.addWidget(title_);
}

void DialogFrame::addButtons(bool withCancel)
{
    ok_ = NewButton(0, 5, WString::fromUtf8(Tr("Ok")), false);
    SetAnswerSymbol(*ok_, AnswerSymbol::Tick);
    ok_->id = IdOk;
    screen_->addWidget(ok_);
    if (withCancel) {
        cancel_ = NewButton(0, 5, WString::fromUtf8(Tr("Cancel")), false);
        SetAnswerSymbol(*cancel_, AnswerSymbol::Cross);
        cancel_->id = IdCancel;
        screen_->addWidget(cancel_);
    }
}

namespace {

// The title on two lines, broken at the space that makes the longer line
// shortest; as it was when it has no space.
WString TwoLines(const WString& title, const Font& font)
{
    int32_t best = -1, bestWidth = 0;
    for (int32_t i = title.findChar(u' ', 0); i > 0; i = title.findChar(u' ', i + 1)) {
        const int32_t rest = title.length() - i - 1;
        if (rest <= 0)
            break;
        const int32_t width = std::max(TextWidth(font, title.substring(0, i)),
                                       TextWidth(font, title.substring(i + 1, rest)));
        if (best < 0 || width < bestWidth) {
            best = i;
            bestWidth = width;
        }
    }
    if (best < 0)
        return title;
    return title.substring(0, best) + WString(u"\n") + title.substring(best + 1, title.length() - best - 1);
}

} // namespace

int32_t DialogFrame::show(DialogKind kind, const WString& title, Size growth)
{
    Size size = SizeOf(kind);
    title_->SetCaption(title);
    title_->SetMinWidth(0);
    // A title wider than the display takes two lines, and the frame grows
    // by the second.
    if (title_->GetBounds().width() > displayWidth_ && title_->font)
        title_->SetCaption(TwoLines(title, *title_->font));
    const int32_t titleGrowth = title_->normalFace ? title_->shownFaceHeight() - title_->normalFace->height : 0;
    size.width = std::min(std::max({size.width + growth.width, title_->GetBounds().width()}), displayWidth_);
    size.height = std::min(size.height + growth.height + titleGrowth, displayHeight_);
    shown_ = size;
    const int32_t cx = displayWidth_ / 2;
    const int32_t top = std::clamp((displayHeight_ - size.height) / 2 - 14, 0, displayHeight_ - size.height);

    // The panel is centred on cx with its top edge 16 pixels below the
    // frame's top (and the second line of a title's); the 17-pixel title tab
    // overlaps it by one pixel.
    panel_->SetPosition(cx, top + 16 + titleGrowth);
    panel_->SetSize(size.width, size.height - 16 - titleGrowth);
    panel_->SetAlignment(1, 0);

    title_->SetPosition(cx, top);
    title_->SetMinWidth(size.width);
    title_->SetAlignCodes(1, 0);
    title_->Show();

    const Rect panel = panel_->GetBounds();
    const Rect ok = ok_->GetBounds();
    const int32_t faceHeight = ok_->normalFace ? ok_->normalFace->height : ok.height();
    ok_->SetPosition(panel.right - 8 - ok.width(), panel.bottom - 6 - faceHeight);

    panel_->Show();
    ok_->Show();
    spreadAnswers();
    // The contents stand where they would under a title of one line.
    return top + titleGrowth;
}

void DialogFrame::showCancelBesideOk()
{
    cancel_->SetPosition(ok_->GetBounds().left - 2 - cancel_->GetBounds().width(), ok_->y);
    cancel_->Show();
    spreadAnswers();
}

void DialogFrame::showCancelAboveOk()
{
    const Rect ok = ok_->GetBounds();
    const int32_t faceHeight = cancel_->normalFace ? cancel_->normalFace->height : cancel_->GetBounds().height();
    cancel_->SetPosition(ok.right - cancel_->GetBounds().width(), ok_->y - 2 - faceHeight);
    cancel_->Show();
    spreadAnswers();
}

void DialogFrame::showCancelInsteadOfOk()
{
    const Rect ok = ok_->GetBounds();
    cancel_->SetPosition(ok.right - cancel_->GetBounds().width(), ok_->y);
    ok_->Hide();
    cancel_->Show();
    spreadAnswers();
}

// The shown answers take taps across their slots: from a pixel before the
// first of them (half their gap) to the panel's right and bottom edges.
void DialogFrame::spreadAnswers()
{
    std::vector<Widget*> answers;
    for (CaptionButton* button : {ok_, cancel_})
        if (button && button->visible)
            answers.push_back(button);
    if (answers.empty() || !panel_)
        return;
    Rect all = answers[0]->GetBounds();
    for (const Widget* answer : answers)
        all = Union(all, answer->GetBounds());
    const Rect panel = panel_->GetBounds();
    HitAreas::spread(
        answers, Rect{all.left - 1, all.top - 1, std::max(all.right, panel.right), std::max(all.bottom, panel.bottom)});
}

void DialogFrame::remove()
{
    if (!screen_)
        return;
    for (Widget* widget : {static_cast<Widget*>(panel_), static_cast<Widget*>(title_), static_cast<Widget*>(ok_),
                           static_cast<Widget*>(cancel_)})
        if (widget)
            screen_->removeWidget(widget);
    panel_ = nullptr;
    title_ = nullptr;
    ok_ = nullptr;
    cancel_ = nullptr;
    screen_ = nullptr;
}
