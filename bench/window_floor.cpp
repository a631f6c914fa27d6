// The yardstick of bench/window_load.sh: the least a program on SDL's window
// surface can do while a stroke is drawn. It reads the events and, after
// each turn that saw the pointer move with the button held, fills one
// 60 x 60 rectangle (about what a stroke changes in a turn at scale 3),
// uploads it with SDL_UpdateWindowSurfaceRects and waits for the rest of the
// refresh; otherwise it waits for the next event. Its window is the
// program's at scale 3, under the name "Quillcase window floor".
//
// With --sound it also keeps an audio device open with the program's format
// and buffer, 256 samples of 48 kHz float mono, and a callback that only
// writes silence: what SDL's audio thread costs whatever is played.

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

void SDLCALL Silence(void*, Uint8* stream, int length) { std::memset(stream, 0, static_cast<size_t>(length)); }

} // namespace

int main(int argc, char** argv)
{
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    if (argc > 1 && std::strcmp(argv[1], "--sound") == 0) {
        SDL_AudioSpec want{};
        want.freq = 48000;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 256;
        want.callback = &Silence;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return 1;
        const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (device == 0)
            return 1;
        SDL_PauseAudioDevice(device, 0);
    }
    SDL_Window* window = SDL_CreateWindow("Quillcase window floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720,
                                          960, SDL_WINDOW_RESIZABLE);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface)
        return 1;
    SDL_UpdateWindowSurface(window);
    const auto period = std::chrono::microseconds(16667);
    bool pressed = false;
    uint32_t colour = 0;
    for (;;) {
        const auto started = std::chrono::steady_clock::now();
        bool moved = false;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT)
                return 0;
            if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
                pressed = event.type == SDL_MOUSEBUTTONDOWN;
            moved = moved || (event.type == SDL_MOUSEMOTION && pressed);
        }
        if (!moved) {
            SDL_WaitEventTimeout(nullptr, 1000);
            continue;
        }
        SDL_Rect changed{330, 450, 60, 60};
        SDL_FillRect(surface, &changed, colour += 0x010203);
        SDL_UpdateWindowSurfaceRects(window, &changed, 1);
        std::this_thread::sleep_until(started + period);
    }
}
