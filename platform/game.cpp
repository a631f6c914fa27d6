#include "platform/game.h"

void Game::OnCloseRequest() { EndGame(*this); }

void Game::OnTerminateRequest() { EndGame(*this); }
