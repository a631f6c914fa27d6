#include "drawing/enter_password_dialog.h"

#include <cstdio>

#include "document/code_attempts.h"
#include "document/settings_store.h"
#include "drawing/command_id.h"
#include "drawing/dialog_context.h"
#include "drawing/layer.h"
#include "drawing/parent_lock.h"
#include "platform/system.h"
#include "ui/image_cache.h"
#include "ui/screen.h"
#include "ui/text_widgets.h"

EnterPasswordDialog::EnterPasswordDialog(DialogContext& context, ParentLock& lock, Purpose purpose)
    : context_(context), lock_(lock), purpose_(purpose)
{ }

EnterPasswordDialog::~EnterPasswordDialog() { close(); }

void EnterPasswordDialog::open(Screen& screen)
{
    frame_.addBackground(screen, context_.displayWidth(), context_.displayHeight());
    frame_.addButtons(false);
    const int32_t top = frame_.show(
        kind(), WString(purpose_ == Purpose::RemoveLock ? "Remove the parent lock" : "Enter the parent lock code"));
    const int32_t left = context_.displayWidth() / 2 - 120;
    entry_.add(screen, left, top);
    openedAt_ = GetTickCount();
    countdown_ = screen.addTextWidget(WString("Closes in "), GetFont(ImageId::TextFont), left + 25, top + 125,
                                      Layer::DialogContents);
    // The countdown as it stands at the opening, so that the first picture of
    // the dialog reads 8; the ticks count it down from there.
    countdown_->SetText(WString("Closes in ") + WString::fromInt(kTimeout / 1000) + WString(" s"));
    ShowWait();
}

void EnterPasswordDialog::close()
{
    Screen* screen = frame_.screen();
    if (!screen)
        return;
    frame_.remove();
    entry_.remove();
    screen->removeWidget(countdown_);
    countdown_ = nullptr;
}

DialogReply EnterPasswordDialog::widgetTapped(Widget& widget, int32_t, int32_t)
{
    if (!isOpen())
        return DialogReply::Ignored();
    const bool isKey = widget.id >= IdFirstKey && widget.id < IdFirstKey + 128;
    // While the wait runs, neither a key nor "Ok" does anything.
    if ((isKey || widget.id == IdOk) && lock_.attempts().refusing(WallClockSeconds())) {
        ShowWait();
        return DialogReply::Consumed();
    }
    if (entry_.handleKeyTap(widget))
        return DialogReply::Consumed();
    if (widget.id != IdOk)
        return DialogReply::Ignored();
    return CheckCode();
}

DialogReply EnterPasswordDialog::CheckCode()
{
    CodeAttempts& attempts = lock_.attempts();
    if (CodeMatches()) {
        attempts.rightCode();
        lock_.attemptsChanged();
        if (purpose_ == Purpose::Exit)
            return DialogReply::Consumed(DialogAction::ExitElseClose);
        if (purpose_ == Purpose::LeaveFullscreen) {
            SetFullscreen(false);
            return DialogReply::Consumed(DialogAction::Close);
        }
        lock_.setInForce(WString());
        return DialogReply::Consumed(DialogAction::Close, WString("The parent lock has been removed."));
    }
    attempts.wrongCode(WallClockSeconds());
    lock_.attemptsChanged();
    if (purpose_ != Purpose::RemoveLock)
        return DialogReply::Consumed(DialogAction::Close, WString("That is not the code."));
    return DialogReply::Consumed(DialogAction::Close, WString("That is not the code. The parent lock stays on."));
}

void EnterPasswordDialog::ShowWait()
{
    const int64_t left = lock_.attempts().secondsLeft(WallClockSeconds());
    if (left <= 0) {
        entry_.setMessage(WString(PasswordEntry::kPrompt));
        return;
    }
    char text[96];
    std::snprintf(text, sizeof text, "Wait %lld s, then try again.", static_cast<long long>(left));
    entry_.setMessage(WString(text));
}

DialogReply EnterPasswordDialog::tick(int32_t now)
{
    if (!isOpen())
        return DialogReply::Ignored();
    const int32_t remaining = kTimeout - TickDiff(now, openedAt_);
    if (remaining < 0)
        return DialogReply::Consumed(DialogAction::Close);
    char seconds[16];
    std::snprintf(seconds, sizeof seconds, "%i", remaining / 1000);
    countdown_->SetText(WString("Closes in ") + WString(seconds) + WString(" s"));
    ShowWait();
    return DialogReply::Consumed();
}

// The lock in force is a digest: the typed code is only ever checked against
// it through the settings store, never kept or shown.
bool EnterPasswordDialog::CodeMatches() const
{
    const WString& lock = lock_.inForce();
    return entry_.field() && !lock.empty() && SettingsStore::codeMatches(entry_.code(), lock);
}
