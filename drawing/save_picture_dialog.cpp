// Sections: file names; the dialog; writing the picture.

#include "drawing/save_picture_dialog.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "document/sketchbook.h"
#include "drawing/command_id.h"
#include "drawing/dialog_context.h"
#include "drawing/layer.h"
#include "drawing/picture_printer.h"
#include "i18n/translate.h"
#include "platform/atomic_file.h"
#include "platform/image_file.h"
#include "platform/user_dirs.h"
#include "raster/font.h"
#include "ui/dialog_builder.h"
#include "ui/image_cache.h"
#include "ui/image_widgets.h"
#include "ui/screen.h"
#include "ui/text_entry.h"
#include "ui/text_widgets.h"

namespace {

constexpr int32_t kLastProposal = 99999;
constexpr int32_t kMaxNameLength = 30;

// The instructions end in where the picture goes: the documents folder by
// its own name, such as "the Documents folder", or by what it is.
// TRANSLATORS: %s is the name of the user's documents folder, such as
// "Documents"; "Ok" is the button's word.
const char* const kInstructionsNamed = TrMark("The picture gets the name below. Change it with the keys if you like, "
                                              "then tap Ok. It goes into the %s folder.");
// TRANSLATORS: "Ok" is the button's word.
const char* const kInstructionsUnnamed = TrMark("The picture gets the name below. Change it with the keys if you like, "
                                                "then tap Ok. It goes into your documents folder.");
// The instructions stand above the name field in at most four lines, wrapped
// to end before the panel's ring.
constexpr int32_t kInstructionLines = 4;
constexpr int32_t kInstructionWidth = 226;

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

// The folder's last path component, when the font has every character of
// it; otherwise empty (a name that is no UTF-8 has U+FFFD, which no font has).
WString FolderName(const std::string& folder, const Font& font)
{
    const size_t slash = folder.find_last_of('/');
    const std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
    if (name.empty())
        return {};
    const WString text = WString::fromUtf8(name);
    const char16_t* cursor = text.c_str();
    while (const char32_t code = NextCodePoint(cursor))
        if (IsControlCharacter(code) || !font.hasGlyph(code))
            return {};
    return text;
}

// "Saved as NAME.BMP", the name shortened with ".." to fit one line of the
// given width.
WString SavedNotice(const std::string& path, const Font& font, int32_t width)
{
    const size_t slash = path.find_last_of('/');
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::string extension = ".BMP";
    if (name.size() >= extension.size() &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
        name.resize(name.size() - extension.size());
    // TRANSLATORS: %s is the picture's file name, such as CAT.BMP.
    const char* const notice = Tr("Saved as %s");
    WString text = WString::fromUtf8(FormatText(notice, {name + extension}));
    while (TextWidth(font, text) > width && !name.empty()) {
        // Drop a whole character: its continuation bytes, then its lead.
        while (name.size() > 1 && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80)
            name.pop_back();
        name.pop_back();
        const std::string shortened = name + "..";
        text = WString::fromUtf8(FormatText(notice, {shortened + extension}));
    }
    return text;
}

} // namespace

// ---------------------------------------------------------------------------
// The dialog

SavePictureDialog::SavePictureDialog(DialogContext& context, const Sketchbook& book)
    : context_(context), book_(book) { }

SavePictureDialog::~SavePictureDialog() { close(); }

void SavePictureDialog::open(Screen& screen)
{
    frame_.addBackground(screen, context_.displayWidth(), context_.displayHeight());
    frame_.addButtons(true);
    const int32_t left = context_.displayWidth() / 2 - 120;
    const WString proposal = ProposedPictureName(UserDocumentsFolder());
    pictureFileName_ = PictureFileNameFor(proposal);

    // The instructions: the folder by its name where that fits in their
    // lines; by what it is where not. A language whose words need more lines
    // moves the name field and the keyboard down by as much.
    Font* font = GetFont(ImageId::TextFont);
    instructions_ = new TextBlock(WString(), font, left + 10, 0, Layer::DialogContents, kInstructionWidth, 200, true,
                                  false);
    const WString name = FolderName(UserDocumentsFolder(), *font);
    if (!name.empty())
        instructions_->SetText(WString::fromUtf8(FormatText(Tr(kInstructionsNamed), {name.toUtf8()})));
    const TextSize named = instructions_->GetSize();
    if (name.empty() || named.width > kInstructionWidth || named.height > kInstructionLines * TextHeight(*font))
        instructions_->SetText(WString::fromUtf8(Tr(kInstructionsUnnamed)));
    const int32_t extra = std::max(0, instructions_->GetSize().height - kInstructionLines * TextHeight(*font));
    screen.addWidget(instructions_);

    openButton_ = DialogFrame::NewButton(0, 0, WString::fromUtf8(Tr("Open")), true);
    openButton_->id = IdOpenPicture;
    screen.addWidget(openButton_);
    printButton_ = DialogFrame::NewButton(0, 0, WString::fromUtf8(Tr("Print")), true);
    printButton_->id = IdPrintPage;
    screen.addWidget(printButton_);

    // "Ok", "Cancel" above it, "Open" above that and "Print" on top stand
    // beside the short rows of the keyboard at the right; where a language's words make them
    // reach into the keys, the frame grows and they stand below the
    // keyboard instead.
    const int32_t faceHeight = openButton_->normalFace ? openButton_->normalFace->height
                                                       : openButton_->GetBounds().height();
    auto place = [&](int32_t below) {
        const int32_t top = frame_.show(kind(), WString::fromUtf8(Tr("Save the picture")), {0, extra + below});
        if (keyboard_)
            keyboard_->destroyKeyboard();
        keyboard_ = std::make_unique<OnScreenKeyboard>();
        keyboard_->buildKeyboard(ImageId::EntryFont, 0xA0A0A0, IdFirstKey, left + 10, top + 120 + extra,
                                 Layer::DialogContents, 15, 1);
        keyboard_->deleteCode = kDeleteKeyCharacter;
        fileNameField_ = keyboard_->addEntryField(ImageId::TextFont, 0x787878, left + 10, top + 84 + extra,
                                                  Layer::DialogContents, 219, 20, proposal, kMaxNameLength);
        // A light field: the name stays readable over any drawing.
        fileNameField_->setBackground(0xFFFFFF, 0x787878);
        focusedEntryField = fileNameField_;
        fileNameField_->setCaret(true, 0x808080, 6, 2);
        instructions_->SetPosition(left + 10, top + 23);
        frame_.showCancelAboveOk();
        const CaptionButton* cancel = frame_.cancel();
        openButton_->SetPosition(cancel->GetBounds().right - openButton_->GetBounds().width(),
                                 cancel->y - 2 - faceHeight);
        printButton_->SetPosition(cancel->GetBounds().right - printButton_->GetBounds().width(),
                                  openButton_->y - 2 - faceHeight);
        int32_t keysBottom = 0;
        bool overlap = false;
        for (const Widget* key : keyboard_->keys) {
            const Rect k = key->GetBounds();
            keysBottom = std::max(keysBottom, k.bottom);
            for (const Widget* button :
                 {static_cast<const Widget*>(frame_.ok()), static_cast<const Widget*>(cancel),
                  static_cast<const Widget*>(openButton_), static_cast<const Widget*>(printButton_)}) {
                const Rect b = button->GetBounds();
                overlap = overlap || (k.left < b.right && b.left < k.right && k.top < b.bottom && b.top < k.bottom);
            }
        }
        return overlap ? keysBottom + 2 - printButton_->GetBounds().top : 0;
    };
    if (const int32_t below = place(0); below > 0)
        place(below);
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
    screen->removeWidget(printButton_);
    printButton_ = nullptr;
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
    case IdPrintPage: return PrintPage();
    default: return DialogReply::Ignored();
    }
}

DialogReply SavePictureDialog::PrintPage()
{
    const Surface* page = book_.currentPage();
    if (!page)
        return DialogReply::Consumed();
    Screen& screen = *frame_.screen();
    const WString message = PicturePrinter::shared().print(context_, screen, *page, "Quillcase");
    // The dialog stays for a name to save under, unless the wait closed it.
    return DialogReply::Consumed(DialogAction::StayOpen, message);
}

// ---------------------------------------------------------------------------
// Writing the picture ("Ok")

DialogReply SavePictureDialog::Save()
{
    // An existing picture is only replaced when the child says so; "No"
    // leaves the dialog open with the name, to be changed.
    const std::string target = PictureFileNameFor(fileNameField_ ? fileNameField_->GetText() : WString());
    if (!target.empty() && PathExists(target) &&
        !askYesNo(WString::fromUtf8(Tr("A picture with this name already exists. Do you want to replace it?"))))
        return DialogReply::Consumed();

    // The question ran the screen: a "Cancel" tapped meanwhile has closed
    // the dialog, and then nothing is written.
    if (!isOpen())
        return DialogReply::Consumed();
    Screen& screen = *frame_.screen();
    close();
    context_.showWorkingBox(WString::fromUtf8(Tr("Saving the picture...")));
    screen.modalWait(50, {.stopOnTap = true});

    bool saved = false;
    std::string reason = "the name is not allowed";
    const Surface* page = book_.currentPage();
    if (!pictureFileName_.empty() && page) {
        const std::string folder = UserDocumentsFolder();
        if (!EnsureDirectory(folder))
            reason = "the folder " + folder + " cannot be made";
        else
            saved = SaveImageFile(*page, pictureFileName_, &reason);
    }

    screen.modalWait(50, {.stopOnTap = true});
    context_.hideWorkingBox();
    if (saved) {
        context_.pictureSaved();
        context_.showNotice(SavedNotice(pictureFileName_, *GetFont(ImageId::TextFont), context_.displayWidth() - 28));
        return DialogReply::Consumed(DialogAction::Close);
    }
    std::fprintf(stderr, "quillcase: the picture was not saved: %s\n", reason.c_str());
    return DialogReply::Consumed(DialogAction::Close, WString::fromUtf8(Tr("The picture could not be saved.")));
}
