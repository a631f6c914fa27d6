// quillcase in a web page: the program on the web backend. When the child
// has ended it, the tab stays: the title picture says how to come back in.

#include "drawing/main_screen.h"
#include "platform/game.h"
#include "platform/web.h"
#include "raster/font.h"
#include "raster/image_decoder.h"
#include "raster/raster.h"
#include "ui/app.h"
#include "ui/image_id.h"
#include "ui/screen_manager.h"

namespace {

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
    Font font(*glyphs);
    const WString text("Tap to draw again");
    DrawText(font, *picture, picture->width / 2 - TextWidth(font, text) / 2, 30 + picture->height / 2, text, 255);
    WebShowFinalPicture(*picture);
}

} // namespace

int main()
{
    // The screen manager owns registered screens and deletes them at the end.
    registerScreen(new MainScreen());
    RunApplication();
    showTitleToComeBack();
    return 0;
}
