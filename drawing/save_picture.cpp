// The save picture dialog: a proposed file name, edited on the on-screen
// keyboard, and the writing of the current page under that name into the
// user's documents folder.
//
// Sections: file names; the dialog; writing the picture.

#include "drawing/main_screen.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "platform/atomic_file.h"
#include "platform/image_file.h"
#include "platform/user_dirs.h"
#include "ui/dialog_builder.h"
#include "ui/image_widgets.h"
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
WString PictureFileNameFor(const WString& fieldText)
{
    const std::string folder = UserDocumentsFolder();
    if (folder.empty())
        return WString();
    const WString name = fieldText.empty() ? ProposedPictureName(folder) : fieldText;
    if (!IsPictureName(name))
        return WString();
    return WString::fromUtf8(PicturePath(folder, name));
}

} // namespace

// ---------------------------------------------------------------------------
// The dialog

void MainScreen::OpenSavePicture()
{
    mode = ModeSavePicture;
    const int32_t top = OpenDialogFrame(WString("Save picture as.."));
    const int32_t left = displayWidth / 2 - 120;

    const WString proposal = ProposedPictureName(UserDocumentsFolder());
    pictureFileName = PictureFileNameFor(proposal);

    saveKeyboard = std::make_unique<OnScreenKeyboard>();
    saveKeyboard->buildKeyboard(ImageId::EntryFont, 0xA0A0A0, IdFirstKey, left + 10, top + 120, 5, 15, 1);
    saveKeyboard->deleteCode = 120; // "x", drawn as an arrow in the key font
    fileNameField = saveKeyboard->addEntryField(ImageId::TextFont, 0x787878, left + 10, top + 84, 5, 219, 20, proposal,
                                                kMaxNameLength);
    focusedEntryField = fileNameField;
    fileNameField->setCaret(true, 0xDCDCDC, 6, 2);

    dialogMessage = new TextBlock(WString(kInstructions), textFont, left + 10, top + 23, 5, 230, 200, true, false);
    addWidget(dialogMessage);

    // "Cancel" stands right-aligned directly above "Ok", 2 pixels apart.
    const Rect ok = okButton->GetBounds();
    const int32_t faceHeight = cancelButton->normalFace ? cancelButton->normalFace->height
                                                        : cancelButton->GetBounds().height();
    cancelButton->SetPosition(ok.right - cancelButton->GetBounds().width(), okButton->y - 2 - faceHeight);
    cancelButton->Show();
}

void MainScreen::CloseSavePicture()
{
    pictureFileName = PictureFileNameFor(fileNameField ? fileNameField->GetText() : WString());

    cancelButton->Hide();
    CloseDialogFrame();
    if (dialogMessage)
        removeWidget(dialogMessage);
    dialogMessage = nullptr;
    // The keyboard's list holds the name field too, so this removes it.
    if (focusedEntryField == fileNameField)
        focusedEntryField = nullptr;
    if (saveKeyboard)
        saveKeyboard->destroyKeyboard();
    saveKeyboard.reset();
    fileNameField = nullptr;
    mode = ModeNone;
}

// ---------------------------------------------------------------------------
// Writing the picture ("Ok" of the dialog)

void MainScreen::SavePicture()
{
    // An existing picture is only replaced when the child says so; "No"
    // leaves the dialog open with the name, to be changed.
    const WString target = PictureFileNameFor(fileNameField ? fileNameField->GetText() : WString());
    if (!target.empty() && PathExists(target.toUtf8()) &&
        !askYesNo(WString("A picture with this name already exists. Do you want to replace it?")))
        return;

    CloseSavePicture();
    workingBox->SetCaption(WString("Saving canvas..."), textFont, true);
    workingBox->Show();
    modalWait(50, {.stopOnTap = true});

    bool saved = false;
    std::string reason = "the name is not allowed";
    if (!pictureFileName.empty() && pages[page]) {
        const std::string folder = UserDocumentsFolder();
        if (!EnsureDirectory(folder))
            reason = "the folder " + folder + " cannot be made";
        else
            saved = SaveImageFile(*pages[page], pictureFileName, &reason);
    }

    modalWait(50, {.stopOnTap = true});
    workingBox->Hide();
    if (!saved) {
        std::fprintf(stderr, "quillcase: the picture was not saved: %s\n", reason.c_str());
        showMessage(WString("The picture could not be saved."));
    }
}
