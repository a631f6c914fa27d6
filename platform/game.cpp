#include "platform/game.h"

void Game::OnCloseRequest() { EndGame(*this); }

void Game::OnTerminateRequest() { EndGame(*this); }

void Game::OnKeyDown(const KeyPress& key)
{
    if (key.isHardwareButton())
        OnButtonDown(key.code);
}

void Game::OnKeyUp(const KeyPress& key)
{
    if (key.isHardwareButton())
        OnButtonUp(key.code);
}
