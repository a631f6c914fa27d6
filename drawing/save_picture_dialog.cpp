// Sections: file names; the dialog; writing the picture.

#include "drawing/save_picture_dialog.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "drawing/command_id.h"
#include "drawing/dialog_host.h"
#include "drawing/layer.h"
#include "platform/atomic_file.h"
#include "platform/image_file.h"
#include "platform/user_dirs.h"
#include "ui/dialog_builder.h"
#include "ui/image_cache.h"
#include "ui/image_widgets.h"
#include "ui/screen.h"
#include "ui/text_entry.h"
#include "ui/text_widgets.h"

namespace {

constexpr int32_t kLastProposal = 99999;
constexpr int32_t kMaxNameLength = 30;

const char* const kInstructions =
    "File name is auto-generated. You can change it using the keyboard below. Tap OK when you are ready. "
    "File will be placed in <My Documents> folder.";

// ---------------------------------------------------------------------------
// File names

bool PathExists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

std::string PicturePath(const std::string& folder, const WString& name)
{
    return folder + "/" + name.toUtf8() + ".BMP";
}

WString NumberedName(int32_t n)
{
    char name[32];
    std::snprintf(name, sizeof name, "QUILLCASE%i", n);
    return WString(name);
}

// "QUILLCASE" and the first number whose file does not exist yet, so gaps
// are reused; when every number up to the last is taken, the last one.
WString ProposedPictureName(const std::string& folder)
{
    if (folder.empty())
        return NumberedName(1);
    for (int32_t n = 1; n < kLastProposal; ++n) {
        const WString name = NumberedName(n);
        if (!PathExists(PicturePath(folder, name)))
            return name;
    }
    return NumberedName(kLastProposal);
}

// A name the keyboard could have typed: digits and capitals only, so that it
// can never hold a path separator, start with a dot or leave the folder.
bool IsPictureName(const WString& name)
{
    const int32_t length = name.length();
    if (length == 0 || length > kMaxNameLength)
        return false;
    for (int32_t i = 0; i < length; ++i) {
        const char16_t c = name.charAt(i);
        if (!(c >= u'0' && c <= u'9') && !(c >= u'A' && c <= u'Z'))
            return false;
    }
    return true;
}

// The full path for the text of the name field: an empty field means the
// proposed name. Empty when the name is refused or there is no folder.
std::string PictureFileNameFor(const WString& fieldText)
{
    const std::string folder = UserDocumentsFolder();
    if (folder.empty())
        return {};
    const WString name = fieldText.empty() ? ProposedPictureName(folder) : fieldText;
    if (!IsPictureName(name))
        return {};
    return PicturePath(folder, name);
}

} // namespace

// ---------------------------------------------------------------------------
// The dialog

SavePictureDialog::SavePictureDialog(DialogHost& host) : host_(host) { }

SavePictureDialog::~SavePictureDialog() { close(); }

void SavePictureDialog::open(Screen& screen)
{
    frame_.addBackground(screen, host_.DisplayWidth(), host_.DisplayHeight());
    frame_.addButtons(true);
    const int32_t top = frame_.show(kind(), WString("Save picture as.."));
    const int32_t left = host_.DisplayWidth() / 2 - 120;

    const WString proposal = ProposedPictureName(UserDocumentsFolder());
    pictureFileName_ = PictureFileNameFor(proposal);

    keyboard_ = std::make_unique<OnScreenKeyboard>();
    keyboard_->buildKeyboard(ImageId::EntryFont, 0xA0A0A0, IdFirstKey, left + 10, top + 120, Layer::DialogContents, 15,
                             1);
    keyboard_->deleteCode = 120; // "x", drawn as an arrow in the key font
    fileNameField_ = keyboard_->addEntryField(ImageId::TextFont, 0x787878, left + 10, top + 84, Layer::DialogContents,
                                              219, 20, proposal, kMaxNameLength);
    focusedEntryField = fileNameField_;
    fileNameField_->setCaret(true, 0xDCDCDC, 6, 2);

    instructions_ = new TextBlock(WString(kInstructions), GetFont(ImageId::TextFont), left + 10, top + 23,
                                  Layer::DialogContents, 230, 200, true, false);
    screen.addWidget(instructions_);

    frame_.showCancelAboveOk();

    // "Open" right-aligned directly above "Cancel", 2 pixels apart, beside
    // the short top rows of the keyboard.
    const CaptionButton* cancel = frame_.cancel();
    openButton_ = DialogFrame::NewButton(0, 0, WString("Open"), true);
    openButton_->id = IdOpenPicture;
    const int32_t faceHeight = openButton_->normalFace ? openButton_->normalFace->height
                                                       : openButton_->GetBounds().height();
    openButton_->SetPosition(cancel->GetBounds().right - openButton_->GetBounds().width(), cancel->y - 2 - faceHeight);
    screen.addWidget(openButton_);
}

void SavePictureDialog::close()
{
    Screen* screen = frame_.screen();
    if (!screen)
        return;
    pictureFileName_ = PictureFileNameFor(fileNameField_ ? fileNameField_->GetText() : WString());

    frame_.remove();
    screen->removeWidget(instructions_);
    instructions_ = nullptr;
    screen->removeWidget(openButton_);
    openButton_ = nullptr;
    // The keyboard's list holds the name field too, so this removes it.
    if (focusedEntryField == fileNameField_)
        focusedEntryField = nullptr;
    keyboard_->destroyKeyboard();
    keyboard_.reset();
    fileNameField_ = nullptr;
}

DialogReply SavePictureDialog::widgetTapped(Widget& widget, int32_t, int32_t)
{
    if (!isOpen())
        return DialogReply::Ignored();
    if (keyboard_->handleKeyTap(&widget))
        return DialogReply::Consumed();
    switch (widget.id) {
    case IdOk: return Save();
    case IdCancel: return DialogReply::Consumed(DialogAction::Close);
    case IdOpenPicture: return DialogReply::Consumed(DialogAction::CloseThenOpenPicture);
    default: return DialogReply::Ignored();
    }
}

// ---------------------------------------------------------------------------
// Writing the picture ("Ok")

DialogReply SavePictureDialog::Save()
{
    // An existing picture is only replaced when the child says so; "No"
    // leaves the dialog open with the name, to be changed.
    const std::string target = PictureFileNameFor(fileNameField_ ? fileNameField_->GetText() : WString());
    if (!target.empty() && PathExists(target) &&
        !askYesNo(WString("A picture with this name already exists. Do you want to replace it?")))
        return DialogReply::Consumed();

    // The question ran the screen: a "Cancel" tapped meanwhile has closed
    // the dialog, and then nothing is written.
    if (!isOpen())
        return DialogReply::Consumed();
    Screen& screen = *frame_.screen();
    close();
    host_.ShowWorkingBox(WString("Saving canvas..."));
    screen.modalWait(50, {.stopOnTap = true});

    bool saved = false;
    std::string reason = "the name is not allowed";
    const Surface* page = host_.CurrentPage();
    if (!pictureFileName_.empty() && page) {
        const std::string folder = UserDocumentsFolder();
        if (!EnsureDirectory(folder))
            reason = "the folder " + folder + " cannot be made";
        else
            saved = SaveImageFile(*page, pictureFileName_, &reason);
    }

    screen.modalWait(50, {.stopOnTap = true});
    host_.HideWorkingBox();
    if (saved)
        return DialogReply::Consumed(DialogAction::Close);
    std::fprintf(stderr, "quillcase: the picture was not saved: %s\n", reason.c_str());
    return DialogReply::Consumed(DialogAction::Close, WString("The picture could not be saved."));
}
