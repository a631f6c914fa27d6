#include "drawing/exit_confirmation_dialog.h"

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
    const int32_t top = frame_.show(kind(), WString::fromUtf8(Tr("Close Quillcase")));
    const int32_t left = context_.displayWidth() / 2 - 120;

    frame_.showCancelBesideOk();

    parentLockButton_ = DialogFrame::NewButton(left + 18, frame_.cancel()->y, WString::fromUtf8(Tr("Parent lock")),
                                               true);
    parentLockButton_->tappable = true;
    parentLockButton_->id = IdParentLock;
    screen.addWidget(parentLockButton_);

    message_ = new TextBlock(WString::fromUtf8(Tr(kExitMessage)), GetFont(ImageId::TextFont), left + 25, top + 22,
                             Layer::DialogContents, 180, 200, true, false);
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
