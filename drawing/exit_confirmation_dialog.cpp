#include "drawing/exit_confirmation_dialog.h"

#include <algorithm>

#include "drawing/command_id.h"
#include "drawing/dialog_context.h"
#include "drawing/layer.h"
#include "i18n/translate.h"
#include "ui/image_cache.h"
#include "ui/image_widgets.h"
#include "ui/screen.h"
#include "ui/text_widgets.h"

namespace {

// TRANSLATORS: "Parent lock" is the button beside Cancel; use its word here.
const char* const kExitMessage = TrMark("Do you want to close Quillcase?\n\n"
                                        "Tap Parent lock to choose a code: from then on Quillcase asks for it "
                                        "each time it is closed.");

} // namespace

ExitConfirmationDialog::ExitConfirmationDialog(DialogContext& context) : context_(context) { }

ExitConfirmationDialog::~ExitConfirmationDialog() { close(); }

void ExitConfirmationDialog::open(Screen& screen)
{
    frame_.addBackground(screen, context_.displayWidth(), context_.displayHeight());
    frame_.addButtons(true);
    parentLockButton_ = DialogFrame::NewButton(0, 0, WString::fromUtf8(Tr("Parent lock")), true);
    parentLockButton_->tappable = true;
    parentLockButton_->id = IdParentLock;
    message_ = new TextBlock(WString::fromUtf8(Tr(kExitMessage)), GetFont(ImageId::TextFont), 0, 0,
                             Layer::DialogContents, 180, 200, true, false);

    // "Parent lock" at the left of the bottom row, 8 pixels in, and "Cancel"
    // and "Ok" at its right; the message 15 pixels in, 20 narrower than the
    // panel, above the buttons. Longer words widen the frame, a row too
    // long for the display puts "Parent lock" on a row of its own above, and
    // a longer message makes the frame taller.
    const DialogFrame::Size base = DialogFrame::SizeOf(kind());
    const int32_t faceHeight = frame_.ok()->normalFace->height;
    const int32_t row = 8 + parentLockButton_->GetBounds().width() + 4 + frame_.cancel()->GetBounds().width() + 2 +
                        frame_.ok()->GetBounds().width() + 8;
    const bool ownRow = row > context_.displayWidth();
    DialogFrame::Size growth{ownRow ? 0 : std::max(0, row - base.width), 0};
    const int32_t textWidth = std::min(base.width + growth.width, context_.displayWidth()) - 40;
    message_->SetBoxSize(textWidth, 200);
    const int32_t room = base.height - 6 - faceHeight - 4 - 22 - (ownRow ? faceHeight + 2 : 0);
    growth.height = std::max(0, message_->GetSize().height - room) + (ownRow ? faceHeight + 2 : 0);
    const int32_t top = frame_.show(kind(), WString::fromUtf8(Tr("Close Quillcase")), growth);
    frame_.showCancelBesideOk();

    const Rect panel = frame_.panel()->GetBounds();
    const int32_t lockY = ownRow ? frame_.cancel()->y - 2 - faceHeight : frame_.cancel()->y;
    parentLockButton_->SetPosition(panel.left + 8, lockY);
    screen.addWidget(parentLockButton_);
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
    default: return DialogReply::Ignored();
    }
}
