#include "drawing/notice_boxes.h"

#include <algorithm>

#include "drawing/layer.h"
#include "i18n/translate.h"
#include "raster/font.h"
#include "ui/image_widgets.h"
#include "ui/screen.h"

void NoticeBoxes::build(Screen& screen, Font* font, int32_t width, int32_t height)
{
    screen_ = &screen;
    font_ = font;
    width_ = width;
    working_ = new BoxWidget(width / 2, height / 2, Layer::WorkingBox, 200, 18, 0xEBDBD9, false, false);
    working_->SetAlpha(248);
    working_->borderRings = 1;
    working_->borderColour = 0xB0948F;
    working_->SetCaption(WString::fromUtf8(Tr("Working, please wait!")), font, true);
    working_->SetAlignment(1, 1);
    screen.addWidget(working_);

    notice_ = new BoxWidget(width / 2, height / 2, Layer::WorkingBox, 200, 20, 0xEBDBD9, false, false);
    notice_->SetAlpha(248);
    notice_->borderRings = 1;
    notice_->borderColour = 0xB0948F;
    notice_->SetAlignment(1, 1);
    screen.addWidget(notice_);
}

void NoticeBoxes::showWorking(const WString& caption)
{
    working_->SetCaption(caption, font_, true);
    working_->Show();
}

void NoticeBoxes::hideWorking() { working_->Hide(); }

void NoticeBoxes::hideNotice()
{
    if (!noticeTimer_)
        return;
    noticeTimer_->finish();
    screen_->removeEffect(noticeTimer_.get());
    noticeTimer_.reset();
}

void NoticeBoxes::showNotice(const WString& text)
{
    // Long enough to be read, and gone well within two seconds.
    constexpr int32_t kNoticeTime = 1500;
    hideNotice();
    notice_->SetCaption(text, font_, true);
    notice_->SetSize(std::min(TextWidth(*font_, text) + 20, width_ - 8), 20);
    // The box stands centred on the display's middle at any width.
    notice_->SetAlignment(1, 1);
    notice_->Show();
    noticeTimer_ = Ref<HideLaterEffect>(new HideLaterEffect(notice_, kNoticeTime));
    screen_->addEffect(noticeTimer_.get());
    noticeTimer_->startNow();
}
