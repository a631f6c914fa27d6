// quillcase in a web page: the program on the web backend. When the child
// has ended it, the tab stays: the title picture says how to come back in.

#include <algorithm>
#include <cstdint>
#include <emscripten.h>
#include <string>
#include <vector>

#include "document/settings_store.h"
#include "drawing/main_screen.h"
#include "i18n/catalog.h"
#include "i18n/language_choice.h"
#include "i18n/translate.h"
#include "platform/game.h"
#include "platform/web.h"
#include "raster/image_decoder.h"
#include "raster/raster.h"
#include "raster/strip_font.h"
#include "ui/app.h"
#include "ui/image_id.h"
#include "ui/screen_manager.h"

namespace {

// The page's address may fix the strokes' jitter (?jitterseed=N, 0 to
// 2147483647): with the headless program's seed the page draws a stroke
// pixel for pixel as it does. -1 without one.
// The layout tool does not know JavaScript: it would split "!==" and the
// pattern.
// clang-format off
EM_JS(int, qcJitterSeed, (), {
    const value = new URLSearchParams(location.search).get('jitterseed');
    return value !== null && /^[0-9]{1,10}$/.test(value) && Number(value) <= 2147483647 ? Number(value) : -1;
});

// The browser's languages, the user's order (navigator.languages, or its
// one navigator.language), one a line, written into the buffer as far as
// it holds them.
EM_JS(void, qcBrowserLanguages, (char* buffer, int size), {
    const list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    stringToUTF8(list.join('\n'), buffer, size);
});

// One of the page's own texts in the program's language (web/pre.js, qcTr).
EM_JS(void, qcSetPageText, (const char* english, const char* text), {
    Module.qcTexts = Module.qcTexts || {};
    Module.qcTexts[UTF8ToString(english)] = UTF8ToString(text);
});
// clang-format on

std::vector<std::string> BrowserLanguages()
{
    std::vector<std::string> codes;
    char list[1024] = {};
    qcBrowserLanguages(list, sizeof list);
    const std::string rest = list;
    size_t start = 0;
    while (start <= rest.size()) {
        const size_t end = std::min(rest.find('\n', start), rest.size());
        if (end > start)
            codes.push_back(rest.substr(start, end - start));
        start = end + 1;
    }
    return codes;
}

// The language before any text is made: a stored language= of the settings
// file, then the browser's list; the page's own texts follow it.
void ChooseLanguage()
{
    SetCurrentCatalog(LanguageChoice().choose(
        {.commandLine = {}, .setting = theSettings().storedLanguage(), .preferred = BrowserLanguages()}));
    for (const char* english : BuiltInWebPageTexts())
        qcSetPageText(english, Tr(english));
}

void showTitleToComeBack()
{
    const SurfacePtr title = LoadImageResource(static_cast<int32_t>(ImageId::TitlePicture));
    const SurfacePtr glyphs = LoadImageResource(static_cast<int32_t>(ImageId::TextFont));
    SurfacePtr picture = CreateSurface(kDisplayWidth, kDisplayHeight);
    if (!title || !glyphs || !picture)
        return;
    DrawContext context(*picture);
    context.FillRect({0, 0, picture->width, picture->height}, ToRgb565(0xFFFFFF));
    context.Blit((picture->width - title->width) / 2, (picture->height - title->height) / 2, *title);
    const StripFont font(*glyphs);
    const WString text = WString::fromUtf8(Tr("Tap to draw again"));
    DrawText(font, *picture, picture->width / 2 - TextWidth(font, text) / 2, 30 + picture->height / 2, text, 255);
    WebShowFinalPicture(*picture);
}

} // namespace

int main()
{
    ChooseLanguage();
    // The screen manager owns registered screens and deletes them at the end.
    auto* screen = new MainScreen();
    if (const int seed = qcJitterSeed(); seed >= 0)
        screen->strokes().random().seed(static_cast<uint32_t>(seed));
    registerScreen(screen);
    RunApplication();
    showTitleToComeBack();
    return 0;
}
