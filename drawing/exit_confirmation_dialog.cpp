#include "drawing/exit_confirmation_dialog.h"

#include <algorithm>

#include "document/settings_values.h"
#include "drawing/command_id.h"
#include "drawing/dialog_context.h"
#include "drawing/layer.h"
#include "i18n/translate.h"
#include "platform/system.h"
#include "ui/image_cache.h"
#include "ui/image_widgets.h"
#include "ui/screen.h"
#include "ui/text_widgets.h"

namespace {

// TRANSLATORS: "Parent lock" is the button beside Cancel; use its word here.
const char* const kExitMessage = TrMark("Do you want to close Quillcase?\n\n"
                                        "Tap Parent lock to choose a code: from then on Quillcase asks for it "
                                        "each time it is closed.");

// The sound button's caption: what is heard now. Short: the button stands
// above "Parent lock" on a display 240 pixels wide.
// TRANSLATORS: the caption of a button that switches all sound off or on;
// it says what is heard now. Keep it short (a button about 80 pixels wide).
const char* const kSoundOn = TrMark("Sound: on");
// TRANSLATORS: the same button while the program is silent.
const char* const kSoundOff = TrMark("Sound: off");

} // namespace

ExitConfirmationDialog::ExitConfirmationDialog(DialogContext& context, SettingsValues& settings)
    : context_(context), settings_(settings)
{ }

ExitConfirmationDialog::~ExitConfirmationDialog() { close(); }

void ExitConfirmationDialog::open(Screen& screen)
{
    frame_.addBackground(screen, context_.displayWidth(), context_.displayHeight());
    frame_.addButtons(true);
    parentLockButton_ = DialogFrame::NewButton(0, 0, WString::fromUtf8(Tr("Parent lock")), true);
    parentLockButton_->tappable = true;
    parentLockButton_->id = IdParentLock;
    // As wide as "Parent lock" below it, or as its own longer caption, so
    // that switching keeps its width.
    const bool heard = !SoundOff();
    soundButton_ = DialogFrame::NewButton(0, 0, WString::fromUtf8(Tr(kSoundOff)), true);
    soundButton_->SetMinWidth(std::max(soundButton_->GetBounds().width(), parentLockButton_->GetBounds().width()));
    soundButton_->tappable = true;
    soundButton_->id = IdSound;
    if (heard)
        ShowSoundCaption();
    message_ = new TextBlock(WString::fromUtf8(Tr(kExitMessage)), GetFont(ImageId::TextFont), 0, 0,
                             Layer::DialogContents, 180, 200, true, false);

    // "Parent lock" at the left of the bottom row, 8 pixels in, and "Cancel"
    // and "Ok" at its right; the sound's button above "Parent lock", 2
    // pixels apart; the message 15 pixels in, 20 narrower than the panel,
    // above the sound's button. Longer words widen the frame, a row too long
    // for the display puts "Parent lock" on a row of its own above, and a
    // longer message makes the frame taller.
    const DialogFrame::Size base = DialogFrame::SizeOf(kind());
    const int32_t faceHeight = frame_.ok()->normalFace->height;
    const int32_t row = 8 + parentLockButton_->GetBounds().width() + 4 + frame_.cancel()->GetBounds().width() + 2 +
                        frame_.ok()->GetBounds().width() + 8;
    const bool ownRow = row > context_.displayWidth();
    DialogFrame::Size growth{ownRow ? 0 : std::max(0, row - base.width), 0};
    const int32_t textWidth = std::min(base.width + growth.width, context_.displayWidth()) - 40;
    message_->SetBoxSize(textWidth, 200);
    const int32_t soundRow = soundButton_->GetBounds().height() + 2;
    const int32_t room = base.height - 6 - faceHeight - 4 - 22 - (ownRow ? faceHeight + 2 : 0) - soundRow;
    growth.height = std::max(0, message_->GetSize().height - room) + (ownRow ? faceHeight + 2 : 0);
    const int32_t top = frame_.show(kind(), WString::fromUtf8(Tr("Close Quillcase")), growth);
    frame_.showCancelBesideOk();

    const Rect panel = frame_.panel()->GetBounds();
    const int32_t lockY = ownRow ? frame_.cancel()->y - 2 - faceHeight : frame_.cancel()->y;
    parentLockButton_->SetPosition(panel.left + 8, lockY);
    screen.addWidget(parentLockButton_);
    soundButton_->SetPosition(panel.left + 8, lockY - soundRow);
    screen.addWidget(soundButton_);
    message_->SetPosition(panel.left + 15, top + 22);
    message_->SetBoxSize(panel.width() - 40, 200);
    screen.addWidget(message_);
}

void ExitConfirmationDialog::close()
{
    Screen* screen = frame_.screen();
    if (!screen)
        return;
    screen->removeWidget(message_);
    message_ = nullptr;
    screen->removeWidget(parentLockButton_);
    parentLockButton_ = nullptr;
    screen->removeWidget(soundButton_);
    soundButton_ = nullptr;
    frame_.remove();
}

DialogReply ExitConfirmationDialog::widgetTapped(Widget& widget, int32_t, int32_t)
{
    if (!isOpen())
        return DialogReply::Ignored();
    switch (widget.id) {
    case IdOk: return DialogReply::Consumed(DialogAction::CloseThenExit);
    case IdCancel: return DialogReply::Consumed(DialogAction::Close);
    case IdParentLock: return DialogReply::Consumed(DialogAction::CloseThenSetPassword);
    case IdSound: SwitchSound(); return DialogReply::Consumed();
    default: return DialogReply::Ignored();
    }
}

void ExitConfirmationDialog::SwitchSound()
{
    // Whatever silenced the run (the settings, --mute), the parent's tap
    // decides from now on, and is kept.
    const bool heard = SoundOff();
    SetSoundOff(!heard);
    settings_.sound = heard ? 1 : 0;
    ShowSoundCaption();
}

void ExitConfirmationDialog::ShowSoundCaption()
{
    soundButton_->SetCaption(WString::fromUtf8(Tr(SoundOff() ? kSoundOff : kSoundOn)));
}
