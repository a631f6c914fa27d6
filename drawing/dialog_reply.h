#pragma once

#include "foundation/wstring.h"

// What the main screen does after a dialog has handled an event.
enum class DialogAction {
    StayOpen,
    Close,
    // Close, then write the pages; the program ends when they are written.
    CloseThenExit,
    // Write the pages with the dialog still up; the program ends when they
    // are written, otherwise the dialog closes.
    ExitElseClose,
    // Close, then open the set-password dialog.
    CloseThenSetPassword,
    // Close, then open the open picture dialog.
    CloseThenOpenPicture,
    // Close for now and ask for the parent lock's code; the dialog comes
    // back as it was left once the code's dialog closes, and is told
    // (Dialog::codeAccepted) when the right code was typed.
    AskCode,
    // The code's dialog: close, the right code was typed.
    CloseCodeAccepted,
};

// A dialog's answer to an event: whether it used the event up (a tap it did
// not consume goes on to the toolbar), what the main screen does next, and a
// message it shows after that, if any.
struct DialogReply {
    static DialogReply Ignored() { return {}; }
    static DialogReply Consumed(DialogAction action = DialogAction::StayOpen, const WString& message = WString())
    {
        return {true, action, message};
    }

    bool consumed = false;
    DialogAction action = DialogAction::StayOpen;
    WString message;
};
