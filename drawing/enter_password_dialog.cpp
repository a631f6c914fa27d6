#include "drawing/enter_password_dialog.h"

#include <cstdio>

#include "document/code_attempts.h"
#include "document/settings_store.h"
#include "drawing/command_id.h"
#include "drawing/dialog_context.h"
#include "drawing/layer.h"
#include "drawing/parent_lock.h"
#include "i18n/translate.h"
#include "platform/system.h"
#include "raster/font.h"
#include "ui/image_cache.h"
#include "ui/image_widgets.h"
#include "ui/screen.h"
#include "ui/text_widgets.h"

namespace {

WString WaitText(int64_t seconds)
{
    // TRANSLATORS: the seconds until the next code may be tried.
    return WString::fromUtf8(
        FormatText(TrPlural("Wait %d s, then try again.", "Wait %d s, then try again.", seconds), {seconds}));
}

WString CountdownText(int32_t seconds)
{
    // TRANSLATORS: the seconds until the dialog closes by itself.
    return WString::fromUtf8(FormatText(Tr("Closes in %d s"), {seconds}));
}

} // namespace

EnterPasswordDialog::EnterPasswordDialog(DialogContext& context, ParentLock& lock, Purpose purpose)
    : context_(context), lock_(lock), purpose_(purpose)
{ }

EnterPasswordDialog::~EnterPasswordDialog() { close(); }

void EnterPasswordDialog::open(Screen& screen)
{
    frame_.addBackground(screen, context_.displayWidth(), context_.displayHeight());
    frame_.addButtons(false);
    // Room above the keypad for the longest message it may show, and for
    // the countdown a row of its own where it would reach "Ok".
    const int32_t extra = PasswordEntry::ExtraMessageHeight(
        {WString::fromUtf8(Tr(PasswordEntry::kPrompt)), WaitText(1), WaitText(2), WaitText(5), WaitText(888)});
    const int32_t left = context_.displayWidth() / 2 - 120;
    const int32_t faceHeight = frame_.ok()->normalFace->height;
    const int32_t okLeft = context_.displayWidth() / 2 + DialogFrame::SizeOf(kind()).width / 2 - 8 -
                           frame_.ok()->GetBounds().width();
    const bool ownRow = left + 25 + TextWidth(*GetFont(ImageId::TextFont), CountdownText(88)) + 4 > okLeft;
    const int32_t top = frame_.show(kind(),
                                    WString::fromUtf8(purpose_ == Purpose::RemoveLock
                                                          ? Tr("Remove the parent lock")
                                                          : Tr("Enter the parent lock code")),
                                    {0, extra + (ownRow ? faceHeight + 2 : 0)});
    entry_.add(screen, left, top, extra);
    openedAt_ = GetTickCount();
    countdown_ = screen.addTextWidget(WString(), GetFont(ImageId::TextFont), left + 25, top + 125 + extra,
                                      Layer::DialogContents);
    // The countdown as it stands at the opening, so that the first picture of
    // the dialog reads 8; the ticks count it down from there.
    ShowCountdown(kTimeout / 1000);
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
        if (purpose_ == Purpose::Confirm)
            return DialogReply::Consumed(DialogAction::CloseCodeAccepted);
        if (purpose_ == Purpose::LeaveFullscreen) {
            SetFullscreen(false);
            return DialogReply::Consumed(DialogAction::Close);
        }
        lock_.setInForce(WString());
        return DialogReply::Consumed(DialogAction::Close, WString::fromUtf8(Tr("The parent lock has been removed.")));
    }
    attempts.wrongCode(WallClockSeconds());
    lock_.attemptsChanged();
    if (purpose_ != Purpose::RemoveLock)
        return DialogReply::Consumed(DialogAction::Close, WString::fromUtf8(Tr("That is not the code.")));
    return DialogReply::Consumed(DialogAction::Close,
                                 WString::fromUtf8(Tr("That is not the code. The parent lock stays on.")));
}

void EnterPasswordDialog::ShowCountdown(int32_t seconds) { countdown_->SetText(CountdownText(seconds)); }

void EnterPasswordDialog::ShowWait()
{
    const int64_t left = lock_.attempts().secondsLeft(WallClockSeconds());
    if (left <= 0) {
        entry_.setMessage(WString::fromUtf8(Tr(PasswordEntry::kPrompt)));
        return;
    }
    entry_.setMessage(WaitText(left));
}

DialogReply EnterPasswordDialog::tick(int32_t now)
{
    if (!isOpen())
        return DialogReply::Ignored();
    const int32_t remaining = kTimeout - TickDiff(now, openedAt_);
    if (remaining < 0)
        return DialogReply::Consumed(DialogAction::Close);
    ShowCountdown(remaining / 1000);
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
