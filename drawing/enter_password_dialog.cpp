#include "drawing/enter_password_dialog.h"

#include <cstdio>

#include "drawing/command_id.h"
#include "drawing/dialog_host.h"
#include "drawing/layer.h"
#include "drawing/settings_store.h"
#include "platform/system.h"
#include "ui/image_cache.h"
#include "ui/screen.h"
#include "ui/text_widgets.h"

EnterPasswordDialog::EnterPasswordDialog(DialogHost& host) : host_(host) { }

EnterPasswordDialog::~EnterPasswordDialog() { close(); }

void EnterPasswordDialog::open(Screen& screen)
{
    frame_.addBackground(screen, host_.DisplayWidth(), host_.DisplayHeight());
    frame_.addButtons(false);
    const int32_t top = frame_.show(kind(), WString("Enter password:"));
    const int32_t left = host_.DisplayWidth() / 2 - 120;
    entry_.add(screen, left, top);
    openedAt_ = GetTickCount();
    countdown_ = screen.addTextWidget(WString("Closing this dialog: "), GetFont(ImageId::TextFont), left + 25, top + 125,
                                      Layer::DialogContents);
    // The countdown as it stands at the opening, so that the first picture of
    // the dialog reads 8; the ticks count it down from there.
    countdown_->SetText(WString("Closing this dialog: ") + WString::fromInt(kTimeout / 1000));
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
    if (entry_.handleKeyTap(widget))
        return DialogReply::Consumed();
    if (widget.id != IdOk)
        return DialogReply::Ignored();
    if (CodeMatches())
        return DialogReply::Consumed(DialogAction::ExitElseClose);
    return DialogReply::Consumed(DialogAction::Close, WString("Invalid password!"));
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
    countdown_->SetText(WString("Closing this dialog: ") + WString(seconds));
    return DialogReply::Consumed();
}

// The lock in force is a digest: the typed code is only ever checked against
// it through the settings store, never kept or shown.
bool EnterPasswordDialog::CodeMatches() const
{
    const WString& lock = host_.LockInForce();
    return entry_.field() && !lock.empty() && SettingsStore::codeMatches(entry_.code(), lock);
}
