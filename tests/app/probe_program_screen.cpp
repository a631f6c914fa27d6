// Screen 0 of the probe program the scenario tests run: it logs every input
// with its tick to the file named by QC_PROBE_LOG and marks stylus downs
// black and moves blue on a white page. The right button finishes it. Keys
// other than the hardware buttons are logged with their code, modifiers and
// text ("key down 90 mods 3 text 0"); the buttons are logged as buttons.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/system.h"
#include "testing/scenario_program.h"
#include "ui/screen.h"
#include "ui/screen_manager.h"

namespace {

void logLine(const std::string& line)
{
    const char* path = std::getenv("QC_PROBE_LOG");
    if (!path)
        return;
    // Opened and closed each time, so nothing waits in a buffer when the
    // runner ends the process abruptly.
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s %d\n", line.c_str(), GetTickCount());
        std::fclose(file);
    }
}

std::string at(const char* what, int32_t x, int32_t y)
{
    return std::string(what) + " " + std::to_string(x) + " " + std::to_string(y);
}

std::string keyText(const char* what, const KeyPress& key)
{
    return std::string(what) + " " + std::to_string(key.code) + " mods " + std::to_string(key.modifiers) + " text " +
           std::to_string(static_cast<uint32_t>(key.text));
}

class ProbeProgramScreen : public Screen {
public:
    ProbeProgramScreen() : Screen(0) { }

    void load() override
    {
        logLine("load");
        RegisterAtExit([] { logLine("atexit"); });
    }
    void unload() override { logLine("unload"); }
    void activate() override { }
    void deactivate() override { logLine("deactivate"); }

    void paint(Surface& target) override
    {
        std::fill_n(target.pixels.get(), static_cast<size_t>(target.width) * static_cast<size_t>(target.height),
                    Pixel565(0xFFFF));
        for (const Mark& m : marks_)
            target.row(m.y)[m.x] = m.color;
        // Written straight into the pixels: the repaint is told.
        target.noteChanged(target.bounds());
    }

    void stylusDown(int32_t x, int32_t y) override
    {
        logLine(at("down", x, y));
        marks_.push_back({x, y, 0x0000});
    }
    void stylusMove(int32_t x, int32_t y) override
    {
        logLine(at("move", x, y));
        marks_.push_back({x, y, 0x001F});
    }
    void stylusUp(int32_t x, int32_t y) override { logLine(at("up", x, y)); }
    void buttonDown(int32_t key) override
    {
        logLine("button down " + std::to_string(key));
        if (key == 0x27)
            finished = true;
    }
    void buttonUp(int32_t key) override { logLine("button up " + std::to_string(key)); }
    void keyDown(const KeyPress& key) override
    {
        if (!key.isHardwareButton())
            logLine(keyText("key down", key));
        Screen::keyDown(key);
    }
    void keyUp(const KeyPress& key) override
    {
        if (!key.isHardwareButton())
            logLine(keyText("key up", key));
        Screen::keyUp(key);
    }
    void stylusCancel() override { logLine("cancel"); }
    void fingerTap(int32_t fingers, int32_t x, int32_t y) override
    {
        logLine(at(("fingers " + std::to_string(fingers)).c_str(), x, y));
    }
    void closeRequested() override
    {
        logLine("close");
        finished = true;
    }

private:
    struct Mark {
        int32_t x, y;
        Pixel565 color;
    };
    std::vector<Mark> marks_;
};

} // namespace

int main(int argc, char** argv)
{
    registerScreen(new ProbeProgramScreen());
    return RunScenarioProgram(argc, argv);
}
