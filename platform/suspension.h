#pragma once

#include "platform/game.h"

// Whether the game is suspended: while its window (or tab) is hidden or
// minimised, or has lost the keyboard focus. A backend reports each cause as
// it changes; the game hears OnSuspend and OnResume only when the answer
// changes.
class Suspension {
public:
    void setHidden(bool hidden, Game& game)
    {
        hidden_ = hidden;
        update(game);
    }
    void setUnfocused(bool unfocused, Game& game)
    {
        unfocused_ = unfocused;
        update(game);
    }
    bool hidden() const { return hidden_; }

private:
    void update(Game& game)
    {
        const bool suspended = hidden_ || unfocused_;
        if (suspended == suspended_)
            return;
        suspended_ = suspended;
        if (suspended)
            game.OnSuspend();
        else
            game.OnResume();
    }

    bool hidden_ = false;
    bool unfocused_ = false;
    bool suspended_ = false;
};
