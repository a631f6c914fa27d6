#pragma once

// One dialog of the main screen. The main screen holds at most one open
// dialog and hands it every event first: each tapped widget (its own, the
// keyboard keys and the toolbar's alike), each stylus down, each hardware
// button, and the per-frame tick. Keys of the physical keyboard come as taps
// on the dialog's own widgets (MainScreen::keyDown): Escape on "Cancel"
// (closing a dialog without one), Enter on "Ok", letters, digits and
// Backspace on the on-screen keys, so a dialog needs no key handling. The dialog's reply says what the main screen does
// next (see DialogReply). A dialog owns its widgets: open adds them to the screen it is given, close removes every one,
// and so does the destructor.
//
// Commands run nested modal waits, during which further events arrive: a
// dialog may be closed while one of its own handlers is still running, so
// every handler must cope with a dialog that is no longer open, and the main
// screen destroys a closed dialog only once no command is running.

#include <cstdint>

#include "drawing/dialog_kind.h"
#include "drawing/dialog_reply.h"

class Screen;
class Widget;

class Dialog {
public:
    Dialog() = default;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;
    virtual ~Dialog() = default;

    virtual DialogKind kind() const = 0;
    // Builds the dialog's widgets on screen and shows them.
    virtual void open(Screen& screen) = 0;
    // Removes the dialog's widgets; a closed dialog ignores every event.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // A tapped widget, before the toolbar acts on it.
    virtual DialogReply widgetTapped(Widget& widget, int32_t x, int32_t y) = 0;
    // A stylus down, before the widget under it is tapped; the tap follows
    // whether or not the dialog consumed the down.
    virtual DialogReply stylusDown(int32_t, int32_t) { return DialogReply::Ignored(); }
    // A hardware key; true when the dialog used it up.
    virtual bool buttonDown(int32_t) { return false; }
    // Called once a frame with the tick count.
    virtual DialogReply tick(int32_t) { return DialogReply::Ignored(); }
    // Back after DialogAction::AskCode, open again: the right code was typed.
    virtual DialogReply codeAccepted() { return DialogReply::Ignored(); }
};
