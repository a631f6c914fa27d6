#include "drawing/set_password_dialog.h"

#include "document/settings_store.h"
#include "drawing/command_id.h"
#include "drawing/dialog_context.h"
#include "drawing/parent_lock.h"
#include "i18n/translate.h"
#include "ui/widget.h"

SetPasswordDialog::SetPasswordDialog(DialogContext& context, ParentLock& lock) : context_(context), lock_(lock) { }

SetPasswordDialog::~SetPasswordDialog() { close(); }

void SetPasswordDialog::open(Screen& screen)
{
    frame_.addBackground(screen, context_.displayWidth(), context_.displayHeight());
    frame_.addButtons(true);
    const int32_t extra = PasswordEntry::ExtraMessageHeight(
        {WString::fromUtf8(Tr(PasswordEntry::kPrompt)), WString::fromUtf8(Tr(kAgain))});
    const int32_t top = frame_.show(kind(), WString::fromUtf8(Tr("Choose a parent lock code")), {0, extra});
    const int32_t left = context_.displayWidth() / 2 - 120;
    frame_.showCancelBesideOk();
    entry_.add(screen, left, top, extra);
}

void SetPasswordDialog::close()
{
    firstCode_ = WString();
    frame_.remove();
    entry_.remove();
}

DialogReply SetPasswordDialog::widgetTapped(Widget& widget, int32_t, int32_t)
{
    if (!isOpen())
        return DialogReply::Ignored();
    if (entry_.handleKeyTap(widget))
        return DialogReply::Consumed();
    switch (widget.id) {
    case IdOk: return Accept();
    case IdCancel: return DialogReply::Consumed(DialogAction::Close);
    default: return DialogReply::Ignored();
    }
}

// Four digits typed, and then the same four again: their digest becomes the
// lock in force and the dialog closes. The digits are kept only while the
// dialog asks for them the second time.
DialogReply SetPasswordDialog::Accept()
{
    if (entry_.code().length() != PasswordEntry::kCodeLength)
        return DialogReply::Consumed(DialogAction::StayOpen, WString::fromUtf8(Tr("Please enter 4 digits!")));
    if (!confirming()) {
        firstCode_ = entry_.code();
        entry_.clearCode();
        entry_.setMessage(WString::fromUtf8(Tr(kAgain)));
        return DialogReply::Consumed();
    }
    const bool same = entry_.code() == firstCode_;
    const WString digest = same ? SettingsStore::digestOf(firstCode_) : WString();
    firstCode_ = WString();
    close();
    if (!same)
        return DialogReply::Consumed(DialogAction::Close,
                                     WString::fromUtf8(Tr("The two codes were not the same. No code has been set.")));
    if (digest.empty()) {
        // No digest could be made (the library failed): the program stays
        // unlocked rather than holding a lock nobody can open.
        return DialogReply::Consumed(DialogAction::Close, WString::fromUtf8(Tr("The code could not be set.")));
    }
    lock_.setInForce(digest);
    if (!lock_.canBeKept())
        return DialogReply::Consumed(
            DialogAction::Close,
            WString::fromUtf8(Tr("The parent lock is on for this run only: the settings cannot be saved.")));
    return DialogReply::Consumed(
        DialogAction::Close,
        WString::fromUtf8(Tr("The parent lock is on. Quillcase will ask for this code each time it is closed.")));
}
