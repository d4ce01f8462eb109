/*
 * Builds the agenda's image lists by loading icon resources one after another and appending them,
 * so an image's index is simply its position in the order of the calls. Callers own the returned
 * lists.
 */
#include "views/agenda/agenda_images.h"

#include <winlib/module.h>

#include "winlib/gdi.h"

namespace {

void appendIcon(HIMAGELIST list, int id) {
    auto icon = static_cast<HICON>(
        LoadImageW(winlib::module().resourceInstance(), MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16, 0));
    if (icon == nullptr) {
        // An empty slot keeps the later images at their indexes.
        int width = 16;
        int height = 16;
        ImageList_GetIconSize(list, &width, &height);
        winlib::OwnedBitmap blank(CreateBitmap(width, height, 1, 32, nullptr));
        winlib::OwnedBitmap mask(CreateBitmap(width, height, 1, 1, nullptr));
        // ImageList_Add copies the bitmaps, so both can be freed on return.
        ImageList_Add(list, blank.get(), mask.get());
        return;
    }
    ImageList_AddIcon(list, icon);
    // The image list holds its own copy, and an icon loaded without LR_SHARED must be destroyed by
    // its loader.
    DestroyIcon(icon);
}

} // namespace

winlib::OwnedImageList makeEntryImages() {
    winlib::OwnedImageList images(ImageList_Create(16, 16, ILC_COLOR, EntryIconCount, 2));
    for (int i = 0; i < EntryIconCount; ++i)
        appendIcon(images.get(), FirstEntryIcon + i);
    return images;
}

winlib::OwnedImageList makeCheckBoxImages() {
    winlib::OwnedImageList images(
        ImageList_Create(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), ILC_COLOR, 2, 1));
    // This order fixes the indexes TaskPane::drawRow uses: 0 for an open task, 1 for a completed
    // one.
    appendIcon(images.get(), IDI_BOX_EMPTY);
    appendIcon(images.get(), IDI_BOX_CHECKED);
    return images;
}
